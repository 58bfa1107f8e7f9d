#pragma once
// The board the PDF export benchmarks run: one person a photo (Nom0000, Prénom0 ...), two fields
// shown in every cell, PORTRAIT 4 x 5, nothing opened after. Header only: the benchmarks that
// include it link the PDF layouts and furniture.
#include "outputs/pdf/furniture/BoardFurniture.h"
#include "outputs/pdf/layouts/PdfJob.h"
#include "platform/grid/FlexGrid.h"
#include "outputs/toolkit/PrintText.h"

#include <QCoreApplication>
#include <QStringList>

namespace ombrix::bench {

struct PdfBenchBoard {
    FlexGridModel grid;
    pdfdialog::PdfExportSettings settings;
    pdflayouts::PdfJobInput input;
    pdffurniture::BoardFurniture furniture; // the one the program installs

    // The persons of `photos`, in order, the file written into `folder` under `name`.
    PdfBenchBoard(const QStringList &photos, const QString &folder, const QString &name)
    {
        grid.setCols(6);
        grid.setRows(int(photos.size()) + 1);
        QStringList entries;
        for (int i = 0; i < photos.size(); ++i) {
            const QString nom = QStringLiteral("Nom%1").arg(i, 4, 10, QLatin1Char('0'));
            const QString prenom = QStringLiteral("Prénom%1").arg(i);
            grid.setTextMatrix(i + 1, 0, nom);
            grid.setTextMatrix(i + 1, 1, prenom);
            grid.setTextMatrix(i + 1, 2, QStringLiteral("Classe de 6e"));
            grid.setTextMatrix(i + 1, 3, QStringLiteral("élève n° %1").arg(i));
            grid.setTextMatrix(i + 1, 4, photos[i]);
            entries << nom + print::kSepSort + print::kSepSort + print::kSepSort + print::kSepEntry + nom
                           + print::kSepNameFirst + prenom + print::kSepEntry + "0";
        }
        settings.columnNames = {"Nom", "Prénom", "Classe", "Numéro", "Photo"};
        settings.flgNameCol = {{3, "Classe", QString(), "þ"}, {4, "Numéro", QString(), "þ"}};
        settings.optFormat = 0;
        settings.vsbNbrPicPDF = {4, 5};
        settings.dibPDF = folder;
        settings.txtNamePDF = name;
        settings.chkShell = 0;
        settings.chkTitre = {0, 0};
        input.settings = &settings;
        input.persons = &grid;
        input.furniture = &furniture;
        input.entries = entries;
        input.fontsFolder = QCoreApplication::applicationDirPath() + "/Fonts";
        input.names = persons::NameFormatOptions::fromValues("1", "1", QString());
    }
    PdfBenchBoard(const PdfBenchBoard &) = delete;
    PdfBenchBoard &operator=(const PdfBenchBoard &) = delete;
};

} // namespace ombrix::bench
