// The PDF dialog's editing tabs driven as a user would: what each shows, what it stores in the
// board document and when the board file is written, and how bad input is refused.
#include "BoardFixture.h"

#include "outputs/pdf/dialog/forms/frmExportPDF.h"
#include "outputs/tabs/forms/ConditionsTabController.h"
#include "outputs/tabs/forms/FieldsTabController.h"
#include "outputs/pdf/dialog/forms/tabs/PdfDialogTabs.h"
#include "outputs/pdf/dialog/forms/tabs/PicturesTabController.h"
#include "outputs/tabs/forms/SortTabController.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/Win1252.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTest>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QFrame>
#include <gtest/gtest.h>

namespace outputtabs = ombrix::outputtabs;

using namespace ombrix;
using namespace ombrix::pdfdialog;
using fixture::Board;

namespace {

const QChar kList = Win1252::sepList();
const QChar kPart = Win1252::sepCondition();

std::unique_ptr<frmExportPDF> open(Board &b)
{
    auto d = std::make_unique<frmExportPDF>(b.context());
    d->setChoiceRunner([](const PdfExportSettings &) {});
    d->resize(900, 700);
    return d;
}

QString jpeg(const QTemporaryDir &dir, const QString &name, QSize size = {80, 40})
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::darkRed);
    const QString path = dir.filePath(name);
    img.save(path, "JPG");
    return path;
}

QString notAPicture(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("this is no picture");
    return path;
}

void clickLine(frmExportPDF &d, int row)
{
    d.lstListeConditions->setCurrentRow(row);
    d.onglets().conditions().lstListeConditions_Click();
}

void addCondition(frmExportPDF &d, int field, int op, const QString &value)
{
    d.lstConditions[0]->setCurrentRow(field);
    d.lstConditions[1]->setCurrentRow(op);
    d.onglets().conditions().lstConditions_Click(1);
    d.txtValeurCondition->setText(value);
    d.onglets().conditions().cmdAddCondition_Click();
}

// Create, with level 1 on the name when it has no column (Create asks for a level-1 column).
void create(frmExportPDF &d, MsgBoxResponder &boxes)
{
    if (d.cboTri[0]->currentIndex() < 1)
        d.cboTri[0]->setCurrentIndex(1);
    const qsizetype before = boxes.boxes().size();
    d.cmdCreate_Click();
    EXPECT_EQ(boxes.boxes().size(), before) << boxes.boxes().value(before).text.toStdString();
}

QString hierar(const QDomDocument &doc, int col) { return fixture::attr(doc, "HIERARCol", "HIERARValue", col); }

} // namespace

