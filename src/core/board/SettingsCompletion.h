#pragma once
// The settings a window reads, made whole before it reads them (Complete_Reglages_XML in
// BoardDocument.h), for a window that gives some missing leaves a value of its own.
#include <QHash>

#include "core/board/BoardDocument.h"

namespace ombrix {

// As Complete_Reglages_XML; a missing leaf named in `ownValues` (by its tag) is created with the
// text given there instead of a new board's value.
int Complete_Reglages_XML(QDomDocument &doc, const QStringList &groups, const SettingsDefaults &defaults,
                          const QHash<QString, QString> &ownValues);

} // namespace ombrix
