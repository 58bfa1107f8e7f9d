// The tabs' effect on an exported PDF board: the dialog is driven, Create stores its settings, the
// ordered person list is built from what the board then holds (sort levels, value orders, filter
// conditions), the export writes the board, and the PDF clients read it back.
#include "BoardFixture.h"

#include "sort/OutputList.h"
#include "sort/OutputSortSettings.h"
#include "sort/ValueOrderStore.h"
#include "outputs/pdf/dialog/PdfChoiceList.h"
#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#include "outputs/tabs/forms/ConditionsTabController.h"
#include "outputs/tabs/forms/FieldsTabController.h"
#include "outputs/pdf/dialog/forms/tabs/PdfDialogTabs.h"
#include "outputs/pdf/dialog/forms/tabs/PicturesTabController.h"
#include "outputs/tabs/forms/SortTabController.h"
#include "outputs/pdf/furniture/BoardFurniture.h"
#include "outputs/pdf/layouts/PdfJob.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "outputs/toolkit/FilterConditions.h"
#include "platform/access/KeyboardAccess.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace outputtabs = ombrix::outputtabs;

using namespace ombrix;
using namespace ombrix::pdfdialog;

namespace {

QString tool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2 %3>")
            .arg(program, QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString writeJpeg(const QString &path, QSize size, QColor colour)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    for (int y = 0; y < size.height(); y += 4)
        for (int x = 0; x < size.width(); ++x)
            img.setPixelColor(x, y, QColor((x * 7) % 255, (y * 5) % 255, 90));
    img.save(path, "JPG", 90);
    return path;
}

struct Person {
    const char *nom, *prenom, *classe, *ville;
};

class TabsExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        setProgressWindow(&silent);
        // Grid columns: 0 Nom, 1 Prénom, 2 Classe, 3 Ville, 4 Photo, 5 sort key, 6 Email.
        const Person people[] = {{"Durand", "Paul", "Sixième", "Lyon"},
                                 {"Martin", "Anne", "Cinquième", "Paris"},
                                 {"Petit", "Luc", "Sixième", "Nice"},
                                 {"Bernard", "Zoé", "Cinquième", "Lyon"}};
        grid.setCols(7);
        grid.setRows(5);
        grid.setFixedRows(1);
        const QStringList titles = {"Nom", QStringLiteral("Prénom"), "Classe", "Ville", "Photo", "", "Email"};
        for (int c = 0; c < 7; ++c)
            grid.setTextMatrix(0, c, titles[c]);
        for (int r = 0; r < 4; ++r) {
            grid.setTextMatrix(r + 1, 0, QString::fromUtf8(people[r].nom));
            grid.setTextMatrix(r + 1, 1, QString::fromUtf8(people[r].prenom));
            grid.setTextMatrix(r + 1, 2, QString::fromUtf8(people[r].classe));
            grid.setTextMatrix(r + 1, 3, QString::fromUtf8(people[r].ville));
            grid.setTextMatrix(r + 1, 4,
                               writeJpeg(b.dir.filePath(QStringLiteral("p%1.jpg").arg(r)), {60, 80}, Qt::gray));
        }
        ctx = b.context();
        ctx.persons = &grid;
        dlg = std::make_unique<frmExportPDF>(ctx);
        dlg->setChoiceRunner([this](const PdfExportSettings &s) { stored = s; });
        dlg->setPdfFolder(b.dir.path());
        dlg->txtNamePDF->setText(QStringLiteral("classe"));
        dlg->chkShell->setChecked(false);
        dlg->chkSendEmail->setChecked(false);
    }
    void TearDown() override { setProgressWindow(nullptr); }

    // Create, then the export of what the board holds; the text of the PDF ("" on a failure).
    QString createAndExport()
    {
        const pdflayouts::PdfJobResult r = createAndRun();
        EXPECT_EQ(r.status, pdflayouts::PdfJobResult::Written) << r.errorText.toStdString();
        if (r.status != pdflayouts::PdfJobResult::Written)
            return QString();
        const QString check = tool("qpdf", {"--check", pdf()});
        EXPECT_TRUE(check.contains("No syntax or stream encoding errors")) << check.toStdString();
        return tool("pdftotext", {"-layout", pdf(), "-"});
    }
    // Create, then the export's job on what the board holds.
    pdflayouts::PdfJobResult createAndRun()
    {
        // A board written before is replaced: the overwrite question is answered Yes.
        const bool again = QFile::exists(pdf());
        if (again)
            boxes.queue(vbYes);
        const qsizetype before = boxes.boxes().size() + (again ? 1 : 0);
        dlg->cmdCreate_Click();
        EXPECT_EQ(boxes.boxes().size(), before) << boxes.boxes().value(before).text.toStdString();
        // The sort and the conditions as the export reads them from the board.
        const PdfChoiceList choice = buildPdfChoiceList(stored, &grid);
        OutputListRequest request;
        DocumentValueOrderStore store(b.doc);
        request.sort = readOutputSort(b.doc, QStringLiteral("PDF"), store);
        for (const PdfChoiceEntry &e : choice.entries)
            request.choice.append({e.text, e.ticked});
        const print::CompiledConditions conditions = print::CompiledConditions::compile(
            stored.lstListeConditions, stored.txtEquaCond, print::conditionFieldList(stored.columnNames));
        EXPECT_TRUE(conditions.isValid()) << conditions.error().toStdString();
        request.conditions = [&](int row, int col, const QString &value) {
            auto cell = [&](const print::ConditionField &f) { return grid.TextMatrix(row, f.gridColumn); };
            return conditions.evaluate(cell, col, value);
        };
        QStringList entries;
        QString error;
        EXPECT_TRUE(buildOutputList(grid, request, &entries, &error)) << error.toStdString();
        pdflayouts::PdfJobInput in;
        in.settings = &stored;
        in.entries = entries;
        in.persons = &grid;
        in.doc = &b.doc;
        pdffurniture::BoardFurniture furniture;
        in.furniture = &furniture;
        in.fontsFolder = QStringLiteral(OMBRIX_TEST_FONTS);
        in.names = persons::NameFormatOptions::fromValues(QStringLiteral("1"), QStringLiteral("1"), QString());
        return pdflayouts::runPdfLayout(in);
    }
    QString pdf() const { return b.dir.filePath(QStringLiteral("classe.pdf")); }
    int images() const { return int(tool("pdfimages", {"-list", pdf()}).split('\n', Qt::SkipEmptyParts).size()) - 2; }

    fixture::Board b;
    MsgBoxResponder boxes;
    CommonDialogResponder dialogs;
    SilentProgressWindow silent;
    FlexGridModel grid;
    PdfBoardContext ctx;
    std::unique_ptr<frmExportPDF> dlg;
    PdfExportSettings stored;
};

