// A class list whose cells hold line breaks and tabs (a text file or a workbook made elsewhere),
// exported from the PDF dialog as the program runs it: "Créer le visagerie PDF", then the choice
// window's "Créer le fichier". The board and the business cards are read back with pdftotext: no two
// words are glued; a line break breaks the label's line, a tab is a blank.
#include "BoardFixture.h"
#include "ExportFromDialog.h"

#include "outputs/pdf/export/PdfExport.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "PdfBoardFixture.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace ombrix;

namespace {

class LineBreaks : public ::testing::Test {
protected:
    void SetUp() override
    {
        setProgressWindow(&wait);
        out = b.dir.filePath(QStringLiteral("sortie"));
        ASSERT_TRUE(QDir().mkpath(out));
        test::setClassColumns(grid, 2);
        const QStringList rows[] = {
            {"Bernard", QStringLiteral("Zoé"), QStringLiteral("Atelier\r\n\r\n  Théâtre"), "Brest"},
            {"Martin", QStringLiteral("Léa"), "6e B\nSciences", "Rue des Lilas\tLyon"},
        };
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c)
                grid.setTextMatrix(r + 1, c, rows[r][c]);
        pdflayouts::installPdfExport([this] { return &grid; });
    }
    void TearDown() override
    {
        pdfdialog::setPdfExportRunner({});
        setProgressWindow(nullptr);
    }

    // "Créer le visagerie PDF" in layout `format`, then "Créer le fichier" of the choice window.
    bool create(int format)
    {
        pdfdialog::PdfBoardContext ctx = b.context();
        ctx.persons = &grid;
        return test::createFromDialog(ctx, format, out, QStringLiteral("Classe 6B"));
    }

    // The text of every PDF file of the output folder, blanks and line ends made one blank.
    QString flatText() const
    {
        QString all;
        for (const QString &f : QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name)) {
            const testsupport::Tool t = testsupport::run(QStringLiteral("pdftotext"), {QDir(out).filePath(f), QStringLiteral("-")});
            EXPECT_EQ(t.code, 0);
            all += t.out + u'\n';
        }
        return all.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    }

    fixture::Board b;
    MsgBoxResponder boxes;
    SilentProgressWindow wait;
    FlexGridModel grid;
    QString out;
};

} // namespace

TEST_F(LineBreaks, NoTwoWordsAreGluedOnTheBoardOrTheCards)
{
    for (const int format : {0, 2, 4, 5, 6}) {
        SCOPED_TRACE(format);
        QDir(out).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(out));
        ASSERT_TRUE(create(format));
        const QString text = flatText();
        ASSERT_FALSE(text.trimmed().isEmpty());
        for (const char *words : {"6e B Sciences", "Rue des Lilas Lyon", "Atelier Théâtre"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words << "\n" << text.toStdString();
    }
}
