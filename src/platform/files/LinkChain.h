#pragma once
// Where a chain of symbolic links ends, as the system follows it.
#include <QString>

namespace ombrix {

// Where the chain of symbolic links from `path` leads (a path that is no link is given back as it
// is; a link whose target does not exist leads there). `error` is set to ELOOP past 40 links, the
// path then being the last link reached.
QString linkChainEnd(const QString &path, int *error = nullptr);

} // namespace ombrix
