#pragma once
// A class list exported from the PDF dialog as the program runs it, for the export tests that start
// from a school's list: the list's columns, and "Créer le visagerie PDF" then the choice window's
// "Créer le fichier", clicked as the user clicks them. Header only.
#include "outputs/pdf/dialog/forms/frmChoicePDF.h"
#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace ombrix::test {

// The grid of a class list: its column titles (Nom, Prénom, Classe, Ville, Photo, the sort key,
// Email) and room for `pupils` rows.
inline void setClassColumns(FlexGridModel &grid, int pupils)
{
    grid.setCols(7);
    grid.setRows(pupils + 1);
    const QStringList titles = {"Nom", QStringLiteral("Prénom"), "Classe", "Ville", "Photo", QString(), "Email"};
    for (int c = 0; c < 7; ++c)
        grid.setTextMatrix(0, c, titles[c]);
}

// "Créer le visagerie PDF" in the dialog set to the layout `format`, the file `name` in `folder`
// (not opened, not mailed), sorted by name so that the choice window lists the pupils, all ticked;
// then "Créer le fichier" of the choice window when it comes, the export running in it. `inChoice`
// acts in the choice window first. Whether the choice window came.
inline bool createFromDialog(const pdfdialog::PdfBoardContext &ctx, int format, const QString &folder, const QString &name,
                             const std::function<void(pdfdialog::frmChoicePDF *)> &inChoice = {})
{
    pdfdialog::frmExportPDF d(ctx);
    d.optFormat[size_t(format)]->setChecked(true);
    d.chkShell->setChecked(false);
    d.chkSendEmail->setChecked(false);
    d.setPdfFolder(folder);
    d.txtNamePDF->setText(name);
    d.cboTri[0]->setCurrentIndex(1); // Nom
    d.show();
    bool choiceShown = false;
    QTimer choice;
    choice.setInterval(10);
    QObject::connect(&choice, &QTimer::timeout, [&] {
        auto *w = qobject_cast<pdfdialog::frmChoicePDF *>(QApplication::activeModalWidget());
        if (!w)
            return;
        choice.stop();
        choiceShown = true;
        if (inChoice)
            inChoice(w);
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    });
    choice.start();
    QTest::mouseClick(d.cmdCreate, Qt::LeftButton);
    return choiceShown;
}

} // namespace ombrix::test
