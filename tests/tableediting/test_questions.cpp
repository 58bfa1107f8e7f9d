// Every Oui/Non (Oui/Non/Annuler, OK/Annuler) question of the program states, where it is asked, the
// button its box opens on: "Non" (or "Annuler") when "Oui" (or "OK") deletes, replaces, overwrites or
// sends, the first button otherwise. One table holds every question: its words, what "Oui" does and
// the button it opens on. Each question of the sources is found in it, stating that button at its
// call; the questions a user meets from the main window are asked there and answered by the
// responder, which sees the button each box opens on; the live box opens on that button, so that
// Enter at once changes nothing.
#include "LiveBoxes.h"
#include "WindowDriver.h"

#include "editing/forms/FrmColumnDialogs.h"
#include "editing/forms/FrmNameCol.h"
#include "editing/table/Recycle.h"
#include "mainwindow/grid/PersonGridView.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/boxes/InputBox.h"
#include "platform/boxes/ListChoice.h"
#include "platform/boxes/widgets/LiveHandlers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

using namespace ombrix;
using namespace ombrix::tabletest;

namespace {

// Declared ahead because a table row stores a function taking this fixture, while the fixture
// itself is defined after the row type.
class Questions;

// One row of the table. The file and the mark together must fit exactly one call of the sources;
// the words serve the failure messages and, for a row that can be asked, are compared with the
// start of the box's text.
struct Question {
    const char *file;  // under src/
    // Searched in the statement as it is written in the source, so a mark may be a piece of code,
    // such as a function name or closing brackets, as well as words of the question. Runs of
    // blanks and line ends in the statement are made one blank first.
    const char *mark;  // words of its call that tell it from the other questions of the file
    // An ellipsis stands for text left out or text that varies. For a row that can be asked, only
    // what comes before the first " ..." or " :" is compared.
    const char *words; // the question, as the user reads it
    const char *oui;   // what "Oui" (or "OK") does
    // An answer value such as vbNo or vbYes, not the position of the button.
    int opensOn;       // the answer of the button the box opens on
    // Asks the question from the main window (started on `troisEleves()`), when a test can.
    std::function<void(Questions &)> ask = {};
};

// The window driver with what the table's functions need. They get the fixture as a parameter,
// being plain functions and lambdas outside it.
class Questions : public WindowDriver {
public:
    PersonGridView *gridView() { return window->gridView(); }
    // The window is made the active one and its events are run, so that keyboard focus can be
    // given to its widgets.
    void show()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
};

// The column list without its last line, "Ville": Valider asks before the column's values go.
void removeVilleAndValidate(Questions &t)
{
    // The handler is registered before the command is triggered, because the dialog opens during
    // the trigger, and the handler has to work in it from there.
    t.whenShown<FrmNameCol>([](FrmNameCol *d) {
        // The column list is a text with one column a line: leaving Ville out of it is how its
        // deletion is asked for.
        d->txtListeCol()->setPlainText(u("Classe\nNiveau"));
        d->cmdOK()->click();
        // The dialog is closed after Valider whatever the question's answer was, so that the
        // command can return to the test.
        d->reject();
    });
    t.trigger("Mnu_Insert");
}

const std::vector<Question> &questions()
{
    // Built once and handed out by reference, so a row keeps the same index for every caller; the
    // source check below relies on this to count calls row by row.
    static const std::vector<Question> table = {
        {"editing/forms/FrmNameCol.cpp", "effectuer cette opération sur les colonnes",
         "Etes-vous sûr de vouloir effectuer cette opération sur les colonnes ?",
         "inserts, deletes and moves the columns: a line removed deletes that column's values", vbNo,
         removeVilleAndValidate},
        {"mainwindow/commands/PersonCommands.cpp", "Affectation référence photo",
         "Etes-vous sûr de vouloir affecter la photo Femme par défaut pour : ...",
         "replaces the person's photo path (empties it when the settings name no default photo)", vbNo,
         [](Questions &t) {
             // The row is given twice, as the selection and as Ligne_Souris, since no mouse event
             // takes place here to set the latter.
             t.select(t.rowOf(u("Martin")), 0);
             t.window->edit().Ligne_Souris = t.rowOf(u("Martin"));
             t.trigger("Mnu_PhotoDefaut(2)");
         }},
        {"mainwindow/grid/PersonGridController.cpp", "supprimer cette personne",
         "Etes-vous sûr de vouloir supprimer cette personne ?", "deletes the person", vbNo,
         [](Questions &t) {
             // This question replaces the board its caller started by one with a person whose
             // second column is empty, Seul, and is asked on that row.
             t.startWith({{"Martin", "Paul", "6A", "Lyon"}, {"Seul", "", "5B", "Nice"}});
             t.show();
             t.select(t.rowOf(u("Seul")), 0);
             // The Delete key is sent to the grid itself, which gets the focus first.
             t.gridView()->setFocus(Qt::OtherFocusReason);
             QTest::keyClick(t.gridView(), Qt::Key_Delete);
         }},
        {"editing/forms/FrmColumnDialogs.cpp", "OMBRIX - Confirmation suppression\"))",
         "Etes-vous sûr de vouloir supprimer les données de la 4ème colonne intitulée : Ville ?",
         "empties every value of the column", vbNo,
         [](Questions &t) {
             t.whenShown<FrmSupprCol>([](FrmSupprCol *d) {
                 // The second entry of the choice must be Ville: the question names the 4th
                 // column, which is grid column 3 counted from 0, after the two name columns and
                 // Classe.
                 d->cboSupprCol()->setCurrentIndex(1);
                 d->cmdOK()->click();
                 d->reject();
             });
             t.trigger("Mnu_SupprCol");
         }},
        {"editing/forms/FrmColumnDialogs.cpp", "fusionner ces colonnes", "Etes-vous sûr de vouloir fusionner ces colonnes ?",
         "writes the merged values over the target column and empties the others", vbNo,
         [](Questions &t) {
             t.whenShown<FrmFusionCol>([](FrmFusionCol *d) {
                 d->cboColFusion()->setCurrentIndex(1);
                 d->cmdOK()->click();
                 d->reject();
             });
             t.trigger("Mnu_Fusion");
         }},
        {"editing/table/Recycle.cpp", "vers la Corbeille", "Voulez-vous vraiment déplacer ce fichier vers la Corbeille ?",
         "moves the file to the trash", vbNo,
         [](Questions &t) {
             // The answer is queued before the call that asks. The file is a real one, in a
             // temporary folder that is removed when this function returns.
             t.boxes.queue(vbNo); // the file stays
             QTemporaryDir dir;
             const QString path = dir.filePath(QStringLiteral("photo.jpg"));
             QFile f(path);
             if (f.open(QIODevice::WriteOnly))
                 f.write("x");
             f.close();
             table::Corbeille(path);
         }},
        {"mainwindow/commands/BoardFileCommands.cpp", "Ses dernières modifications seront perdues",
         "... Voulez-vous néanmoins continuer ?", "opens another board, the open one's last changes lost", vbNo},
        {"mainwindow/commands/BoardFileCommands.cpp", "le remplacer par un nouveau visagerie vide",
         "Le fichier : Ombrix1.obz existe déjà ... Oui : le remplacer par un nouveau visagerie vide.",
         "replaces the existing board file by an empty board (Non: another name)", vbNo},
        // "Enregistrer sous" and the toolbar's save of a new board ask it through one call.
        {"mainwindow/commands/BoardFileCommands.cpp", "MsgBox(replaceQuestion(chosen)",
         "Le fichier : ... existe déjà ... Voulez-vous néanmoins l'enregistrer et écraser l'autre ?",
         "overwrites the other board file", vbNo},
        {"boardfiles/BoardQuestions.cpp", "if (file.readable)",
         "Le fichier du visagerie « ... » a été enregistré par un autre programme ... Voulez-vous enregistrer le "
         "visagerie par-dessus ce fichier ?",
         "writes this program's board over what another program saved in the file", vbNo},
        {"boardfiles/BoardQuestions.cpp", "a file that cannot be read",
         "Le fichier du visagerie « ... » a été remplacé par un autre programme, et ce qu'il contient maintenant ne "
         "peut pas être lu comme un visagerie ... Voulez-vous enregistrer le visagerie ?",
         "writes this program's board, the unreadable file kept aside under another name (Non: nothing written)", vbYes},
        {"boardfiles/BoardQuestions.cpp", "Visagerie déjà ouvert",
         "Le visagerie « ... » est déjà ouvert dans un autre programme ... Voulez-vous néanmoins l'ouvrir (le "
         "remplacer) ?",
         "opens, or writes another board over, a board another running program has open", vbNo},
        {"mainwindow/StartupSteps.cpp", "effectuer la recherche vous même",
         "... Souhaitez-vous effectuer la recherche vous même ?", "opens the file chooser", vbYes},
        {"mainwindow/MainWindowStartup.cpp", "enregistrer sous un autre nom",
         "... Voulez-vous l'enregistrer sous un autre nom ?", "opens the save chooser", vbYes},
        {"import/forms/ImportDialog.cpp", "Voulez-vous supprimer le fichier existant",
         "Un fichier portant le même nom existe déjà. Voulez-vous supprimer le fichier existant ?",
         "replaces the existing board file (Non: a free name)", vbNo},
        {"import/NewBoardOpening.cpp", "Voulez-vous écraser le fichier existant",
         "Un fichier porte déjà le même nom. Voulez-vous écraser le fichier existant ?", "overwrites the board file", vbNo},
        {"import/NewBoardOpening.cpp", "updateQuestion",
         "La mise à jour va modifier le visagerie : ... Personnes qui seront supprimées ... Voulez-vous effectuer cette "
         "mise à jour ?",
         "deletes the persons the sheet does not list and overwrites the columns it names", vbNo},
        {"outputs/pdf/dialog/forms/frmExportPDF_Handlers.cpp", "Voulez-vous écraser le fichier existant",
         "Un fichier portant le même nom est déjà présent sur ce répertoire. Voulez-vous écraser le fichier existant ?",
         "overwrites the PDF file", vbNo},
        {"outputs/pdf/dialog/forms/frmChoicePDF.cpp", "est actuellement ouvert",
         "Le fichier ... est actuellement ouvert. Veuillez le fermer afin de poursuivre la création PDF.",
         "looks again whether the file is free (writes nothing itself)", vbOK},
        {"outputs/pdf/layouts/TargetAndReader.cpp", "Veuillez fermer ce fichier",
         "Un visagerie nommé : ... est actuellement ouvert. Veuillez fermer ce fichier ...",
         "looks again whether the file is free (writes nothing itself)", vbOK},
        {"outputs/pdf/layouts/ExportJob.cpp", "diffuser par email", "Etes-vous sûr de vouloir diffuser par email le visagerie ?",
         "mails the PDF to the persons", vbNo},
        {"outputs/pdf/layouts/BusinessCards.cpp", "diffuser par email", "Etes-vous sûr de vouloir diffuser par email le visagerie ?",
         "mails the cards to the persons", vbNo},
        {"outputs/pdf/layouts/CardFiles.cpp", "Voulez-vous remplacer ces fichiers",
         "Le dossier ... contient déjà des fichiers qui portent le nom d'une carte de visite à créer ... Voulez-vous "
         "remplacer ces fichiers par les cartes de visite ?",
         "replaces files the program did not write with the cards", vbNo},
        // The PDF writer's helpers word these questions and give them back; these calls ask them.
        {"outputs/pdf/dialog/forms/frmExportPDF_Handlers.cpp", "return MsgBox(question",
         "Un de vos fichiers porte l'extension : ... Souhaitez-vous néanmoins continuer l'exportation ?",
         "goes on with the export", vbYes},
        {"outputs/pdf/layouts/PdfBoxes.cpp", "return MsgBox(text", "... Voulez-vous néanmoins continuer la création du visagerie ?",
         "goes on with the PDF", vbYes},
        {"outputs/pdf/furniture/PersonCardPdf.cpp", "warn(job, pdfLabelHeightQuestion()", "... Voulez-vous néanmoins continuer la création du visagerie ?",
         "goes on with the card", vbYes},
        {"outputs/toolkit/LabelFitting.cpp", "labelHeightWarning()", "... Voulez-vous néanmoins continuer ?",
         "goes on printing", vbYes},
        {"outputs/print/dialog/forms/PrinterEntries.cpp", "imprimer la totalité de la grille",
         "Souhaitez-vous vraiment imprimer la totalité de la grille ?", "sends the whole grid to the printer", vbNo},
        {"platform/boxes/widgets/FrmChooseDir.cpp", "MsgBox(question", "(the folder chooser's deletion question)",
         "deletes the folder", vbNo},
        {"photos/viewer/MissingPhotos.cpp", "poursuivre l'opération",
         "Les chemins d'accés aux photographies listés ci-dessous ne sont plus valides ... poursuivre l'opération ?",
         "goes on without those photos", vbYes},
        {"photos/search/PhotoSearch.cpp", "Voulez-vous remplacer le fichier",
         "Une référence de répertoire pour la photographie de ... existe déjà. Voulez-vous remplacer le fichier ...",
         "replaces the person's photo path", vbNo},
        {"photos/search/PhotoSearch.cpp", "utiliser toujours cette réponse",
         "Voulez-vous utiliser toujours cette réponse dans les cas identiques ?", "keeps the answer for the next cases",
         vbYes},
        {"photos/search/PhotoSearch.cpp", "nombre de personnes présents",
         "Le nombre de fichiers photographie est différent du nombre de personnes ... Voulez-vous néanmoins continuer ?",
         "gives the photos to the persons in file order, replacing their photo paths", vbNo},
        {"photos/capture/Acquisition.cpp", "endOfLoadQuestion",
         "Le chargement des photos sélectionnées est terminé. Voulez-vous retoucher les images chargées ?",
         "opens the retouch of the photos", vbYes},
        {"photos/capture/forms/FrmWebcam.cpp", "affecter maintenant aux personnes",
         "Souhaitez-vous affecter maintenant aux personnes de la grille les photos prises ?",
         "starts the photo search, which asks before it replaces a photo path", vbYes},
        {"photos/forms/FrmDrive.cpp", "trashQuestion", "(the photo dialog's trash question)",
         "moves the photo file to the trash", vbNo},
        {"photos/forms/FrmDriveRetouch.cpp", "Enregistrer photographie",
         "Attention ! ... pensez à changer le nom du fichier si vous ne voulez pas écraser le fichier précédent ...",
         "saves the photo, over a file of the same name", vbNo},
        {"photos/forms/FrmRedimPic.cpp", "confirmSameFoldersText",
         "... Si vous confirmez ce choix, les fichiers du répertoire Source seront écrasés. ...",
         "runs the batch, each processed photo replacing its source", vbNo},
        {"outputs/web/WebExport.cpp", "que les pages",
         "Le répertoire ... contient des fichiers qui n'ont pas été créés par OMBRIX et que les pages web "
         "remplaceraient : ... Voulez-vous remplacer ces fichiers ?",
         "writes the pages over the school's own files of those names", vbNo},
    };
    return table;
}

// Fixed when the test is built: the macro has to be a string literal. The files named in the table
// are relative to this folder.
QString sourceFolder() { return QStringLiteral(OMBRIX_SOURCE_DIR); }

// A call of the sources that asks a question: the statement holding a Oui/Non, Oui/Non/Annuler or
// OK/Annuler style.
struct Call {
    // Relative to the source folder, in the form the table uses, as the two are compared for
    // equality.
    QString file;
    // Counted from 1, and the line of the style word, which may be lower than the line the
    // statement starts on. It is only used in failure messages.
    int line;
    // The whole statement, with line ends and runs of blanks made one blank, so that a call's
    // layout over several lines does not matter to the marks.
    QString text;
};

// Reads the sources as text. Each style word found gives one entry, so a statement that names two
// styles is listed twice.
QList<Call> questionCalls()
{
    // The closing word boundary makes the longer name match whole: at vbYesNoCancel the short form
    // fails on the "C" that follows it, and the long form is then tried.
    static const QRegularExpression style(QStringLiteral("\\bvb(YesNo|YesNoCancel|OKCancel|RetryCancel)\\b"));
    QList<Call> calls;
    QDirIterator it(sourceFolder(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(sourceFolder()).relativeFilePath(path);
        // The box layer itself: its styles, its buttons.
        if (rel.startsWith(QLatin1String("platform/boxes/MsgBox")) || rel == QLatin1String("platform/boxes/widgets/LiveHandlers.cpp"))
            continue;
        QFile f(path);
        // A file that cannot be opened gives no calls; a question it holds then shows up in the
        // test as a row without its call.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString src = QString::fromUtf8(f.readAll());
        for (auto m = style.globalMatch(src); m.hasNext();) {
            const auto hit = m.next();
            // The statement around the style: from the end of the statement before to its own end.
            // A ";" inside a text of the box ("le programme se ferme ; ...") ends no statement: a
            // mark is taken only where an even number of quotes stands between it and the style.
            qsizetype start = hit.capturedStart();
            // Counts the quotes passed while walking back from the style. With MsgBox("a ; b",
            // vbYesNo) the closing quote makes it 1, so the ";" inside the text is passed over;
            // the opening quote makes it 2, and the next ";" before the call ends the walk.
            int quotes = 0;
            while (start > 0) {
                const QChar c = src[start - 1];
                // A quote behind a backslash belongs to the text and does not open or close it, so
                // it is not counted.
                if (c == u'"' && (start < 2 || src[start - 2] != u'\\'))
                    ++quotes;
                else if ((c == u';' || c == u'{' || c == u'}') && quotes % 2 == 0)
                    break;
                --start;
            }
            // The statement goes on past the style, so a title or other arguments written after it
            // can hold the mark too. Without a ";" it runs to the end of the file.
            qsizetype end = src.indexOf(u';', hit.capturedEnd());
            if (end < 0)
                end = src.size();
            // The line is the number of line ends before the style, plus one.
            calls.append({rel, int(src.left(hit.capturedStart()).count(u'\n')) + 1,
                          src.mid(start, end - start).simplified()});
        }
    }
    return calls;
}

// The answer of the button a call states it opens on.
int statedOpening(const QString &call)
{
    // Rebuilds the style number from the names written in the call.
    int style = 0;
    // The longer name is looked for first, because a call with vbYesNoCancel also contains the
    // text vbYesNo and would be taken for a box of two buttons.
    if (call.contains(QLatin1String("vbYesNoCancel")))
        style = vbYesNoCancel;
    else if (call.contains(QLatin1String("vbYesNo")))
        style = vbYesNo;
    else if (call.contains(QLatin1String("vbOKCancel")))
        style = vbOKCancel;
    else if (call.contains(QLatin1String("vbRetryCancel")))
        style = vbRetryCancel;
    // Neither vbDefaultButton1 nor a missing button adds anything here: both leave the box opening
    // on its first button.
    if (call.contains(QLatin1String("vbDefaultButton2")))
        style |= int(vbDefaultButton2);
    else if (call.contains(QLatin1String("vbDefaultButton3")))
        style |= int(vbDefaultButton3);
    // The box layer's own function turns the style into an answer, so the test keeps no second
    // copy of that rule. For instance, vbYesNo with vbDefaultButton2 gives vbNo.
    return msgBoxOpeningAnswer(style);
}

// Needed beside statedOpening, which gives the same answer for a call that names no button as for
// one that names the first. This check tells the two apart and requires the button to be written
// out.
bool statesItsOpening(const QString &call)
{
    static const QRegularExpression stated(QStringLiteral("\\bvbDefaultButton[123]\\b"));
    return stated.match(call).hasMatch();
}

} // namespace

// Every question of the sources is in the table, and states at its call the button of the table.
TEST(QuestionsTable, EveryQuestionStatesTheButtonItOpensOn)
{
    const QList<Call> calls = questionCalls();
    // Stops at once when nothing was found, as with a wrong source folder, instead of failing once
    // for every row of the table.
    ASSERT_FALSE(calls.isEmpty()) << "no question found under " << qPrintable(sourceFolder());
    // One counter for each row of the table, at the row's index.
    std::vector<int> found(questions().size(), 0);
    for (const Call &c : calls) {
        // A failure below then names the file, the line and the first 160 characters of the
        // statement.
        SCOPED_TRACE((c.file + u':' + QString::number(c.line) + u' ' + c.text.left(160)).toStdString());
        int row = -1;
        // The loop goes on after a fit, so that a mark too loose to tell two questions apart is
        // reported; a stop at the first fit would hide it.
        for (size_t i = 0; i < questions().size(); ++i)
            if (c.file == u(questions()[i].file) && c.text.contains(u(questions()[i].mark))) {
                EXPECT_EQ(row, -1) << "two rows of the table fit this call";
                row = int(i);
            }
        // A call without a row is reported and skipped, as -1 cannot index the counters. A
        // question added to the sources therefore fails here until the table has a row for it.
        if (row < 0) {
            ADD_FAILURE() << "a question that the table does not hold";
            continue;
        }
        ++found[size_t(row)];
        const Question &q = questions()[size_t(row)];
        EXPECT_TRUE(statesItsOpening(c.text)) << "the call does not state the button it opens on";
        EXPECT_EQ(statedOpening(c.text), q.opensOn) << q.words << " — Oui " << q.oui;
    }
    // The other direction: 0 means that the question went away or its words no longer hold the
    // mark, and 2 or more that several calls share one row.
    for (size_t i = 0; i < questions().size(); ++i)
        EXPECT_EQ(found[i], 1) << "no single call for: " << questions()[i].file << " " << questions()[i].words;
}

// The questions asked from the main window: the responder sees the button each box opens on.
TEST_F(Questions, TheQuestionsAskedFromTheMainWindowOpenOnTheirButton)
{
    int asked = 0;
    for (const Question &q : questions()) {
        if (!q.ask)
            continue;
        SCOPED_TRACE(q.words);
        // Each question gets a fixture of its own. SetUp and TearDown are called by hand around
        // every row, in addition to the pair the test framework runs around the whole test.
        SetUp();
        // The two headings name grid columns 2 and 3, after the name columns; the questions on
        // columns count on Ville being the last of them.
        startWith(troisEleves(), {u("Classe"), u("Ville")});
        q.ask(*this);
        QApplication::processEvents();
        // Keeps the fixed beginning of the words. "... par défaut pour : ..." is cut first at "
        // ..." and then at " :", which leaves the text up to "pour"; a question with neither mark
        // is compared in full.
        const QString start = u(q.words).section(u(" ..."), 0, 0).section(u(" :"), 0, 0);
        const MsgBoxResponder::Box *box = nullptr;
        // Double blanks and line ends in the box's text are made one blank before comparing, as
        // the table writes its questions on one line. The loop does not stop at a fit, so the last
        // box that fits is the one checked.
        for (const MsgBoxResponder::Box &b : boxes.boxes())
            if (QString(b.text).replace(u("  "), u(" ")).replace(u("\r\n"), u(" ")).startsWith(start))
                box = &b;
        // Ends the test here, as the next line reads the box; the message lists the boxes that did
        // come.
        ASSERT_NE(box, nullptr) << "not asked; boxes: " << boxTexts().join(u(" | ")).toStdString();
        EXPECT_EQ(box->openingAnswer(), q.opensOn) << "Oui " << q.oui;
        ++asked;
        TearDown();
    }
    // Six rows of the table carry a function that asks them. Without this count, a row that lost
    // its function would be skipped in silence.
    EXPECT_EQ(asked, 6);
}

// The live box opens on the button its call states, and Enter at once presses it: the column
// operation keeps the column's values, the default photo leaves the person's photo path alone.
TEST_F(Questions, EnterOnTheLiveBoxOfAQuestionThatDeletesOrReplacesChangesNothing)
{
    // What the user does, and what must still be true once Enter has answered the box.
    struct Case {
        // The complete text of the box, its line end included: it is compared for equality, unlike
        // the shortened words of the table.
        const char *question;
        std::function<void(Questions &)> ask;
        std::function<void(Questions &)> check;
    };
    // One question that would delete values and one that would replace a value. Both checks look
    // for the data the board was started with.
    const Case cases[] = {
        {"Etes-vous sûr de vouloir effectuer cette opération sur les colonnes ?", removeVilleAndValidate,
         [](Questions &t) {
             // The saved file and the grid are each looked at, on two different persons.
             EXPECT_EQ(cellOf(t.saved(), "Martin*Paul", 3), u("Lyon"));
             EXPECT_EQ(t.grid().TextMatrix(t.rowOf(u("Durand")), 3), u("Paris"));
         }},
        {"Etes-vous sûr de vouloir affecter la photo Femme par défaut pour :\nMARTIN Paul ?",
         [](Questions &t) {
             t.select(t.rowOf(u("Martin")), 0);
             t.window->edit().Ligne_Souris = t.rowOf(u("Martin"));
             t.trigger("Mnu_PhotoDefaut(2)");
         },
         [](Questions &t) { EXPECT_EQ(t.grid().TextMatrix(t.rowOf(u("Martin")), 4), u("/p/paul.jpg")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.question);
        SetUp();
        startWith(troisEleves(), {u("Classe"), u("Ville")});
        show();
        // Set up before the question is asked, since the poll below can only find a box that is a
        // real QMessageBox on the screen.
        const LiveBoxes live;
        // Filled by the poll and compared after the box has gone. The default button and the
        // focused one are noted separately, because Enter is sent to the widget that has the
        // focus.
        QString question, defaultCaption, focusedCaption;
        // The box is looked for every 10 ms while the windows run (it comes from a modal window).
        QTimer poll;
        poll.setInterval(10);
        bool came = false;
        // Runs inside the event loop of the open box, while the call that asks the question has
        // not returned yet; this is why the answer cannot simply be given on the lines after that
        // call.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QMessageBox *box = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                    box = b;
            if (!box)
                return;
            // Stopped before the events are run below, or a further tick could enter this function
            // again for the same box.
            poll.stop();
            came = true;
            // The box is made active and its events are run first, so that the focus has reached
            // its button when the captions are read.
            box->activateWindow();
            QApplication::processEvents();
            // Text and captions are read while the box is still open, before Enter closes it.
            question = box->text();
            defaultCaption = captionOf(box->defaultButton());
            focusedCaption = captionOf(qobject_cast<QAbstractButton *>(QApplication::focusWidget()));
            // The box itself takes the key when no widget has the focus, as a key cannot be sent
            // to a null widget.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget *>(box),
                            Qt::Key_Return);
            // If Enter did not close the box, it is closed here, so that the test goes on to its
            // comparisons instead of waiting in the box.
            if (box->isVisible())
                box->reject();
        });
        // Started before the question is asked, because the asking call does not return while the
        // box waits for its answer.
        poll.start();
        c.ask(*this);
        QApplication::processEvents();
        // Also ends the poll when no box came, in which case the timer is still running.
        poll.stop();
        // Tells a question that was never asked from one with the wrong words or button.
        EXPECT_TRUE(came) << "no question came";
        EXPECT_EQ(question, u(c.question));
        EXPECT_EQ(defaultCaption, u("Non"));
        EXPECT_EQ(focusedCaption, u("Non"));
        // The data is checked before TearDown, while the window and its board are still there.
        c.check(*this);
        TearDown();
    }
}