int at(const QString &text, const char *word) { return int(text.indexOf(QString::fromUtf8(word), 0, Qt::CaseInsensitive)); }

} // namespace

TEST_F(TabsExport, ConditionExcludesThePersonsItShould)
{
    dlg->cboTri[0]->setCurrentIndex(1); // by name
    dlg->lstConditions[0]->setCurrentRow(3); // Ville
    dlg->lstConditions[1]->setCurrentRow(0); // égal à
    dlg->txtValeurCondition->setText(QStringLiteral("Lyon"));
    dlg->onglets().conditions().cmdAddCondition_Click();
    dlg->lstListeConditions->setCurrentRow(0);
    dlg->onglets().conditions().lstListeConditions_Click();
    ASSERT_EQ(dlg->txtEquaCond->text(), "1");
    const QString text = createAndExport();
    EXPECT_GE(at(text, "Durand"), 0) << text.toStdString();
    EXPECT_GE(at(text, "Bernard"), 0);
    EXPECT_LT(at(text, "Martin"), 0);
    EXPECT_LT(at(text, "Petit"), 0);
    EXPECT_EQ(images(), 2);
}

TEST_F(TabsExport, CustomValueOrderChangesTheGroupOrder)
{
    dlg->cboTri[0]->setCurrentIndex(3); // Classe: Sixième then Cinquième
    QString text = createAndExport();
    ASSERT_GE(at(text, "Durand"), 0) << text.toStdString();
    EXPECT_LT(at(text, "Durand"), at(text, "Martin"));
    EXPECT_LT(at(text, "Petit"), at(text, "Bernard"));

    // Cinquième moved to the first row: its persons come first, and the order is in the file.
    outputtabs::SortTabController &sort = dlg->onglets().sort();
    sort.flgTri_Click(0, 1, 1);
    QComboBox *chooser = dlg->cboTriHierar[0];
    chooser->setCurrentIndex(chooser->findText(QStringLiteral("Cinquième")));
    sort.cboTriHierar_LostFocus(0);
    EXPECT_EQ(fixture::attr(b.fileDoc(), "HIERARCol", "HIERARValue", 2),
              QStringLiteral("Cinquième") + QChar(0x0178) + QStringLiteral("Sixième"));
    text = createAndExport();
    ASSERT_GE(at(text, "Martin"), 0) << text.toStdString();
    EXPECT_LT(at(text, "Martin"), at(text, "Durand"));
    EXPECT_LT(at(text, "Bernard"), at(text, "Petit"));
}

