// Speed of the print dialog: first opening on a large board that lacks every created element, and
// one preview refresh. Targets: opening under 2 s, a refresh under 20 ms.
#include "BenchBoardFile.h"
#include "BenchMain.h"
#include "core/board/BoardDocument.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "outputs/toolkit/RecordingCanvas.h"
#include "outputs/print/dialog/forms/frmPrint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>

using namespace ombrix;

namespace {
// Each removal takes the element's whole subtree, so a nested element of the same tag goes with
// its parent and is not met again. A tag the document lacks ends the loop at once.
void removeAll(QDomDocument &doc, const QString &tag)
{
    // The first match is looked up afresh after each removal; stepping an index through a
    // shrinking list would skip elements.
    for (QDomElement e = doc.elementsByTagName(tag).item(0).toElement(); !e.isNull();
         e = doc.elementsByTagName(tag).item(0).toElement())
        e.parentNode().removeChild(e);
}
} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when QApplication is built, so this call must stay ahead of it.
    bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    const int persons = argc > 1 ? std::atoi(argv[1]) : 2000;
    // A new board with the built-in values (not an empty template of the settings file).
    bench::BuiltInBoard board;
    // The document belongs to `board`, and the context and both dialogs work on it by pointer, so
    // `board` has to outlive them.
    QDomDocument &doc = board.doc;
    QDomElement root = doc.documentElement();
    FlexGridModel grid;
    grid.setRows(persons + 1);
    grid.setCols(9);
    for (int i = 0; i < persons; ++i) {
        QDomElement p = doc.createElement(QStringLiteral("UTILISATEUR"));
        const QString nom = QStringLiteral("Nom%1").arg(i), prenom = QStringLiteral("Prénom%1").arg(i);
        p.setAttribute(QStringLiteral("NOM_COMPLET"), nom + QLatin1Char('*') + prenom);
        const QStringList cells = {nom, prenom, QStringLiteral("Classe %1").arg(i % 30), QStringLiteral("Lyon"),
                                   QString(), QStringLiteral("a%1@exemple.fr").arg(i), QStringLiteral("0102030405")};
        for (int c = 0; c < cells.size(); ++c) {
            appendElement(p, QStringLiteral("Col%1").arg(c), cells.at(c));
            // Grid column 5 stays empty, so the two numberings part there: the email, index 5, is
            // Col5 in the document but grid column 6, and the telephone, index 6, lands in column
            // 7.
            grid.setTextMatrix(i + 1, c < 5 ? c : c + 1, cells.at(c));
        }
        root.appendChild(p);
    }
    // Everything the opening creates when it is missing.
    for (const char *tag : {"PRINTTitre_PageGarde", "PRINTBadgeTauxPhoto", "PRINTBadgeEntete_AAfficher", "PRINTBadgeEntete",
                            "PRINTPicTitle", "PRINTWidthTitle", "PRINTConditions_Equation", "PRINTOption", "IMAGES",
                            "PRINTCommentaires"})
        removeAll(doc, QString::fromLatin1(tag));
    print::RecordingCanvas printer(200, 287);
    printdialog::PrintBoardContext ctx;
    bench::fillBoardContext(ctx, doc, board.boardPath, board.in, &grid);
    ctx.printer.canvas = &printer;
    ctx.printer.paperCode = [] { return 9; };
    // Puts the stripped document on disk before the clock starts, so this write is not counted in
    // the opening time. It needs the save function set by fillBoardContext.
    ctx.save(nullptr);

    QElapsedTimer t;
    t.start();
    printdialog::frmPrint dialog(ctx);
    const double openMs = t.nsecsElapsed() / 1e6;
    std::printf("first opening, %d persons, %d saves: %.1f ms (target 2000 ms)%s\n", persons,
                dialog.loadResult().saves, openMs, dialog.loaded() ? "" : " LOAD FAILED");

    // A logo and a title picture, 15 x 15 cells.
    const QString logo = board.dir.filePath(QStringLiteral("logo.png"));
    const QString title = board.dir.filePath(QStringLiteral("titre.jpg"));
    QImage(400, 100, QImage::Format_RGB32).save(logo);
    QImage(1200, 150, QImage::Format_RGB32).save(title);
    doc.elementsByTagName(QStringLiteral("PRINTLogo")).item(0).toElement().setAttribute(QStringLiteral("PRINTLogo_Path"), logo);
    // This tag was stripped above and is among those the first opening creates again, so the
    // writes come after that opening.
    writeXml(doc, QStringLiteral("PRINTPicTitle"), title);
    writeXml(doc, QStringLiteral("PRINTPics_X"), QStringLiteral("15"));
    writeXml(doc, QStringLiteral("PRINTPics_Y"), QStringLiteral("15"));
    // A second dialog is built because the first one was opened before the pictures and the 15 x
    // 15 layout were set.
    printdialog::frmPrint full(ctx);
    const int rounds = 200;
    // Restarted after the second dialog is built, so its opening stays out of the refresh time.
    // The result is a mean: 1000 ms over 200 rounds gives 5 ms.
    t.restart();
    for (int i = 0; i < rounds; ++i)
        full.txtAdresse->insertPlainText(QStringLiteral("a")); // each keystroke redraws the preview
    const double refreshMs = t.nsecsElapsed() / 1e6 / rounds;
    std::printf("preview refresh, %dx%d cells, logo and title picture%s: %.2f ms (target 20 ms)\n",
                full.state().Nbr_Cases[0], full.state().Nbr_Cases[1],
                full.lastPreview().picture.isNull() ? " (NO PICTURE DRAWN)" : "", refreshMs);
    return bench::benchExit(dialog.loaded() && !full.lastPreview().picture.isNull(), openMs < 2000 && refreshMs < 20);
}
