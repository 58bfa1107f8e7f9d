// What may stand at the PDF's name in its folder, met from the PDF dialog as the program runs it
// ("Créer le visagerie PDF", then the choice window's "Créer le fichier"): a folder of that name is
// named in a French box and nothing is written (in every board layout, whether it was there at
// "Créer" or made while the choice window was open); a symbolic link of that name, whatever it
// leads to (a file, nothing, a chain of 41 links), is asked about as a file is, and "Oui" replaces
// the link itself, never what it names. The folders are read back entry by entry.
#include "BoardFixture.h"
#include "ExportFromDialog.h"

#include "outputs/pdf/export/PdfExport.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "EntryTree.h"
#include "PdfBoardFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

using namespace ombrix;

namespace {

const QString kOverwrite = QStringLiteral("Un fichier portant le même nom est déjà présent sur ce répertoire.\r\n"
                                          "Voulez-vous écraser le fichier existant ?");

bool makeLink(const QString &target, const QString &at)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
}

class TargetEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        setProgressWindow(&wait);
        out = b.dir.filePath(QStringLiteral("sortie"));
        elsewhere = b.dir.filePath(QStringLiteral("ailleurs"));
        ASSERT_TRUE(QDir().mkpath(out));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        test::setClassColumns(grid, 2);
        grid.setTextMatrix(1, 0, QStringLiteral("Bernard"));
        grid.setTextMatrix(1, 1, QStringLiteral("Zoé"));
        grid.setTextMatrix(2, 0, QStringLiteral("Martin"));
        grid.setTextMatrix(2, 1, QStringLiteral("Léa"));
        pdflayouts::installPdfExport([this] { return &grid; });
    }
    void TearDown() override
    {
        pdfdialog::setPdfExportRunner({});
        setProgressWindow(nullptr);
    }

    bool create(int format, const std::function<void(pdfdialog::frmChoicePDF *)> &inChoice = {})
    {
        pdfdialog::PdfBoardContext ctx = b.context();
        ctx.persons = &grid;
        return test::createFromDialog(ctx, format, out, QStringLiteral("Classe 6A"), inChoice);
    }
    QString pdf() const { return QDir(out).filePath(QStringLiteral("Classe 6A.pdf")); }
    // The output folder and the folder the links lead into, entry by entry.
    QMap<QString, QByteArray> folders() const
    {
        QMap<QString, QByteArray> all;
        for (const QString &root : {out, elsewhere}) {
            const QMap<QString, QByteArray> entries = ::testsupport::entriesUnder(root);
            for (auto it = entries.cbegin(); it != entries.cend(); ++it)
                all.insert(QFileInfo(root).fileName() + u'/' + it.key(), it.value());
        }
        return all;
    }

    // The boxes shown: the one that names the folder, and no other (no run-time error).
    void expectFolderNamed() const
    {
        ASSERT_EQ(boxes.boxes().size(), 1) << boxes.boxes().value(1).text.toStdString();
        const MsgBoxResponder::Box &box = boxes.boxes()[0];
        EXPECT_EQ(box.text, QStringLiteral("Le dossier ") + out
                                + QStringLiteral(" contient un dossier qui porte le nom du fichier PDF à créer : "
                                                 "Classe 6A.pdf\r\nLe fichier PDF n'est pas créé ; renommez ou "
                                                 "déplacez ce dossier, ou choisissez un autre nom de fichier."));
        EXPECT_EQ(box.style, vbExclamation);
        EXPECT_EQ(box.title, QStringLiteral("OMBRIX - Création PDF"));
    }

    fixture::Board b;
    MsgBoxResponder boxes;
    SilentProgressWindow wait;
    FlexGridModel grid;
    QString out, elsewhere;
};

} // namespace

