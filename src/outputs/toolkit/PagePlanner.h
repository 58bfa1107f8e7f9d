#pragma once
// The page planner: how many pages a print or PDF board will have, and where each person entry of
// the ordered list goes (page, line, cell), with the same line and page rules the layouts apply
// while they draw. Also the page list typed in the output dialogs ("5; 8; 13-19; 21").
#include "sort/OrderedPersonList.h"
#include <QList>
#include <QString>
#include <QStringList>

namespace ombrix::print {

// Layout format indexes of the output dialogs.
enum LayoutFormat {
    FormatPortraitPhotoAbove = 0,
    FormatPortraitPhotoBelow = 1,
    FormatLandscapePhotoRight = 2,
    FormatLandscapePhotoLeft = 3,
    FormatColonnes = 4,
    FormatRangees = 5,
    FormatCarteVisite = 6,
    FormatCarteVisite2 = 7,
};

// The settings the planner reads from the output dialog.
struct PagePlanSettings {
    int format = FormatPortraitPhotoAbove;
    int sortLevel1 = 0;              // list index of sort level 1: 0 none, 1 name, 2 first name, 3+ a column
    int sortLevel2 = 0;              // list index of sort level 2
    bool coverPage = false;          // a cover page is produced
    QString commentsText;            // the comments page text
    int commentsPosition = 0;        // 0 after the cover, 1 before the category index, 2 at the end
    bool newPageOnLevel1 = false;    // "Changer de page au changement de champ"
    bool newLineOnLevel2 = false;    // "Aller à la ligne au changement de champ"
    bool showSortTitles = false;     // "Afficher les titres de tri"
};

// The planner's settings from an output dialog's settings snapshot (the print and PDF dialogs name
// the members alike).
template <class Settings>
PagePlanSettings planSettingsOf(const Settings &s)
{
    PagePlanSettings ps;
    ps.format = s.optFormat;
    ps.sortLevel1 = s.cboTri[0];
    ps.sortLevel2 = s.cboTri[1];
    ps.coverPage = s.chkOption[0] == 1;
    ps.commentsText = s.txtCommentaires;
    ps.commentsPosition = s.optComPos;
    ps.newPageOnLevel1 = s.chkTri[0] == 1;
    ps.newLineOnLevel2 = s.chkTri[1] == 1;
    ps.showSortTitles = s.chkTitre[1] == 1;
    return ps;
}

// Whether a sort level of that list index forms groups (not none, name or first name).
bool sortLevelGroups(int listIndex);

// One entry of an output's ordered list is an OrderedEntry (sort/OrderedPersonList.h), read there.

// Where one entry goes.
struct PlannedCell {
    int page = 0;           // document page number, from 1, front pages counted
    int line = 0;           // line on its page, from 1
    int column = 0;         // cell on its line, from 1
    bool startsPage = false;
    bool startsLine = false; // begins a new line on the same page
    bool sortTitleBefore = false; // a level-1 sort-title band stands above its line
};

struct PagePlan {
    QString error;          // non-empty when the inputs were refused
    int frontPages = 0;     // cover and comments page counted before the body
    int totalPages = 0;     // N: front pages and body pages
    QList<PlannedCell> cells;
    bool isValid() const { return error.isEmpty(); }
};

// Plans the ordered entries with `across` cells a line (0 for one person a line) and `down` lines a
// page. across < 0 or down < 1 are refused with a message.
PagePlan planPages(const PagePlanSettings &settings, const QStringList &orderedEntries, int across, int down);

// The page count N of an output (front pages and body pages); -1 when the inputs are refused.
int Calcul_Pages(const PagePlanSettings &settings, const QStringList &orderedEntries, int across, int down);

// The page list of an output.
struct PageList {
    bool valid = false;
    QStringList pages; // page numbers as text, in typed order, ranges expanded, repeats kept
};
// Reads the page list text; an empty text, a part that is not a number or a range lo-hi, a range
// whose lo exceeds hi, or a number above 32767 makes the list invalid. Parts left empty by two
// separators in a row are skipped; a part of spaces between them ("5; ;8") is skipped too, unless
// `blankPartsRefused` (the print dialog's check), which refuses it.
PageList parsePageList(const QString &text, bool blankPartsRefused = false);

// The dialogs' message for a page list that is not valid.
QString invalidPageListMessage();

} // namespace ombrix::print
