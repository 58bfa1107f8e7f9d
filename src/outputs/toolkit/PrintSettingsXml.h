#pragma once
// Snapshots of the print settings that the toolkit's routines read, filled from a board document
// (the PRINT family under PARAMETRES), with the defaults the print dialog applies to empty values.
// Elements are found by tag name: a single setting is the first element of its name, record i of a
// repeated one the i-th element of that name in document order.
#include "outputs/toolkit/CellGeometry.h"
#include "outputs/toolkit/PagePlanner.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

namespace ombrix::print {

// The i-th element of a tag name in document order (null when there is none).
QDomElement nthElement(const QDomDocument &doc, const QString &tag, int index = 0);
// The text of `PRINTOptionValue` of option record i, or `emptyDefault` when it is empty or missing.
QString printOptionValue(const QDomDocument &doc, int index, const QString &emptyDefault);
// The board's column titles (attribute NameCOL of the COL elements), in column order.
QStringList boardColumnTitles(const QDomDocument &doc);

// Page geometry of the print settings for a paper (mm, in the chosen orientation). The logo and
// title picture proportions are read from their files when they exist.
PageLayoutSettings readPrintPageLayout(const QDomDocument &doc, double paperWidth, double paperHeight);

// What the page planner reads of the print settings.
PagePlanSettings readPrintPagePlan(const QDomDocument &doc);

struct ConditionSettings {
    QStringList lines; // condition k is lines[k - 1]
    QString equation;
};
ConditionSettings readPrintConditions(const QDomDocument &doc);

// The page list of the print settings: all pages (`allPages`) or the typed list.
struct PageChoice {
    bool allPages = true;
    QString pageListText;
};
PageChoice readPrintPageChoice(const QDomDocument &doc);

} // namespace ombrix::print