TEST(PdfConditionsTab, LinesAndEquationAreBuiltAndStored)
{
    Board b;
    MsgBoxResponder boxes;
    auto d = open(b);
    outputtabs::ConditionsTabController &cond = d->onglets().conditions();
    EXPECT_FALSE(d->optETOU[0]->isEnabled());

    // A value is required, except for "vide" and "non vide".
    addCondition(*d, 2, 0, QStringLiteral("   "));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Vous devez définir une valeur de référence\r\npour votre condition sur "
                                                    "le champ sélectionné."));
    EXPECT_EQ(boxes.boxes()[0].title, "OMBRIX - Conditions");
    EXPECT_EQ(d->lstListeConditions->count(), 0);
    // A value holding a separator of the stored list is refused.
    addCondition(*d, 2, 0, QStringLiteral("A") + kList + QStringLiteral("B"));
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(d->lstListeConditions->count(), 0);

    addCondition(*d, 2, 0, QStringLiteral(" Sixième "));
    addCondition(*d, 3, 7, QString()); // Ville vide
    addCondition(*d, 0, 1, QStringLiteral("D"));
    ASSERT_EQ(boxes.boxes().size(), 2);
    ASSERT_EQ(d->lstListeConditions->count(), 3);
    EXPECT_EQ(d->lstListeConditions->item(0)->text(),
              QStringLiteral("1:") + kPart + "Classe" + kPart + QStringLiteral("égal à") + kPart + QStringLiteral("Sixième"));
    EXPECT_TRUE(d->txtValeurCondition->text().isEmpty());
    EXPECT_TRUE(d->optETOU[0]->isEnabled());

    // "vide" selected: the value box is disabled and stays so after a field click.
    d->lstConditions[1]->setCurrentRow(7);
    cond.lstConditions_Click(1);
    d->lstConditions[0]->setCurrentRow(1);
    cond.lstConditions_Click(0);
    EXPECT_FALSE(d->txtValeurCondition->isEnabled());
    EXPECT_EQ(d->lstListeConditions->selectedItems().size(), 0);

    clickLine(*d, 0);
    d->optETOU[1]->setChecked(true);
    cond.cmdParenthese_Click();
    EXPECT_FALSE(d->cmdParenthese->isEnabled());
    clickLine(*d, 1);
    d->optETOU[0]->setChecked(true);
    clickLine(*d, 2);
    EXPECT_EQ(d->txtEquaCond->text(), "1 OU ( 2 ET 3 ) ");
    EXPECT_TRUE(d->cmdParenthese->isEnabled());
    EXPECT_EQ(d->sstPrint->tabText(3), "4 - Conditions (*)");

    create(*d, boxes);
    const QDomDocument file = b.fileDoc();
    EXPECT_EQ(fixture::attr(file, "PDFConditions", "LIST_CONDITIONS").split(kList).size(), 3);
    EXPECT_EQ(fixture::text(file, "PDFConditions_Equation"), "1 OU ( 2 ET 3 ) ");

    // Deleting line 2 renumbers the others and empties the equation.
    d->lstListeConditions->setCurrentRow(1);
    cond.cmdCancelCondition_Click();
    ASSERT_EQ(d->lstListeConditions->count(), 2);
    EXPECT_TRUE(d->lstListeConditions->item(1)->text().startsWith(QStringLiteral("2:") + kPart + QStringLiteral("Nom")));
    EXPECT_EQ(d->txtEquaCond->text(), "");
    EXPECT_EQ(d->sstPrint->tabText(3), "4 - Conditions");
}

TEST(PdfConditionsTab, StoredConditionsComeBack)
{
    Board b;
    const QString line = QStringLiteral("1:") + kPart + "Classe" + kPart + "contient" + kPart + "S";
    b.doc.elementsByTagName("PDFConditions").item(0).toElement().setAttribute("LIST_CONDITIONS", line);
    fixture::setText(b.doc, "PDFConditions_Equation", "1 ET ( 1");
    MsgBoxResponder boxes;
    auto d = open(b);
    EXPECT_EQ(d->lstListeConditions->count(), 1);
    EXPECT_EQ(d->txtEquaCond->text(), "1 ET ( 1");
    EXPECT_TRUE(d->cmdParenthese->isEnabled());
    EXPECT_EQ(d->sstPrint->tabText(3), "4 - Conditions (*)");
    EXPECT_TRUE(d->optETOU[1]->isEnabled());
}

