#pragma once
// The layout procedure that draws each format index of the output dialogs, for the outputs that
// share the formats (print and PDF): both portrait formats by one procedure, both landscape formats
// by one, COLONNES, RANGEES, and both business-card formats by one.
#include "outputs/toolkit/PagePlanner.h"

#include <QString>

#include <array>

namespace ombrix::print {

// The layout of format `format`: 0 portrait, 1 paysage, 2 COLONNES, 3 RANGEES, 4 business cards;
// -1 for a format no layout draws.
inline int layoutOfFormat(int format)
{
    switch (format) {
    case FormatPortraitPhotoAbove:
    case FormatPortraitPhotoBelow:
        return 0;
    case FormatLandscapePhotoRight:
    case FormatLandscapePhotoLeft:
        return 1;
    case FormatColonnes:
        return 2;
    case FormatRangees:
        return 3;
    case FormatCarteVisite:
    case FormatCarteVisite2:
        return 4;
    default:
        return -1;
    }
}

// An output's layout procedures, named "<prefix>_Portrait", "<prefix>_Paysage", "<prefix>2",
// "<prefix>3" and "<prefix>_Carte" (as run-time error boxes give them); a layout the output does
// not draw has no routine.
template <class Input, class Result>
struct LayoutProcedures {
    using Run = Result (*)(const Input &);
    const char *prefix;
    std::array<Run, 5> runs; // by layoutOfFormat

    // The procedure's name of format `format`; empty for a format the output has no procedure for.
    QString name(int format) const
    {
        static constexpr const char *suffixes[] = {"_Portrait", "_Paysage", "2", "3", "_Carte"};
        const int k = layoutOfFormat(format);
        return k >= 0 && runs[size_t(k)] ? QString::fromLatin1(prefix) + QLatin1String(suffixes[k]) : QString();
    }
    // Runs the procedure of format `format`; an empty result for a format it has none for.
    Result run(int format, const Input &in) const
    {
        const int k = layoutOfFormat(format);
        return k >= 0 && runs[size_t(k)] ? runs[size_t(k)](in) : Result();
    }
};

} // namespace ombrix::print
