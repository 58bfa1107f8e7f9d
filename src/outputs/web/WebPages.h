#pragma once
// The page writers of a web export and what they share during one run: the settings, the generator
// state, the person grid, the ordered person list, the site files and the page being written.
//
// Pages are written as the program has always written them (fixed markup, Windows-1252, CR LF);
// every value from a person, a column or a setting is escaped for the place it lands in, and links
// are made from data only for http, https and mailto addresses.
#include "persons/NameFormat.h"
#include "persons/NamedPersons.h"
#include "platform/grid/FlexGrid.h"
#include "outputs/web/WebExportSettings.h"
#include "outputs/web/WebSite.h"
#include "outputs/web/WebState.h"
#include "outputs/web/WebText.h"

#include <QStringList>
#include <QVector>
#include <functional>

namespace ombrix::web {

struct WebPageContext {
    WebPageContext(const WebExportSettings &settings, const WebGeneratorState &state, const FlexGridModel &persons,
                   const QStringList &orderedEntries, WebSiteFiles &siteFiles, PageNames &pageNames)
        : s(settings), st(state), grid(persons), entries(orderedEntries), files(siteFiles), pages(pageNames)
    {
    }

    const WebExportSettings &s;
    const WebGeneratorState &st;
    const FlexGridModel &grid;
    const QStringList &entries;   // `lstTriBeforeCreate`, every entry's person in the grid
    QVector<int> rows;            // grid row of each entry
    WebSiteFiles &files;
    PageNames &pages;
    persons::NameFormatOptions names;
    QString base;                 // the board file's name without its extension
    QString author = QStringLiteral("Ombrix");
    int K = 0;                    // grid column of sort level 1
    int N = 3;                    // photos per row

    // The persons whose photo file is there but could not be read: shown without photo, and
    // named in the export's end box.
    persons::NamedPersons photosUnread;

    PageText page;                // the page being written
    QString pageName;             // its file name

    QString cell(int row, int col) const { return grid.TextMatrix(row, col); }
    QString Ntext() const { return QString::number(N); }
    bool pagePerGroup() const { return s.chkTri[0] == 1; }
    bool nameOrder() const { return K == 0 || K == 1; }
};

// ---- person cells and page end ----
// Writes the opening of a person's hyperlink (kind 0 name, 1 label, 2 photo) and, for kinds 0 and
// 1, its font element; returns whether a link was opened.
bool HTML_Lien(WebPageContext &c, int kind, int row);
void HTML_Cellule_Photo(WebPageContext &c, int row, const QString &groupValue);
void HTML_Cellule_Nom(WebPageContext &c, int row);
void HTML_Cellule_Libelle(WebPageContext &c, int row, int valueIndex);
void HTML_Ligne_Vide(WebPageContext &c);
// Ends the page and writes its file.
void HTML_Fin_Page(WebPageContext &c);
// The name as the name cell shows it (output form, order and capitals of the settings).
QString personNameText(const WebPageContext &c, int row);

// ---- head, title and navigation ----
// The raw name of the page that starts with `groupValue` (before `HTML_Nom_Page`).
QString rawPageName(const WebPageContext &c, const QString &groupValue);
// Begins the page named `pageFile`: head, scripts, body, table, navigation, title rows, spacer.
void HTML_Entete_Page(WebPageContext &c, const QString &groupValue, const QString &pageFile);
// The title of the settings as the title rows show it: lines trimmed, escaped, joined by "<br>".
QString htmlTitle(const QString &title);
// The table start of a border style (an index outside 0 to 3 gives the style 0).
QString tableStart(int cboBorder);
// The body tag's background attribute (copying the picture), or "" when there is none.
QString backgroundAttribute(WebPageContext &c);

// ---- pieces shared by the pages and the index page ----
// The document head: title, author, the floating-layer script and, when asked, the pop-up script.
void writeHead(WebPageContext &c, bool popupScript);
// The floating navigation block up to its list: the layer, the Tahoma paragraph, the field title.
QString layerStart(const QString &fieldTitle);
// The 26 letters A to Z, linked to "#X" when `linked` says so, a line break after E, J, O, T, Y.
QString alphabetLetters(const std::function<bool(QChar)> &linked);
// The size, bold and italic tags around a text (size in points as text, flags "1" = on).
QString openStyle(const QString &size, const QString &bold, const QString &italic);
QString closeStyle(const QString &bold, const QString &italic);
// The title's font and style tags, and their closing up to "</p>".
QString openTitleFont(const WebGeneratorState &st);
QString closeTitleFont(const WebGeneratorState &st);

// ---- index page ----
void HTML_Page_Index(WebPageContext &c);

} // namespace ombrix::web