TEST(PdfSortTab, ValueOrderGridEditedInPlaceAndSaved)
{
    Board b;
    MsgBoxResponder boxes;
    auto d = open(b);
    outputtabs::SortTabController &sort = d->onglets().sort();
    FlexGridModel &g = *d->flgTriModel[0];
    d->cboTri[0]->setCurrentIndex(3); // Classe: Sixième, Cinquième
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(0, 0), "Ordre");
    EXPECT_EQ(g.TextMatrix(0, 1), "Champ");
    EXPECT_EQ(g.TextMatrix(2, 0), "2");
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("Cinquième"));
    EXPECT_FALSE(d->flgTri[0]->isHidden());
    EXPECT_FALSE(d->cmdOrder[0]->isHidden());
    EXPECT_EQ(hierar(b.doc, 2), QStringLiteral("Sixième") + kList + QStringLiteral("Cinquième"));
    const int savesBefore = b.saves;

    // A click on the rank column or the header opens nothing.
    sort.flgTri_Click(0, 1, 0);
    EXPECT_TRUE(d->cboTriHierar[0]->isHidden());
    // A value cell: the chooser opens over it with the cell's value, its list alphabetical.
    sort.flgTri_Click(0, 1, 1);
    QComboBox *chooser = d->cboTriHierar[0];
    EXPECT_FALSE(chooser->isHidden());
    EXPECT_EQ(chooser->currentText(), QStringLiteral("Sixième"));
    EXPECT_EQ(chooser->itemText(0), QStringLiteral("Cinquième"));
    EXPECT_EQ(sort.Ligne_Saisie(), 1);
    chooser->setCurrentIndex(0); // Cinquième goes to row 1
    sort.cboTriHierar_LostFocus(0);
    EXPECT_TRUE(chooser->isHidden());
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("Cinquième"));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("Sixième"));
    EXPECT_EQ(b.saves, savesBefore + 1);
    EXPECT_EQ(hierar(b.fileDoc(), 2), QStringLiteral("Cinquième") + kList + QStringLiteral("Sixième"));

    // Descending: the grid is reversed, the order in the file unchanged.
    d->optTri[1]->setChecked(true);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("Sixième"));
    EXPECT_EQ(hierar(b.fileDoc(), 2), QStringLiteral("Cinquième") + kList + QStringLiteral("Sixième"));
    // Alphabetical order on a descending level: Z..A shown, A..Z stored.
    d->cmdOrder[0]->click();
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("Sixième"));
    EXPECT_EQ(hierar(b.fileDoc(), 2), QStringLiteral("Cinquième") + kList + QStringLiteral("Sixième"));

    // Two levels on one column follow each other.
    d->cboTri[1]->setCurrentIndex(3);
    FlexGridModel &g2 = *d->flgTriModel[1];
    ASSERT_EQ(g2.Rows(), 3);
    EXPECT_EQ(g2.TextMatrix(1, 1), QStringLiteral("Cinquième"));
    sort.flgTri_Click(1, 2, 1);
    d->cboTriHierar[1]->setCurrentIndex(d->cboTriHierar[1]->findText(QStringLiteral("Sixième")));
    sort.cboTriHierar_LostFocus(1);
    EXPECT_EQ(hierar(b.fileDoc(), 2), QStringLiteral("Cinquième") + kList + QStringLiteral("Sixième"));
    d->cboTri[1]->setCurrentIndex(0);

    // Another column at the level: the grid never keeps the previous column's values.
    d->cboTri[0]->setCurrentIndex(4); // Ville: no values
    EXPECT_EQ(g.Rows(), 1);
    d->cboTri[0]->setCurrentIndex(1); // the name: no grid
    EXPECT_TRUE(d->flgTri[0]->isHidden());
    EXPECT_TRUE(d->cmdOrder[0]->isHidden());
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_TRUE(d->snapshot().flgTri[0].isEmpty());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST(PdfSortTab, StoredDescendingOrderShownReversedWithoutWriting)
{
    Board b;
    b.doc.elementsByTagName("HIERARCol").item(2).toElement().setAttribute("HIERARValue",
                                                                          QStringLiteral("b") + kList + "a" + kList + "c");
    b.doc.elementsByTagName("PDFTri").item(0).toElement().setAttribute("PDFTriValue", "3");
    fixture::setText(b.doc, "PDFTriOrdre", "1");
    b.writeFile();
    const QByteArray before = b.fileBytes();
    MsgBoxResponder boxes;
    auto d = open(b);
    FlexGridModel &g = *d->flgTriModel[0];
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(1, 1), "c");
    EXPECT_EQ(g.TextMatrix(2, 1), "a");
    EXPECT_EQ(g.TextMatrix(3, 1), "b");
    EXPECT_EQ(b.fileBytes(), before);
    EXPECT_EQ(d->snapshot().flgTri[0], QStringList({"c", "a", "b"}));
}