TEST_F(TabsExport, HiddenFieldIsNotPrinted)
{
    dlg->cboTri[0]->setCurrentIndex(1);
    QString text = createAndExport();
    EXPECT_GE(at(text, "Paris"), 0) << text.toStdString();
    EXPECT_GE(at(text, "Cinquième"), 0);
    // Row 2 of the fields grid is Ville.
    ASSERT_EQ(dlg->flgNameColModel->TextMatrix(2, 0), "Ville");
    dlg->onglets().fields().flgNameCol_MouseDown(Qt::LeftButton, 2, 2);
    text = createAndExport();
    EXPECT_LT(at(text, "Paris"), 0) << text.toStdString();
    EXPECT_LT(at(text, "Nice"), 0);
    EXPECT_GE(at(text, "Cinquième"), 0);
    EXPECT_EQ(fixture::text(b.fileDoc(), "PDFCheckedCOL", 3), "q");
}

// The tab "3 - Filtres" by the keyboard alone, as a screen-reader user works it: the grid is heard as
// a table of the fields under their titles (the column headers), each mark a checkable cell that says
// its state in words, never the stored mark; Space on Ville's row hides Ville from the PDF as a click
// on its mark does, and each change is told to screen readers with the new state.
TEST_F(TabsExport, SpaceOnAFieldMarkHidesItFromThePdf)
{
    dlg->cboTri[0]->setCurrentIndex(1);
    QStringList told;
    KeyboardAccess::setListener([&told](QAccessibleEvent *event) {
        QAccessibleInterface *i = event->accessibleInterface();
        if (i && event->type() == QAccessible::ObjectShow && i->role() == QAccessible::Notification) {
            told << QStringLiteral("annonce ") + i->text(QAccessible::Name);
            return;
        }
        QAccessibleTableCellInterface *cell = i ? i->tableCellInterface() : nullptr;
        if (!cell)
            return;
        const QString at = QStringLiteral("%1,%2 ").arg(cell->rowIndex()).arg(cell->columnIndex());
        if (event->type() == QAccessible::StateChanged
            && static_cast<QAccessibleStateChangeEvent *>(event)->changedStates().checked)
            told << at + (i->state().checked ? QStringLiteral("état coché") : QStringLiteral("état non coché"));
    });
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    dlg->sstPrint->setCurrentIndex(2);
    QTableView *fields = dlg->flgNameCol;
    fields->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(fields->hasFocus());

    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(fields);
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface *cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 3); // Classe, Ville, Email: the titles are no row
    auto heard = [&](int row, int col) {
        QAccessibleInterface *cell = cells->cellAt(row, col);
        return cell ? cell->text(QAccessible::Name) : QString();
    };
    auto header = [&](int col) {
        QAccessibleInterface *cell = cells->cellAt(0, col);
        QAccessibleTableCellInterface *c = cell ? cell->tableCellInterface() : nullptr;
        const QList<QAccessibleInterface *> heads = c ? c->columnHeaderCells() : QList<QAccessibleInterface *>();
        if (heads.size() != 1)
            return QString();
        QAccessible::uniqueId(heads.first()); // Qt's cache owns it, as for the AT-SPI bridge
        return heads.first()->role() == QAccessible::ColumnHeader ? heads.first()->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(header(0), QStringLiteral("Libellé à afficher"));
    EXPECT_EQ(header(1), QStringLiteral("Texte introductif"));
    EXPECT_EQ(header(2), QStringLiteral("A afficher"));
    EXPECT_EQ(heard(1, 0), QStringLiteral("Ville"));
    EXPECT_EQ(heard(1, 2), QStringLiteral("coché"));
    QAccessibleInterface *villeMark = cells->cellAt(1, 2);
    ASSERT_NE(villeMark, nullptr);
    EXPECT_TRUE(villeMark->state().checkable);
    EXPECT_TRUE(villeMark->state().checked);
    for (int r = 0; r < 3; ++r)
        EXPECT_NE(heard(r, 2), QStringLiteral("þ"));

    QTest::keyClick(fields, Qt::Key_Down);
    QTest::keyClick(fields, Qt::Key_Space);
    EXPECT_EQ(dlg->flgNameColModel->TextMatrix(2, 2), QStringLiteral("q"));
    EXPECT_EQ(heard(1, 2), QStringLiteral("non coché"));
    EXPECT_FALSE(cells->cellAt(1, 2)->state().checked);
    QTest::keyClick(fields, Qt::Key_Space); // shown again
    EXPECT_EQ(dlg->flgNameColModel->TextMatrix(2, 2), QStringLiteral("þ"));
    QTest::keyClick(fields, Qt::Key_Space); // and hidden
    EXPECT_EQ(told, (QStringList{QStringLiteral("1,2 état non coché"), QStringLiteral("annonce non coché"),
                                 QStringLiteral("1,2 état coché"), QStringLiteral("annonce coché"),
                                 QStringLiteral("1,2 état non coché"), QStringLiteral("annonce non coché")}));
    EXPECT_EQ(dlg->flgNameColModel->TextMatrix(1, 2), QStringLiteral("þ")); // Classe untouched
    KeyboardAccess::setListener({});

    const QString text = createAndExport();
    EXPECT_LT(at(text, "Paris"), 0) << text.toStdString();
    EXPECT_LT(at(text, "Nice"), 0);
    EXPECT_GE(at(text, "Cinquième"), 0);
    EXPECT_GE(at(text, "Durand"), 0);
    EXPECT_EQ(fixture::text(b.fileDoc(), "PDFCheckedCOL", 3), "q");
}

