/*
 * Gives the version numbers fixed at build time by two macros, each reading 0 when the build does
 * not define it.
 */
#include "core/routines/Version.h"

#ifndef OMBRIX_VERSION_MAJOR
#define OMBRIX_VERSION_MAJOR 0
#endif
#ifndef OMBRIX_VERSION_MINOR
#define OMBRIX_VERSION_MINOR 0
#endif

namespace ombrix {

int versionMajeure() { return OMBRIX_VERSION_MAJOR; }
int versionMineure() { return OMBRIX_VERSION_MINOR; }
QString versionTexte() { return QStringLiteral("%1.%2").arg(versionMajeure()).arg(versionMineure()); }

} // namespace ombrix