// A folder of the PDF's name, with a file in it: at "Créer" (the choice window does not come), and
// made while the choice window was open (the job finds it). One French box names it; the folder and
// its file stay, and no file is written.
TEST_F(TargetEntry, AFolderOfThePdfsNameIsNamedInEveryLayoutAndNothingIsWritten)
{
    for (const int format : {0, 2, 4, 5}) {
        for (const bool atCreate : {true, false}) {
            SCOPED_TRACE(testing::Message() << "layout " << format << (atCreate ? ", at Créer" : ", in the choice window"));
            QDir(out).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(out));
            const auto makeFolder = [this] {
                ASSERT_TRUE(QDir().mkpath(pdf()));
                QFile kept(pdf() + QStringLiteral("/notes.txt"));
                ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
                kept.write("à garder\n");
            };
            if (atCreate)
                makeFolder();
            boxes.clear();
            const bool choiceShown = create(format, [&](pdfdialog::frmChoicePDF *) {
                if (!atCreate)
                    makeFolder();
            });
            EXPECT_EQ(choiceShown, !atCreate);
            expectFolderNamed();
            EXPECT_EQ(::testsupport::entriesUnder(out), (QMap<QString, QByteArray>{{"Classe 6A.pdf", "folder"},
                                                           {"Classe 6A.pdf/notes.txt", "file: à garder\n"}}));
        }
    }
}

// A symbolic link of the PDF's name is asked about whatever it leads to; "Non" leaves it, "Oui"
// puts the PDF in its place: the link itself is replaced, what it names (a file, nothing, the rest
// of the chain) stays as it was.
TEST_F(TargetEntry, ALinkOfThePdfsNameIsAskedAboutAndOuiReplacesTheLinkItself)
{
    struct Case {
        const char *what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a link to a file",
         [&] {
             const QString real = QDir(elsewhere).filePath(QStringLiteral("visagerie de l'an dernier.pdf"));
             QFile f(real);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("%PDF-1.4 l'an dernier");
             f.close();
             ASSERT_TRUE(makeLink(real, pdf()));
         }},
        {"a link that leads nowhere", [&] { ASSERT_TRUE(makeLink(QDir(elsewhere).filePath("absent.pdf"), pdf())); }},
        {"a chain of 41 links",
         [&] {
             QString at = pdf();
             for (int k = 1; k <= 40; ++k) {
                 const QString next = QDir(elsewhere).filePath(QStringLiteral("lien-%1.pdf").arg(k));
                 ASSERT_TRUE(makeLink(next, at));
                 at = next;
             }
             ASSERT_TRUE(makeLink(QDir(elsewhere).filePath("fin.pdf"), at));
         }},
    };
    // Each case on its own: one that stops ends only itself.
    for (const Case &c : cases) {
        for (const int answer : {vbNo, vbYes}) [&] {
            SCOPED_TRACE(testing::Message() << c.what << (answer == vbYes ? ", Oui" : ", Non"));
            QDir(out).removeRecursively();
            QDir(elsewhere).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(out));
            ASSERT_TRUE(QDir().mkpath(elsewhere));
            c.make();
            QMap<QString, QByteArray> expected = folders();
            boxes.clear();
            boxes.queue(answer);
            const bool choiceShown = create(0);
            ASSERT_GE(boxes.boxes().size(), 1);
            EXPECT_EQ(boxes.boxes()[0].text, kOverwrite);
            EXPECT_EQ(boxes.boxes()[0].openingAnswer(), vbNo);
            EXPECT_EQ(choiceShown, answer == vbYes);
            if (answer == vbYes) {
                const QFileInfo written(pdf());
                EXPECT_FALSE(written.isSymLink());
                EXPECT_TRUE(written.isFile());
                const ombrix::testsupport::Tool check = ombrix::testsupport::run(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf()});
                EXPECT_EQ(check.code, 0) << check.out.toStdString();
                QFile f(pdf());
                expected[QStringLiteral("sortie/Classe 6A.pdf")] =
                    "file: " + (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
            } else {
                EXPECT_EQ(boxes.boxes().size(), 1);
            }
            // Nothing else changed: the file a link named, the links after the first, nothing made
            // where a link led nowhere.
            EXPECT_EQ(folders(), expected);
        }();
    }
}
