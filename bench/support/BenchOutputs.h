#pragma once
// The print and web outputs of the school boards the job benchmarks run (Nom, Prénom, Classe,
// Numéro, Photo; the class and number shown under each photo). Header only: the benchmarks that
// include it link the print layouts or the web export.
#include "platform/grid/FlexGrid.h"
#include "outputs/toolkit/PrintText.h"
#include "sort/OrderedPersonList.h"
#include "outputs/print/dialog/PrintSettings.h"
#include "outputs/web/WebExport.h"

namespace ombrix::bench {

// A person's entry in the print job's list: the sort key of level 1, the name and first name, and
// the person's grid row.
inline QString printEntry(const QString &sortKey, const QString &nom, const QString &prenom, int row)
{
    return OrderedEntry::write({sortKey, QString(), QString(), QString()}, nom, prenom, 0, row);
}

// The print settings: A4, PORTRAIT `across` x `down`, level 1 on "Nom", every font Arial 9.
inline printdialog::PrintSettings schoolPrintSettings(int across, int down)
{
    printdialog::PrintSettings s;
    s.columnNames = s.printColumnNames = {"Nom", "Prénom", "Classe", "Numéro", "Photo"};
    for (const int column : {2, 3}) // the class and the number, printed
        s.flgNameCol.append({column, s.columnNames[column], QString(), QStringLiteral("þ")});
    s.paperWidth = 210, s.paperHeight = 297;
    s.optFormat = 0;
    s.vsbNbrEtq = {across, down};
    s.cboTri = {1, 0, 0, 0};
    for (auto &f : s.fonts) {
        f.name = QStringLiteral("Arial");
        f.size = QStringLiteral("9");
    }
    return s;
}

// The web export of the persons of `grid` with their `entries` into the folder `out`: four photos
// a line, level 1 on the sort list's `level1`, a page for each of its values.
struct SchoolWebExport {
    web::WebExportSettings settings;
    web::WebJobInput input;
    SchoolWebExport(const FlexGridModel &grid, const QStringList &entries, const QString &out, const QString &title,
                    int level1)
    {
        settings.columnNames = {"Nom", "Prénom", "Classe", "Numéro", "Photo"};
        settings.flgNameCol = {{"Classe", QString(), "þ"}, {"Numéro", QString(), "þ"}};
        settings.lblNbrEtq = 4;
        settings.cboTri[0] = level1;
        settings.chkTri[0] = 1;
        settings.txtTitre = title;
        settings.txtDirWWW = out;
        input.settings = &settings;
        input.persons = &grid;
        input.entries = entries;
        input.boardPath = QStringLiteral("/bench/Ecole.obz");
        input.names = persons::NameFormatOptions::fromValues("1", "1", QString());
    }
    SchoolWebExport(const SchoolWebExport &) = delete;
    SchoolWebExport &operator=(const SchoolWebExport &) = delete;
};

} // namespace ombrix::bench