TEST_F(TabsExport, CategoryImageAndLogoAppearInTheCellHeaders)
{
    // The pictures of the cell headers: those of the file less those of the same export without the
    // cell headers (the page furniture shows the category image and the logo too, elsewhere).
    auto inCellHeaders = [this] {
        createAndExport();
        const int with = images();
        dlg->chkEntete->setChecked(false);
        createAndExport();
        const int without = images();
        dlg->chkEntete->setChecked(true);
        return with - without;
    };
    // PAYSAGE cells with their header band, level 1 on the class.
    dlg->optFormat[2]->setChecked(true);
    dlg->chkEntete->setChecked(true);
    dlg->cboTri[0]->setCurrentIndex(3);
    dlg->optEnteteBadge[1]->setChecked(true); // category image and title
    createAndExport();
    const int photosOnly = images();
    EXPECT_EQ(photosOnly, 4);

    dialogs.queueFile(writeJpeg(b.dir.filePath("sixieme.jpg"), {90, 30}, Qt::blue));
    ASSERT_EQ(dlg->flgImagesModel->TextMatrix(1, 0), QStringLiteral("Sixième"));
    dlg->flgImages_Click(1, 1);
    EXPECT_EQ(inCellHeaders(), 2); // the two persons of Sixième

    // Logo and address instead: the logo in every cell header.
    dlg->optEnteteBadge[0]->setChecked(true);
    dialogs.queueFile(writeJpeg(b.dir.filePath("logo.jpg"), {120, 40}, Qt::green));
    dlg->onglets().pictures().picLogo_Click();
    EXPECT_EQ(inCellHeaders(), 4);
    EXPECT_EQ(fixture::attr(b.fileDoc(), "PDFLogo", "PDFLogo_Path"), b.dir.filePath("logo.jpg"));

    // A logo file that became unreadable: the dialog opens again with a message, the export
    // leaves the logo out.
    {
        QFile f(b.dir.filePath("logo.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("damaged");
    }
    dlg.reset();
    boxes.clear();
    dlg = std::make_unique<frmExportPDF>(ctx);
    dlg->setChoiceRunner([this](const PdfExportSettings &s) { stored = s; });
    dlg->setPdfFolder(b.dir.path());
    dlg->txtNamePDF->setText(QStringLiteral("classe"));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(QStringLiteral("Le logo")));
    boxes.clear();
    EXPECT_EQ(inCellHeaders(), 0);
}

// Two pupils of one name and first name in two classes, as a class list appended to the board by
// an import holds them: sorted by name, the board shows both, each with its own class, town and
// photo; the business cards are two files, "Martin Léa.pdf" and "Martin Léa (2).pdf", each the card
// of its own pupil.
TEST_F(TabsExport, TwoPupilsOfOneNameAreBothOnTheBoardAndOnTheirOwnCards)
{
    grid.setRows(7);
    const QStringList lea6 = {"Martin", QStringLiteral("Léa"), "6e B", "Rennes"};
    const QStringList lea5 = {"Martin", QStringLiteral("Léa"), "5e A", "Brest"};
    for (int c = 0; c < 4; ++c) {
        grid.setTextMatrix(5, c, lea6[c]);
        grid.setTextMatrix(6, c, lea5[c]);
    }
    grid.setTextMatrix(5, 4, writeJpeg(b.dir.filePath("lea6.jpg"), {60, 80}, Qt::red));
    grid.setTextMatrix(6, 4, writeJpeg(b.dir.filePath("lea5.jpg"), {60, 80}, Qt::blue));
    dlg->cboTri[0]->setCurrentIndex(1); // by name
    const QString text = createAndExport();
    EXPECT_GE(at(text, "Rennes"), 0) << text.toStdString();
    EXPECT_GE(at(text, "Brest"), 0) << text.toStdString();
    EXPECT_GE(at(text, "6e B"), 0);
    EXPECT_GE(at(text, "5e A"), 0);
    EXPECT_EQ(text.count(QStringLiteral("Léa MARTIN")), 2) << text.toStdString(); // the cells
    EXPECT_EQ(text.count(QStringLiteral("MARTIN Léa")), 2);                         // the names index
    EXPECT_EQ(images(), 6);

    // The business cards, into a folder of their own.
    const QString cards = b.dir.filePath("cartes");
    ASSERT_TRUE(QDir().mkpath(cards));
    ASSERT_TRUE(QFile::remove(pdf()));
    dlg->optFormat[6]->setChecked(true);
    dlg->setPdfFolder(cards);
    const pdflayouts::PdfJobResult r = createAndRun();
    ASSERT_EQ(r.status, pdflayouts::PdfJobResult::Written) << r.errorText.toStdString();
    const QStringList files = QDir(cards).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    EXPECT_EQ(files, QStringList({"Bernard Zoé.pdf", "Durand Paul.pdf", "Martin Anne.pdf", QStringLiteral("Martin Léa (2).pdf"),
                                  QStringLiteral("Martin Léa.pdf"), "Petit Luc.pdf"}));
    const QString first = tool("pdftotext", {"-layout", cards + QStringLiteral("/Martin Léa.pdf"), "-"});
    const QString second = tool("pdftotext", {"-layout", cards + QStringLiteral("/Martin Léa (2).pdf"), "-"});
    // (a card breaks "6e B" over two lines)
    EXPECT_GE(at(first, "6e"), 0) << first.toStdString();
    EXPECT_GE(at(first, "Rennes"), 0);
    EXPECT_LT(at(first, "Brest"), 0);
    EXPECT_GE(at(second, "5e"), 0) << second.toStdString();
    EXPECT_GE(at(second, "Brest"), 0);
    EXPECT_LT(at(second, "Rennes"), 0);
    EXPECT_TRUE(tool("qpdf", {"--check", cards + QStringLiteral("/Martin Léa (2).pdf")})
                    .contains("No syntax or stream encoding errors"));
}
