#pragma once
// The main window on a board of pupils, the spreadsheet update run from its menu as a user would,
// and the board file read back once the program has closed.
#include <QJsonArray>
#include <QJsonDocument>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "ImportWindow.h"
#include "OfficeFixtures.h"
#include "import/forms/FrmImportXLS.h"
#include "persons/BoardPersons.h"
#include "platform/xml/XmlDocument.h"

namespace importtest {

using ombrix::import::FrmImportXLS;

using Records = QList<QStringList>; // name, first name, class (Col2), note (Col3), photo (Col4)

inline std::string show(const Records &r)
{
    QStringList lines;
    for (const QStringList &p : r)
        lines << p.join(u("|"));
    return lines.join(u(" ; ")).toStdString();
}

inline Records sorted(Records r)
{
    std::sort(r.begin(), r.end());
    return r;
}

class ExcelUpdateWindowTest : public ImportWindow {
public:
    // Closes the program and starts it again on a board of `people` with these column titles.
    void restartOn(const Records &people, const QStringList &titles = {u("Nom"), u("Prénom"), u("Classe"), u("Note"),
                                                                       u("Répertoire photographie")})
    {
        quit();
        board().release();
        Board b;
        b.setFichier_Courant(boardPath);
        const int free = std::max(int(titles.size()) - 4, 2);
        b.Creation_XML(titles, free);
        for (const QStringList &p : people) {
            QDomElement e = b.DocXML().createElement(u("UTILISATEUR"));
            e.setAttribute(u("NOM_COMPLET"), p.value(0) + u("*") + p.value(1));
            for (int g = 0; g < free + 4; ++g) {
                if (g == 5)
                    continue;
                QDomElement c = b.DocXML().createElement(QStringLiteral("Col%1").arg(g));
                if (!p.value(g).isEmpty())
                    c.appendChild(b.DocXML().createTextNode(p.value(g)));
                e.appendChild(c);
            }
            b.DocXML().documentElement().appendChild(e);
        }
        ASSERT_TRUE(b.saveFile());
        window = std::make_unique<MainWindow>();
        window->Form_Load();
        QApplication::processEvents();
        boxes.clear();
    }
    void quit()
    {
        if (!window)
            return;
        window->close();
        window.reset();
        QApplication::processEvents();
    }
    void workbook(const QString &name, const Records &rows)
    {
        QJsonArray sheet;
        for (const QStringList &r : rows)
            sheet.append(QJsonArray::fromStringList(r));
        office_test::runPython({office_test::script("make_workbooks.py"), scratch.path(), QStringLiteral("--json"), name,
                                QString::fromUtf8(QJsonDocument(QJsonArray{sheet}).toJson(QJsonDocument::Compact))});
    }
    // Opens the spreadsheet import from the menu and acts in it; closes it when `act` left it open.
    void inDialog(const std::function<void(FrmImportXLS *)> &act)
    {
        whenShown<FrmImportXLS>([act](FrmImportXLS *d) {
            act(d);
            if (d->isVisible())
                d->cmdCancel()->click();
        });
        trigger("Mnu_ImportXLS");
    }
    void chooseBook(FrmImportXLS *d, const QString &file)
    {
        d->lists()->setPath(scratch.path());
        const auto items = d->flbXLS()->findItems(file, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << file.toStdString();
        d->flbXLS()->setCurrentItem(items.first());
        d->flbXLS_Click();
    }
    // "Mise à jour du visagerie en cours (sans doublons)" with the workbook `file`.
    void update(const QString &file)
    {
        inDialog([&](FrmImportXLS *d) {
            chooseBook(d, file);
            d->optXLS(2)->click();
            d->cmdStart()->click();
        });
    }
    // The texts of the update's end boxes, and of its questions.
    QStringList endBoxes() const { return updateBoxes(false); }
    QStringList questions() const { return updateBoxes(true); }
    QStringList updateBoxes(bool questionsOnly) const
    {
        QStringList out;
        for (const auto &b : boxes.boxes())
            if (b.title == u("OMBRIX - Mise à jour du visagerie")
                && b.text.startsWith(u("La mise à jour va modifier le visagerie")) == questionsOnly)
                out << b.text;
        return out;
    }
    Records recordsOnDisk() const
    {
        QDomDocument d;
        XmlDocument::load(d, boardPath);
        Records out;
        for (const QDomElement &p : persons::personElements(d))
            out << QStringList{persons::personCell(p, 0), persons::personCell(p, 1), persons::personCell(p, 2),
                               persons::personCell(p, 3), persons::personCell(p, 4)};
        return out;
    }
};

} // namespace importtest