TEST(PdfFieldsTab, MarksToggleAndIntroductionsAreEditedInPlace)
{
    Board b;
    MsgBoxResponder boxes;
    auto d = open(b);
    d->show();
    outputtabs::FieldsTabController &fields = d->onglets().fields();
    FlexGridModel &g = *d->flgNameColModel;
    ASSERT_GE(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("þ"));
    fields.flgNameCol_MouseDown(Qt::LeftButton, 1, 2);
    EXPECT_EQ(g.TextMatrix(1, 2), "q");
    fields.flgNameCol_MouseDown(Qt::RightButton, 1, 2);
    fields.flgNameCol_MouseDown(Qt::LeftButton, 0, 2);
    fields.flgNameCol_MouseDown(Qt::LeftButton, 1, 1);
    EXPECT_EQ(g.TextMatrix(1, 2), "q");
    EXPECT_EQ(g.TextMatrix(0, 2), "A afficher");
    fields.flgNameCol_MouseDown(Qt::LeftButton, 2, 2);
    fields.flgNameCol_MouseDown(Qt::LeftButton, 2, 2);
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("þ"));

    // The header or column 0 opens nothing; column 1 opens the editor over the cell. Any click
    // gives columns 0 and 1 equal widths again.
    d->flgNameCol->setColumnWidth(0, 300);
    fields.flgNameCol_Click(0, 1);
    EXPECT_TRUE(fields.txtEdit()->isHidden());
    EXPECT_LE(std::abs(d->flgNameCol->columnWidth(0) - d->flgNameCol->columnWidth(1)), 1);
    EXPECT_LT(d->flgNameCol->columnWidth(0), 300);
    fields.flgNameCol_Click(2, 1);
    EXPECT_FALSE(fields.txtEdit()->isHidden());
    EXPECT_EQ(fields.Ligne_Saisie(), 2);
    fields.txtEdit()->setText(QStringLiteral("  Ville :  "));
    fields.txtEdit_LostFocus();
    EXPECT_TRUE(fields.txtEdit()->isHidden());
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("Ville :"));

    create(*d, boxes);
    const QDomDocument file = b.fileDoc();
    // Row 1 is the PDFCOL of column 2 (Classe), row 2 that of column 3 (Ville).
    EXPECT_EQ(file.elementsByTagName("PDFCheckedCOL").item(2).toElement().text(), "q");
    EXPECT_EQ(file.elementsByTagName("PDFTextIntro").item(3).toElement().text(), QStringLiteral("Ville :"));
    EXPECT_EQ(d->snapshot().flgNameCol[0].shown, "q");
}

// The grid as it shows: the titles are its header, not a row, and a row is a field. By the keyboard,
// Enter or F2 on an introductory text opens its editor (named by its field); Enter keeps the typed
// text, Esc puts the old one back, the grid keeping the focus and the window staying open. A click
// on the second field's mark toggles that field's mark.
TEST(PdfFieldsTab, GridShowsFieldsUnderItsTitlesAndEditsTheirTextsByKeys)
{
    Board b;
    MsgBoxResponder boxes;
    auto d = open(b);
    d->show();
    QApplication::setActiveWindow(d.get());
    d->sstPrint->setCurrentIndex(2);
    QApplication::processEvents();
    QTableView *view = d->flgNameCol;
    QAbstractItemModel *shown = view->model();
    FlexGridModel &g = *d->flgNameColModel;
    ASSERT_EQ(g.Rows(), 4); // Classe, Ville, Email
    EXPECT_EQ(shown->rowCount(), g.Rows() - 1);
    EXPECT_FALSE(view->horizontalHeader()->isHidden());
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(shown->headerData(c, Qt::Horizontal).toString(), g.TextMatrix(0, c));
    EXPECT_EQ(shown->index(0, 0).data().toString(), g.TextMatrix(1, 0));

    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(view->hasFocus());
    EXPECT_EQ(view->currentIndex(), shown->index(0, 2)); // where Space acts
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_F2);
    QLineEdit *editor = d->onglets().fields().txtEdit();
    ASSERT_TRUE(editor->isVisible());
    ASSERT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->accessibleName(), QStringLiteral("Texte introductif, ") + g.TextMatrix(1, 0));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Classe :"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("Classe :"));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(view->hasFocus());

    QTest::keyClick(view, Qt::Key_Down);
    const QString before = g.TextMatrix(2, 1);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(editor->hasFocus());
    EXPECT_EQ(editor->accessibleName(), QStringLiteral("Texte introductif, ") + g.TextMatrix(2, 0));
    QTest::keyClicks(editor, QStringLiteral("zz"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(g.TextMatrix(2, 1), before);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(view->hasFocus());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("þ")); // no key toggled a mark

    const QModelIndex second = shown->index(1, 2);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(second).center());
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("q"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("þ"));
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("þ"));
}

