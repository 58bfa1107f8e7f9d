// The export job: nothing to export, bad input, a stopped export, cancelling, and the job's page
// breaks against the page planner's count.
#include "AnswerProbe.h"
#include "PrivateMounts.h"
#include "DesktopFolders.h"
#include "Fixture.h"

#include "outputs/pdf/writer/ZeltPDF.h"
#include "outputs/pdf/furniture/BoardFurniture.h"
#include "outputs/pdf/layouts/PageFurniture.h"
#include "outputs/pdf/layouts/TargetAndReader.h"
#include "platform/files/IniFile.h"
#include "platform/desktop/VbError.h"
#include "outputs/toolkit/PrintText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

using namespace pltest;
using namespace ombrix;
using pdflayouts::PdfJobResult;

namespace {
class Job : public LayoutTest {};

const QString kNothing = QStringLiteral("Aucune donnée n'est exportable en fonction\r\nde vos filtres et conditions.");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST_F(Job, NothingExportableSaysSoAndKeepsTheOldFile)
{
    setPersons({{"Martin", "Anne", "", "", ""}});
    QFile old(pdfPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older board");
    old.close();
    for (int format = 0; format <= 7; ++format) {
        SCOPED_TRACE(format);
        settings.optFormat = format;
        boxes->clear();
        const auto r = exportBoard({});
        EXPECT_EQ(r.status, PdfJobResult::NothingToExport);
        ASSERT_EQ(boxes->boxes().size(), 1);
        EXPECT_EQ(boxes->boxes()[0].text, kNothing);
        EXPECT_EQ(boxes->boxes()[0].title, QStringLiteral("OMBRIX - création PDF"));
        EXPECT_EQ(readAll(pdfPath()), QByteArray("older board"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"classe.pdf"});
}

TEST_F(Job, BadInputGivesSoundFilesInEveryLayout)
{
    // A 2,000-character field, a photo path naming a folder, a damaged JPEG, a PNG photo, a name
    // of forbidden characters only.
    QDir(dir.path()).mkdir("photos.jpg");
    QFile bad(dir.filePath("bad.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(600, 'x'));
    bad.close();
    QImage png(20, 20, QImage::Format_RGB32);
    png.fill(Qt::red);
    png.save(dir.filePath("p.png"));
    const QString longText = QString(2000, u'w');
    setPersons({{"Long", "Texte", longText, QString(400, u'x') + " fin", photo(1)},
                {"Dossier", "Photo", "A", "B", dir.filePath("photos.jpg")},
                {"Abime", "Photo", "A", "B", dir.filePath("bad.jpg")},
                {"Png", "Photo", "A", "B", dir.filePath("p.png")},
                {"/\\:*?", "\"<>|", "A", "B", ""}});
    for (int format = 0; format <= 6; ++format) {
        SCOPED_TRACE(format);
        settings.optFormat = format;
        settings.vsbNbrPicPDF = {2, 2};
        const auto r = exportBoard(entries());
        ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
        ASSERT_FALSE(r.files.isEmpty());
        for (const QString &f : r.files) {
            QString report;
            EXPECT_TRUE(qpdfClean(f, &report)) << f.toStdString() << report.toStdString();
        }
        if (format < 6) {
            EXPECT_EQ(imageCount(pdfPath()), 1); // only the good JPEG
            const QString t = text(pdfPath());
            for (const char *name : {"Dossier", "Abime", "Png"})
                EXPECT_TRUE(t.contains(QLatin1String(name)) || t.contains(QString::fromLatin1(name).toUpper())) << name;
        } else {
            EXPECT_EQ(r.files.size(), 5);
            EXPECT_TRUE(r.files.contains(dir.filePath("carte.pdf")));
        }
    }
    // The damaged photo was left out quietly: no writer message per cell.
    for (const auto &b : boxes->boxes())
        EXPECT_FALSE(b.text.contains("JPEG")) << b.text.toStdString();
}

namespace {
// Furniture that fails while the index pages are written, after every person was placed.
class FailingFurniture : public pdffurniture::BoardFurniture {
public:
    void PDF_Index_Noms(pdflayouts::FurnitureContext &, int &, const QStringList &) override
    {
        throw VbError(61, QStringLiteral("Disque plein"));
    }
};
} // namespace

TEST_F(Job, AStoppedExportLeavesNoPartialFileAndSaysSo)
{
    setPersons({{"Martin", "Anne", "A", "B", photo(1)}, {"Roy", "Luc", "A", "B", photo(2)}});
    FailingFurniture failing;
    input.furniture = &failing;
    // A new file: nothing at the target path afterwards.
    auto r = exportBoard(entries());
    EXPECT_EQ(r.status, PdfJobResult::Failed);
    EXPECT_EQ(r.errorNumber, 61);
    EXPECT_FALSE(QFileInfo::exists(pdfPath()));
    EXPECT_EQ(QDir(dir.path()).entryList({"*.pdf"}, QDir::Files), QStringList());
    ASSERT_EQ(boxes->boxes().size(), 1);
    const auto box = boxes->boxes()[0];
    EXPECT_EQ(box.title, QStringLiteral("OMBRIX - Erreur d'exécution"));
    EXPECT_TRUE(box.text.startsWith(
        QStringLiteral("Erreur d'exécution n°61 dans la procédure PDF_Export_Modele_Portrait à la ligne 8\r\n"
                       "Message d'erreur : Disque plein")))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("n'a pas été créé")));
    // An older file of that name stays whole.
    QFile old(pdfPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older board");
    old.close();
    settings.optFormat = 4;
    r = exportBoard(entries());
    EXPECT_EQ(r.status, PdfJobResult::Failed);
    EXPECT_EQ(readAll(pdfPath()), QByteArray("older board"));
    EXPECT_TRUE(boxes->boxes().last().text.contains(QStringLiteral("PDF_Export_Modele2")));
    EXPECT_TRUE(boxes->boxes().last().text.contains(QStringLiteral("n'a pas été remplacé")));
}

TEST_F(Job, MissingTargetFolderIsReportedAsAFailure)
{
    setPersons({{"Martin", "Anne", "A", "B", ""}});
    settings.dibPDF = dir.filePath("absent/sub");
    for (int format : {0, 6}) {
        settings.optFormat = format;
        boxes->clear();
        const auto r = exportBoard(entries());
        EXPECT_EQ(r.status, PdfJobResult::Failed) << format;
        ASSERT_FALSE(boxes->boxes().isEmpty());
        EXPECT_EQ(boxes->boxes().last().title, QStringLiteral("OMBRIX - Erreur d'exécution"));
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("absent")));
}

TEST_F(Job, CancelFinishesADocumentWithThePersonsPlacedSoFar)
{
    QList<Person> people;
    for (int i = 0; i < 6; ++i)
        people.append({QStringLiteral("Nom%1").arg(i), "P", "S", "F", ""});
    setPersons(people);
    settings.vsbNbrPicPDF = {2, 2};
    for (int format : {0, 4, 5}) {
        SCOPED_TRACE(format);
        settings.optFormat = format;
        wait.cancelAtValue = 3; // "Annuler" pressed while the third person is placed
        const auto r = exportBoard(entries());
        ASSERT_EQ(r.status, PdfJobResult::Written);
        EXPECT_TRUE(r.cancelled);
        EXPECT_TRUE(qpdfClean(pdfPath()));
        const QString t = text(pdfPath());
        EXPECT_TRUE(t.contains("Nom2"));
        EXPECT_FALSE(t.contains("Nom3"));
    }
}

// "Annuler" clicked as the progress window comes up, before the first person is placed, is not
// lost while the job plans its pages: the document ends with the first person, the one under way.
TEST_F(Job, AnnulerBeforeTheFirstPersonIsSeen)
{
    QList<Person> people;
    for (int i = 0; i < 6; ++i)
        people.append({QStringLiteral("Nom%1").arg(i), "P", "S", "F", ""});
    setPersons(people);
    settings.vsbNbrPicPDF = {2, 2};
    settings.optFormat = 0;
    wait.cancelAtValue = 0; // the bar's start, set as the window opens
    const auto r = exportBoard(entries());
    wait.cancelAtValue = -1;
    Annulation_Demandee() = false;
    ASSERT_EQ(r.status, PdfJobResult::Written);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(qpdfClean(pdfPath()));
    const QString t = text(pdfPath());
    EXPECT_TRUE(t.contains("Nom0"));
    EXPECT_FALSE(t.contains("Nom1"));
}

// Business cards with "Ouvrir le fichier" ticked: a job run to its end opens its first card, and so
// does a job stopped by "Annuler" after some cards: the first card written whole, in the PDF reader
// (a reader of the test's, the desktop's entry the settings name, that records the file it is given), the cards written so far kept.
TEST_F(Job, CardsStoppedByAnnulerOpenTheFirstCardWrittenWhole)
{
    QList<Person> people;
    for (int i = 0; i < 6; ++i)
        people.append({QStringLiteral("Nom%1").arg(i), "P", "S", "F", ""});
    setPersons(people);
    settings.optFormat = 6;
    settings.chkShell = 1;
    // The reader the settings name, and the folder of the cards, as the PDF dialog stores them.
    const QString ini = dir.filePath(QStringLiteral("Config_Ombrix.ini"));
    const QString log = dir.filePath(QStringLiteral("lecteur.txt")), reader = dir.filePath(QStringLiteral("lecteur"));
    {
        QFile script(reader);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part' && /bin/mv '%1.part' '%1'\n").arg(log).toUtf8());
    }
    QFile::setPermissions(reader, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The desktop's entry of that reader, whose id the settings remember.
    ombrix::test::DesktopFolders desktop;
    desktop.entry("home/applications", "lecteur-test.desktop", QStringLiteral("\"%1\" %f").arg(reader));
    EcrireINI(ini, QStringLiteral("File"), QStringLiteral("Path Adobe Reader"), QStringLiteral("lecteur-test.desktop"));
    EcrireINI(ini, QStringLiteral("File"), QStringLiteral("Path PDF Files"), dir.path() + u'/');
    QStringList opened;
    input.openInReader = [&opened, ini](const QString &name) {
        opened << name;
        QString n = name;
        Search_Dir_AdobeReader(n, ini);
    };
    for (const int cancelAt : {-1, 3}) {
        SCOPED_TRACE(cancelAt);
        opened.clear();
        QFile::remove(log);
        wait.cancelAtValue = cancelAt; // "Annuler" pressed while the third card is written
        const auto r = exportBoard(entries());
        wait.cancelAtValue = -1;
        Annulation_Demandee() = false;
        ASSERT_EQ(r.status, PdfJobResult::Written);
        EXPECT_EQ(r.cancelled, cancelAt >= 0);
        EXPECT_EQ(r.files.size(), cancelAt >= 0 ? 3 : 6);
        EXPECT_EQ(opened, QStringList{QStringLiteral("Nom0 P")});
        for (int i = 0; i < 100 && !QFile::exists(log); ++i)
            QThread::msleep(50);
        const QString first = dir.filePath(QStringLiteral("Nom0 P.pdf"));
        EXPECT_EQ(readAll(log), (first + u'\n').toUtf8());
        EXPECT_TRUE(readAll(first).endsWith("%%EOF\r\n")); // the card opened is whole
    }
}

// The copy of the photos into the file lets the window answer, photo by photo, and "Annuler" pressed
// then stops the file: nothing is left at the target (an older file stays whole) and a box says that
// the file was not written. "Annuler" pressed while the persons are placed is seen there and does
// not stop the copy.
TEST_F(Job, AnnulerWhileThePhotosAreWrittenLeavesNoFile)
{
    // A progress window whose "Annuler" is pressed when it shows a given text.
    struct PressingWindow : SilentProgressWindow {
        QString pressAt;
        QStringList texts;
        void setInfo(const QString &text) override
        {
            SilentProgressWindow::setInfo(text);
            texts << text;
            if (!pressAt.isEmpty() && text.startsWith(pressAt))
                Annulation_Demandee() = true;
        }
    };
    QList<Person> people;
    for (int i = 0; i < 4; ++i)
        people.append({QStringLiteral("Nom%1").arg(i), "P", "S", "F", photo(i)});
    setPersons(people);
    settings.vsbNbrPicPDF = {2, 2};
    QFile old(pdfPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older board");
    old.close();
    for (int format : {0, 2, 4, 5}) {
        SCOPED_TRACE(format);
        settings.optFormat = format;
        PressingWindow w;
        setProgressWindow(&w);
        w.pressAt = QStringLiteral("Ecriture des photos dans le fichier PDF ...2/4");
        boxes->clear();
        const auto r = exportBoard(entries());
        setProgressWindow(&wait);
        EXPECT_EQ(r.status, PdfJobResult::Abandoned);
        EXPECT_TRUE(r.cancelled);
        ASSERT_EQ(boxes->boxes().size(), 1);
        EXPECT_EQ(boxes->boxes()[0].text, QStringLiteral("La création du fichier PDF a été annulée : le fichier "
                                                          "classe.pdf n'a pas été écrit."));
        EXPECT_EQ(boxes->boxes()[0].style, vbInformation);
        EXPECT_EQ(boxes->boxes()[0].title, QStringLiteral("OMBRIX - Création PDF"));
        EXPECT_EQ(readAll(pdfPath()), QByteArray("older board"));
        // No work file is left beside it.
        EXPECT_EQ(QDir(dir.path()).entryList({"*.pdf*"}, QDir::Files | QDir::Hidden), QStringList{"classe.pdf"});
        EXPECT_TRUE(w.texts.contains(QStringLiteral("Ecriture des photos dans le fichier PDF ...0/4")));
        EXPECT_FALSE(w.texts.contains(QStringLiteral("Ecriture des photos dans le fichier PDF ...3/4")));
        EXPECT_FALSE(w.visible);
    }
    // Pressed during the persons: the document ends with the persons placed so far, their photos
    // copied whole.
    settings.optFormat = 0;
    PressingWindow w;
    setProgressWindow(&w);
    w.pressAt = QStringLiteral("Elaboration du fichier PDF ...2/4");
    const auto r = exportBoard(entries());
    setProgressWindow(&wait);
    ASSERT_EQ(r.status, PdfJobResult::Written);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(qpdfClean(pdfPath()));
    EXPECT_EQ(imageCount(pdfPath()), 2);
    EXPECT_TRUE(w.texts.contains(QStringLiteral("Ecriture des photos dans le fichier PDF ...2/2")));
    Annulation_Demandee() = false;
}

// The window's events run between the writer's units (the cells, then a megabyte of a photo at a
// time), never in the middle of a write: "Annuler" pressed at any of them, between two megabytes of
// one photo too, gives the file up cleanly (the older file whole, no work file). The file system's
// final commit runs on a worker while the end waits for it, the window answering.
TEST_F(Job, TheWindowsEventsRunBetweenTheWritersUnitsNeverInThem)
{
    // The window's turns counted while the photos are copied, "Annuler" pressed at one of them.
    struct CountingWindow : SilentProgressWindow {
        int whileCopying = 0;
        int pressAt = -1; // "Annuler" at this turn of the copy of the photos
        ::testsupport::ScopedTurn turns{[this] {
            QCoreApplication::processEvents();
            if (info.startsWith(QStringLiteral("Ecriture des photos")) && whileCopying++ == pressAt)
                Annulation_Demandee() = true;
        }};
    };
    ::testsupport::AnswerProbe probe;
    // Three photos of 2.6 MB (long comment segments after the start marker).
    QList<Person> people;
    qint64 bytes = 0;
    for (int i = 0; i < 3; ++i) {
        QByteArray jpeg = readAll(photo(i));
        QByteArray large = jpeg.left(2);
        for (int k = 0; k < 40; ++k)
            large.append("\xFF\xFE\xFF\xFF", 4).append(QByteArray(65533, char('a' + k % 26)));
        large.append(jpeg.mid(2));
        const QString path = dir.filePath(QStringLiteral("grande%1.jpg").arg(i));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(large);
        bytes += large.size();
        people.append({QStringLiteral("Nom%1").arg(i), "P", "S", "F", path});
    }
    setPersons(people);
    CountingWindow w;
    setProgressWindow(&w);
    const auto r = exportBoard(entries());
    setProgressWindow(&wait);
    ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
    EXPECT_GE(w.whileCopying, int(bytes >> 20)); // at least once a megabyte of photo
    EXPECT_EQ(probe.held(), 1); // the final flush, released by the window's answers
    EXPECT_EQ(probe.answered(), 1);
    EXPECT_EQ(imageCount(pdfPath()), 3);
    EXPECT_TRUE(qpdfClean(pdfPath()));

    // "Annuler" at the second event of the copy: between the first two megabytes of the first photo.
    const QByteArray written = readAll(pdfPath());
    CountingWindow pressing;
    pressing.pressAt = 1;
    setProgressWindow(&pressing);
    const auto given = exportBoard(entries());
    setProgressWindow(&wait);
    Annulation_Demandee() = false;
    EXPECT_EQ(given.status, PdfJobResult::Abandoned);
    EXPECT_TRUE(given.cancelled);
    EXPECT_EQ(pressing.info, QStringLiteral("Ecriture des photos dans le fichier PDF ...0/3"));
    EXPECT_EQ(readAll(pdfPath()), written);
    EXPECT_EQ(QDir(dir.path()).entryList({"*.pdf*"}, QDir::Files | QDir::Hidden), QStringList{"classe.pdf"});
}

TEST_F(Job, MultiValuedFieldsShowTheEntrysValue)
{
    const QString sep(print::kSepCell);
    setPersons({{"Martin", "Anne", "Compta" + sep + "Ventes", "Cheffe", ""}});
    settings.optFormat = 4;
    QStringList list = entries();
    list << list[0];
    list[1].replace(list[1].lastIndexOf(print::kSepEntry) - 1, 1, "1"); // the value index, before the row
    const auto r = exportBoard(list);
    ASSERT_EQ(r.status, PdfJobResult::Written);
    // Two rows of the same person: the first shows the first value, the second the second; the
    // single-valued field shows on both.
    const QList<QRectF> names = wordBoxes(pdfPath(), "Martin");
    const QList<QRectF> compta = wordBoxes(pdfPath(), "Compta"), ventes = wordBoxes(pdfPath(), "Ventes");
    const QList<QRectF> cheffe = wordBoxes(pdfPath(), "Cheffe");
    ASSERT_EQ(names.size(), 2);
    ASSERT_EQ(compta.size(), 1);
    ASSERT_EQ(ventes.size(), 1);
    ASSERT_EQ(cheffe.size(), 2);
    auto rowOf = [&](const QRectF &r) { return r.top() < names[1].top() - 2 ? 0 : 1; };
    EXPECT_EQ(rowOf(compta[0]), 0);
    EXPECT_EQ(rowOf(ventes[0]), 1);
    EXPECT_NE(rowOf(cheffe[0]), rowOf(cheffe[1]));
}

TEST_F(Job, PageChoiceLeavesPagesOutButKeepsTheirNumbers)
{
    QList<Person> people;
    for (int i = 0; i < 5; ++i)
        people.append({QStringLiteral("Nom%1").arg(i), "P", "S", "F", ""});
    setPersons(people);
    settings.optFormat = 0;
    settings.vsbNbrPicPDF = {1, 1};
    settings.chkOption[0] = 1; // cover page: the persons start on page 2
    settings.txtTitrePageGarde = QStringLiteral("Couverture");
    settings.optPages = 1;
    settings.txtPages = QStringLiteral("3; 5-6");
    settings.chkCartouche = {1, 1, 0};
    const auto r = exportBoard(entries());
    ASSERT_EQ(r.status, PdfJobResult::Written);
    EXPECT_EQ(r.lastPage, 6);
    EXPECT_EQ(pages(pdfPath()), 3);
    EXPECT_TRUE(text(pdfPath(), 1).contains("Nom1"));
    EXPECT_TRUE(text(pdfPath(), 1).contains("Page 3/6"));
    EXPECT_TRUE(text(pdfPath(), 3).contains("Nom4"));
    EXPECT_FALSE(text(pdfPath()).contains("Couverture"));
}

// The job's page breaks and the planner's are one rule: over random lists and settings, the last
// page the job numbers is the planner's total.
TEST_F(Job, LastPageEqualsThePlannersCount)
{
    QRandomGenerator rng(20261212);
    const QStringList services = {"Compta", "compta", "Ventes", "RH", ""};
    const QStringList fonctions = {"Chef", "Agent", "chef", ""};
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const int count = 1 + int(rng.bounded(25));
        QList<Person> people;
        for (int i = 0; i < count; ++i)
            people.append({QStringLiteral("N%1").arg(i), "P", services[int(rng.bounded(services.size()))],
                           fonctions[int(rng.bounded(fonctions.size()))], ""});
        setPersons(people);
        settings.optFormat = int(rng.bounded(6));
        settings.vsbNbrPicPDF = {1 + int(rng.bounded(4)), 1 + int(rng.bounded(4))};
        settings.cboTri = {int(rng.bounded(5)), int(rng.bounded(5)), 0, 0};
        settings.chkTri = {int(rng.bounded(2)), int(rng.bounded(2)), 0, 0};
        settings.chkTitre = {int(rng.bounded(2)), int(rng.bounded(2))};
        settings.chkOption[0] = int(rng.bounded(2));
        settings.txtCommentaires = rng.bounded(2) ? QStringLiteral("Notes") : QString();
        settings.optComPos = int(rng.bounded(3));
        settings.optPages = int(rng.bounded(2));
        settings.txtPages = QStringLiteral("2; 4-5");
        // Entries grouped by the level values, as the sort gives them.
        QStringList list;
        for (int r = 1; r < grid.Rows(); ++r) {
            auto level = [&](int p) {
                return p == 1 ? grid.TextMatrix(r, 0) : p == 2 ? grid.TextMatrix(r, 1) : p >= 3 ? grid.TextMatrix(r, p - 1) : QString();
            };
            list << level(settings.cboTri[0]) + print::kSepSort + level(settings.cboTri[1]) + print::kSepSort
                        + print::kSepSort + print::kSepEntry + grid.TextMatrix(r, 0) + print::kSepNameFirst
                        + grid.TextMatrix(r, 1) + print::kSepEntry + "0";
        }
        std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
            return a.section(print::kSepEntry, 0, 0).toLower() < b.section(print::kSepEntry, 0, 0).toLower();
        });
        const auto r = exportBoard(list);
        ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
        EXPECT_GT(r.plannedPages, 0);
        EXPECT_EQ(r.lastPage, r.plannedPages);
    }
}

TEST_F(Job, EmailHandOffSendsTheBoardOrEachCardToItsPerson)
{
    setPersons({{"Martin", "Anne", "A", "B", ""}, {"Roy", "Luc", "A", "B", ""}});
    settings.chkSendEmail = 1;
    QList<QPair<int, QStringList>> sent;
    input.sendMail = [&](int row, const QStringList &files, bool &, mail::MailTally &tally) {
        sent.append({row, files});
        ++tally.accepted;
    };
    struct Case {
        int format;
        QStringList files;
    };
    for (const Case &c : {Case{0, {pdfPath(), pdfPath()}},
                          Case{6, {dir.filePath("Martin Anne.pdf"), dir.filePath("Roy Luc.pdf")}}}) {
        SCOPED_TRACE(c.format);
        settings.optFormat = c.format;
        sent.clear();
        boxes->clear();
        boxes->queue(vbYes);
        const auto r = exportBoard(entries());
        ASSERT_EQ(r.status, PdfJobResult::Written);
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent[0].first, 1);
        EXPECT_EQ(sent[1].first, 2);
        EXPECT_EQ(sent[0].second, QStringList{c.files[0]});
        EXPECT_EQ(sent[1].second, QStringList{c.files[1]});
        ASSERT_EQ(boxes->boxes().size(), 2);
        EXPECT_EQ(boxes->boxes()[0].text, QStringLiteral("Etes-vous sûr de vouloir diffuser par email le visagerie ?"));
        EXPECT_EQ(boxes->boxes()[1].text, QStringLiteral("Fin de l'envoi du visagerie par email\r\n"
                                                         "2 messages acceptés par le serveur.\r\n"
                                                         "Aucun message en échec."));
        // Answered No: nothing is sent and nothing more is said.
        sent.clear();
        boxes->clear();
        boxes->queue(vbNo);
        exportBoard(entries());
        EXPECT_TRUE(sent.isEmpty());
        EXPECT_EQ(boxes->boxes().size(), 1);
    }
}

TEST_F(Job, MarginsWiderThanThePageStillEndWithASoundFile)
{
    setPersons({{"Martin", "Anne", "Compta", "Cheffe de service", photo(1)}, {"Roy", "Luc", "A", "B", photo(2)}});
    settings.vsbMarge = {120, 120, 120, 120, 100, 100};
    settings.vsbNbrPicPDF = {12, 12};
    for (int format = 0; format <= 6; ++format) {
        SCOPED_TRACE(format);
        settings.optFormat = format;
        const auto r = exportBoard(entries());
        ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
        for (const QString &f : r.files)
            EXPECT_TRUE(qpdfClean(f)) << f.toStdString();
    }
}

// Letters beyond the code page print as their base letters, or as "?" when they have none; every
// person whose texts were not printed as typed is named, in a text the job gives back for its window
// to show: the job itself shows no box.
TEST_F(Job, NamesBeyondTheCodePageKeepTheirBaseLettersAndEveryChangeIsNamedOnce)
{
    setPersons({{QString::fromUtf8("Dvořák"), QString::fromUtf8("Łukasz"), QString::fromUtf8("Erdoğan"), "B", ""},
                {QString::fromUtf8("Ștefan"), QString::fromUtf8("Đorđe"), "A", "B", ""},
                {QString::fromUtf8("محمد"), QString::fromUtf8("李"), "A", "B", ""},
                {"Martin", "Anne", "A", QString::fromUtf8("🙂"), ""},
                {QString::fromUtf8("Lefèvre"), QString::fromUtf8("Noël"), "A", "B", ""}});
    for (const int format : {0, 6}) {
        SCOPED_TRACE(format);
        settings.optFormat = format;
        boxes->clear();
        const auto r = exportBoard(entries());
        ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
        QString all;
        for (const QString &f : r.files) {
            EXPECT_TRUE(qpdfClean(f)) << f.toStdString();
            all += text(f);
        }
        for (const char *word : {"Dvorák", "Lukasz", "Erdogan", "Stefan", "Dorde", "Lefèvre", "Noël"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(word), Qt::CaseInsensitive)) << word << "\n" << all.toStdString();
        // Every person but the last, whose letters the code page holds, once each.
        const QString listed = r.unshowablePersons.join(u'|');
        EXPECT_EQ(r.unshowablePersons.size(), 4) << listed.toStdString();
        for (const char *part : {"Łukasz", "Đorđe", "محمد", "Martin"})
            EXPECT_TRUE(listed.contains(QString::fromUtf8(part), Qt::CaseInsensitive)) << part << "\n" << listed.toStdString();
        EXPECT_FALSE(listed.contains(QStringLiteral("Noël"))) << listed.toStdString();
        EXPECT_TRUE(boxes->boxes().isEmpty()) << boxes->boxes().value(0).text.toStdString();
        const QString &box = r.endReport;
        EXPECT_TRUE(box.startsWith(QStringLiteral("Le fichier PDF a été créé"))) << box.toStdString();
        for (const QString &name : r.unshowablePersons)
            EXPECT_TRUE(box.contains(QStringLiteral("\r\n - ") + name)) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("Noël"))) << box.toStdString();
    }
}

