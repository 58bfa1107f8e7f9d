#pragma once
// The program's version: major and minor numbers, as captions show them ("v.11.0").
#include <QString>

namespace ombrix {

int versionMajeure();
int versionMineure();
// "<major>.<minor>"
QString versionTexte();

} // namespace ombrix