TEST(PdfPicturesTab, LogoChosenKeptInTheDocumentUntilSaved)
{
    Board b;
    const QString logo = jpeg(b.dir, "logo.jpg", {200, 100});
    const QString bad = notAPicture(b.dir, "bad.jpg");
    MsgBoxResponder boxes;
    CommonDialogResponder dialogs;
    auto d = open(b);
    PicturesTabController &pics = d->onglets().pictures();
    const int saves = b.saves;

    dialogs.queueFile(bad);
    pics.picLogo_Click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Votre image au format jpeg n'est pas correcte.\r\nVeuillez retoucher "
                                                    "cette image avec un logiciel de traitement d'images."));
    EXPECT_EQ(fixture::attr(b.doc, "PDFLogo", "PDFLogo_Path"), "");

    dialogs.queueCancel();
    pics.picLogo_Click();
    EXPECT_EQ(fixture::attr(b.doc, "PDFLogo", "PDFLogo_Path"), "");

    dialogs.queueFile(logo);
    pics.picLogo_Click();
    ASSERT_EQ(dialogs.requests().size(), 3);
    EXPECT_EQ(dialogs.requests()[2].initialDir, b.dir.path() + "/"); // the data folder
    EXPECT_EQ(fixture::attr(b.doc, "PDFLogo", "PDFLogo_Path"), logo);
    EXPECT_EQ(b.saves, saves);
    EXPECT_EQ(d->snapshot().Chemin_Logo, logo);
    ASSERT_FALSE(d->picLogo->pixmap().isNull());
    EXPECT_EQ(d->picLogo->pixmap().width(), 1995 / 15);

    // The next choice starts in the logo's folder; Create writes the path into the file.
    dialogs.queueCancel();
    pics.picLogo_Click();
    EXPECT_EQ(dialogs.requests()[3].initialDir, b.dir.path() + "/");
    create(*d, boxes);
    EXPECT_EQ(fixture::attr(b.fileDoc(), "PDFLogo", "PDFLogo_Path"), logo);

    // Removal: empty path in the document, not saved at once.
    const int afterCreate = b.saves;
    EXPECT_FALSE(pics.cmdRAZLogo()->isHidden());
    pics.cmdRAZLogo()->click();
    EXPECT_TRUE(pics.cmdRAZLogo()->isHidden());
    EXPECT_TRUE(d->picLogo->pixmap().isNull());
    dialogs.queueFile(logo);
    pics.picLogo_Click();
    d->cmdKillLogo->click();
    EXPECT_EQ(fixture::attr(b.doc, "PDFLogo", "PDFLogo_Path"), "");
    EXPECT_TRUE(d->snapshot().Chemin_Logo.isEmpty());
    EXPECT_EQ(b.saves, afterCreate);
}