// A full disk and a read-only medium: the box names the file and the cause, the old file stays
// whole, and no success follows (no reader opened, no mailing).
TEST_F(Job, AFullOrReadOnlyDiskNamesTheFileAndTheCause)
{
    setPersons({{"Martin", "Anne", "A", "B", photo(1)}, {"Roy", "Luc", "A", "B", photo(2)}});
    const QString full = dir.filePath("plein");
    const QString frozen = dir.filePath("fige");
    ASSERT_TRUE(QDir().mkpath(full));
    ASSERT_TRUE(QDir().mkpath(frozen));
    QFile old(frozen + "/classe.pdf");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older board");
    old.close();
    PrivateMounts mounts;
    if (!mounts.active())
        GTEST_SKIP() << mounts.why().toStdString();
    ASSERT_TRUE(mounts.mountSmallTmpfs(full, 8 * 1024)) << mounts.why().toStdString();
    ASSERT_TRUE(mounts.makeReadOnly(frozen)) << mounts.why().toStdString();
    {
        QFile filler(full + "/remplissage");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write(QByteArray(512, 'x')) > 0) {
        }
    }
    int opened = 0;
    input.openInReader = [&opened](const QString &) { ++opened; };
    settings.chkShell = 1;
    struct Case {
        QString folder;
        int number;
        const char *cause;
    };
    for (const Case &c : {Case{full, 61, "Disque plein."}, Case{frozen, 70, "Support en lecture seule."}}) {
        SCOPED_TRACE(c.cause);
        settings.dibPDF = c.folder;
        for (const int format : {0, 6}) {
            SCOPED_TRACE(format);
            settings.optFormat = format;
            boxes->clear();
            const auto r = exportBoard(entries());
            EXPECT_EQ(r.status, PdfJobResult::Failed);
            EXPECT_EQ(r.errorNumber, c.number);
            ASSERT_EQ(boxes->boxes().size(), 1);
            const QString text = boxes->boxes()[0].text;
            const QString file = c.folder + (format == 6 ? "/Martin Anne.pdf" : "/classe.pdf");
            EXPECT_TRUE(text.contains(QStringLiteral("Message d'erreur : Le fichier ") + file
                                      + QStringLiteral(" n'a pas pu être écrit : ") + QString::fromUtf8(c.cause)))
                << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("entrée/sortie"))) << text.toStdString();
        }
    }
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(readAll(frozen + "/classe.pdf"), QByteArray("older board"));
    EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden), QStringList{"remplissage"});
}