TEST(PdfPicturesTab, TitlePictureSavedAtOnceAndMirrored)
{
    Board b;
    const QString title = jpeg(b.dir, "titre.jpg", {400, 100});
    EcrireINI(b.ini, "Options", "Configuration identique", "1");
    MsgBoxResponder boxes;
    CommonDialogResponder dialogs;
    auto d = open(b);
    PicturesTabController &pics = d->onglets().pictures();

    dialogs.queueFile(b.dir.filePath("absent.jpg"));
    pics.picTitre_Click();
    EXPECT_EQ(fixture::text(b.fileDoc(), "PDFPicTitle"), "");
    EXPECT_TRUE(boxes.boxes().isEmpty());

    const int saves = b.saves;
    dialogs.queueFile(title);
    pics.picTitre_Click();
    EXPECT_EQ(b.saves, saves + 1);
    EXPECT_EQ(fixture::text(b.fileDoc(), "PDFPicTitle"), title);
    EXPECT_EQ(LireINI(b.ini, "OPTIONSDefaults", "PicTitle"), title);
    EXPECT_EQ(d->snapshot().picTitre, title);
    EXPECT_EQ(d->picTitre->pixmap().width(), 3900 / 15);

    d->cmdKillPicTitre->click();
    EXPECT_EQ(b.saves, saves + 2);
    EXPECT_EQ(fixture::text(b.fileDoc(), "PDFPicTitle"), "");
    EXPECT_EQ(LireINI(b.ini, "OPTIONSDefaults", "PicTitle"), "");
}

TEST(PdfImagesTab, CategoryImageChosenStoredAtOnce)
{
    Board b;
    const QString six = jpeg(b.dir, "6.jpg");
    const QString bad = notAPicture(b.dir, "5.jpg");
    MsgBoxResponder boxes;
    CommonDialogResponder dialogs;
    auto d = open(b);
    FlexGridModel &g = *d->flgImagesModel;
    ASSERT_EQ(g.Rows(), 3);
    ASSERT_EQ(g.TextMatrix(1, 0), QStringLiteral("Sixième"));

    dialogs.queueFile(six);
    d->flgImages_Click(1, 1);
    EXPECT_EQ(g.TextMatrix(1, 1), six);
    EXPECT_FALSE(g.CellPicture(1, 1).isNull());
    EXPECT_FALSE(d->cmdRAZ->isHidden());
    d->onglets().pictures().flgImages_Scroll();
    EXPECT_TRUE(d->cmdRAZ->isHidden());
    // The value column leaves room for the removal button; the picture column takes the rest.
    EXPECT_GE(g.ColWidth(0), 1000 + d->cmdRAZ->sizeHint().width() * 15);
    EXPECT_GE(g.ColWidth(1), g.ColWidth(0) - 15);
    const QDomDocument file = b.fileDoc();
    ASSERT_EQ(file.elementsByTagName("IMAGECat").size(), 1);
    EXPECT_EQ(file.elementsByTagName("IMAGECat").item(0).toElement().attribute("IMAGE_NameCol"), "Classe");
    EXPECT_EQ(fixture::text(file, "IMAGE_List"), QStringLiteral("Sixième") + kPart + six);

    // A file that is no picture: the message, nothing stored.
    dialogs.queueFile(bad);
    d->flgImages_Click(2, 1);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(g.TextMatrix(2, 1).isEmpty());
    EXPECT_EQ(fixture::text(b.fileDoc(), "IMAGE_List"), QStringLiteral("Sixième") + kPart + six);
    // A cancelled dialog changes nothing; a click on the value only selects the row.
    dialogs.queueCancel();
    d->flgImages_Click(2, 1);
    d->flgImages_Click(2, 0);
    EXPECT_EQ(dialogs.requests().size(), 3);
    EXPECT_TRUE(d->cmdRAZ->isHidden());
}

TEST(PdfPicturesTab, UnusablePicturesOfTheBoardDoNotStopTheDialog)
{
    Board b;
    const QString gone = jpeg(b.dir, "gone.jpg");
    const QString broken = notAPicture(b.dir, "logo.jpg");
    b.doc.elementsByTagName("PDFLogo").item(0).toElement().setAttribute("PDFLogo_Path", broken);
    fixture::setText(b.doc, "PDFFontSize_Title", "20");
    QDomElement cat = b.doc.createElement("IMAGECat");
    cat.setAttribute("IMAGE_NameCol", "Classe");
    QDomElement list = b.doc.createElement("IMAGE_List");
    list.appendChild(b.doc.createTextNode(QStringLiteral("Sixième") + kPart + gone));
    cat.appendChild(list);
    b.doc.elementsByTagName("IMAGES").item(0).appendChild(cat);
    b.writeFile();
    QFile::remove(gone);

    MsgBoxResponder boxes;
    auto d = open(b);
    EXPECT_TRUE(d->loadResult().ok);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(QStringLiteral("Le logo %1 ne peut pas être lu").arg(broken)));
    EXPECT_TRUE(d->picLogo->pixmap().isNull());
    // The deleted category image shows its path without a thumbnail.
    EXPECT_EQ(d->flgImagesModel->TextMatrix(1, 1), gone);
    EXPECT_TRUE(d->flgImagesModel->CellPicture(1, 1).isNull());
    // The settings read after the logo are kept by Create, and the stored paths stay as they were.
    create(*d, boxes);
    const QDomDocument file = b.fileDoc();
    EXPECT_EQ(fixture::text(file, "PDFFontSize_Title"), "20");
    EXPECT_EQ(fixture::attr(file, "PDFLogo", "PDFLogo_Path"), broken);
    EXPECT_EQ(fixture::text(file, "IMAGE_List"), QStringLiteral("Sixième") + kPart + gone);
}

TEST(PdfSortTab, LevelCascade)
{
    Board b;
    MsgBoxResponder boxes;
    auto d = open(b);
    d->chkIMAGES_View->setChecked(true);
    // Level 1 on the name: no page break, no category images, the box hidden.
    d->cboTri[0]->setCurrentIndex(1);
    EXPECT_FALSE(d->chkTri[0]->isChecked());
    EXPECT_TRUE(d->chkTri[0]->isHidden());
    EXPECT_FALSE(d->chkIMAGES_View->isChecked());
    // Another column ticks and shows the page break again; the images box stays unticked.
    d->cboTri[0]->setCurrentIndex(3);
    EXPECT_TRUE(d->chkTri[0]->isChecked());
    EXPECT_FALSE(d->chkTri[0]->isHidden());
    EXPECT_FALSE(d->chkIMAGES_View->isChecked());

    // Levels 2 and 3 on Classe, then level 2 back to no column: level 3 is reset with its grid.
    d->cboTri[1]->setCurrentIndex(4);
    d->cboTri[2]->setCurrentIndex(3);
    ASSERT_EQ(d->flgTriModel[2]->Rows(), 3);
    d->cboTri[1]->setCurrentIndex(0);
    EXPECT_EQ(d->cboTri[2]->currentIndex(), 0);
    EXPECT_TRUE(d->fraTri[2]->isHidden());
    EXPECT_TRUE(d->fraTri[3]->isHidden());
    EXPECT_EQ(d->flgTriModel[2]->Rows(), 1);
    EXPECT_TRUE(d->flgTri[2]->isHidden());
    for (int i = 2; i < 8; ++i)
        EXPECT_FALSE(d->optTri[size_t(i)]->isEnabled()) << i;
    EXPECT_TRUE(d->optTri[0]->isEnabled());
}

TEST(PdfCellPicker, MarksTheCellsAcrossAndDown)
{
    struct Case {
        int across, down;
        QList<int> marked;
    };
    const Case cases[] = {
        {6, 6, [] { QList<int> all; for (int i = 0; i < 36; ++i) all << i; return all; }()},
        {1, 1, {0}},
        {4, 2, {0, 1, 2, 3, 6, 7, 8, 9}},
    };
    Board b;
    MsgBoxResponder boxes;
    auto d = open(b);
    const QString white = QStringLiteral("background-color: #ffffff;");
    for (const Case &c : cases) {
        d->chkNbr_Etq->setChecked(false);
        d->lblNbrPicPDF[0]->setText(QString::number(c.across));
        d->lblNbrPicPDF[1]->setText(QString::number(c.down));
        d->chkNbr_Etq->setChecked(true);
        EXPECT_FALSE(d->fraSel_Etq->isHidden());
        for (int i = 0; i < 36; ++i)
            EXPECT_EQ(d->picEtq[size_t(i)]->styleSheet() != white, c.marked.contains(i)) << c.across << "x" << c.down << " box " << i;
    }
    d->chkNbr_Etq->setChecked(false);
    EXPECT_TRUE(d->fraSel_Etq->isHidden());
}