// The same visagerie with its accents composed ("é") and as combining marks ("e" + U+0301, as a
// paste or an import from another system may give them): the same page text, every letter whole.
TEST_F(Job, DecomposedAccentsPrintAsTheirComposedLetters)
{
    const QList<Person> composed = {{QString::fromUtf8("Lefèvre"), QString::fromUtf8("Noël"), QString::fromUtf8("Équipe"),
                                     QString::fromUtf8("Maître"), ""},
                                    {QString::fromUtf8("Petit"), QString::fromUtf8("Zoé"), "A", QString::fromUtf8("Élève"), ""},
                                    {QString::fromUtf8("Garçon"), QString::fromUtf8("René"), "A", "B", ""}};
    QList<Person> decomposed;
    for (Person p : composed) {
        for (QString *s : {&p.nom, &p.prenom, &p.service, &p.fonction})
            *s = s->normalized(QString::NormalizationForm_D);
        decomposed << p;
    }
    ASSERT_NE(decomposed[1].prenom, composed[1].prenom);
    QString texts[2];
    for (int i = 0; i < 2; ++i) {
        setPersons(i == 0 ? composed : decomposed);
        boxes->clear();
        const auto r = exportBoard(entries());
        ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
        ASSERT_EQ(r.files.size(), 1);
        EXPECT_TRUE(qpdfClean(r.files.first()));
        EXPECT_TRUE(r.unshowablePersons.isEmpty()) << r.unshowablePersons.join(u'|').toStdString();
        texts[i] = text(r.files.first());
    }
    EXPECT_EQ(texts[1], texts[0]);
    for (const char *word : {"Lefèvre", "Noël", "Zoé", "René", "Garçon", "Élève"})
        EXPECT_TRUE(texts[1].contains(QString::fromUtf8(word), Qt::CaseInsensitive)) << word << "\n" << texts[1].toStdString();
    EXPECT_FALSE(texts[1].contains(u'?')) << texts[1].toStdString();
}
