// Benchmark of the web dialog's own work on a large board (not a test): a board of 10,000 persons
// and 12 columns whose level-1 column "Classe" holds 300 values. Two measures, each the best of
// five runs: the reading of the dialog's settings (`HTML_LoadForm`, the level-1 value grid of 300
// values filled), and the choice window opened with level 1 on the name (10,000 entries listed and
// shown in its grid). Target: each under 500 ms.
#include "BenchBoardFile.h"
#include "BenchRuns.h"
#include "BenchWindowsApp.h"
#include "persons/BoardPersons.h"
#include "core/board/BoardDocument.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/Win1252.h"
#include "outputs/web/dialog/WebSettings.h"
#include "outputs/web/dialog/forms/frmChoiceHTML.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

#include <cstdio>

using namespace ombrix;

namespace {

int personCount = 10000; // a check run takes fewer (the first argument)
constexpr int kClasses = 300;

// The board document: 12 grid columns (8 free ones), 10,000 persons spread over 300 classes.
QDomDocument boardOf(const QString &folder)
{
    QDomDocument doc = buildBoardDocument(bench::boardInputs(
        folder, {"Nom", "Prénom", "Classe", "Ville", "Photo", QString(), "Email", "Téléphone", "Option", "Langue", "Club", "Bus"},
        8));
    for (int i = 0; i < personCount; ++i) {
        QStringList cells = {QStringLiteral("Nom%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Prénom%1").arg(i % 97),
                             QStringLiteral("Classe %1").arg(i % kClasses, 3, 10, QLatin1Char('0')),
                             QStringLiteral("Ville %1").arg(i % 40), QString(), QString()};
        for (int k = 6; k < 12; ++k)
            cells << QStringLiteral("v%1-%2").arg(k).arg(i % 13);
        bench::appendPerson(doc, cells);
    }
    QStringList classes;
    for (int k = 0; k < kClasses; ++k)
        classes << QStringLiteral("Classe %1").arg(k, 3, 10, QLatin1Char('0'));
    bench::setAssistedInput(doc, 2, classes);
    return doc;
}

} // namespace

using ombrix::bench::bestMs;

int main(int argc, char **argv)
{
    bench::WindowsApplication app(argc, argv);
    if (argc > 1)
        personCount = std::max(kClasses, std::atoi(argv[1]));
    bench::UnsavedBoard<web::WebBoardContext> board(boardOf, QStringLiteral("absent.ini"));
    web::WebBoardContext &ctx = board.ctx;

    // The board's web settings as a user leaves them: level 1 on "Classe", so that the reading fills
    // its value grid of 300 values.
    web::WebLoadResult first = web::HTML_LoadForm(ctx);
    web::WebExportSettings s = first.settings;
    const int classe = int(s.cboTriListe().indexOf(QStringLiteral("Classe")));
    if (classe < 1) {
        std::fprintf(stderr, "no level-1 entry for Classe\n");
        return 1;
    }
    s.cboTri = {classe, 0, 0, 0};
    web::storeWebSettings(board.doc, s);

    int levelRows = 0;
    std::optional<web::WebLoadResult> read;
    const double load = bestMs([&] { read.emplace(web::HTML_LoadForm(ctx)); },
                               [&] {
                                   levelRows = int(read->settings.flgTri[0].size());
                                   read.reset();
                               });

    // The choice window with level 1 on the name: one entry a person.
    web::WebExportSettings byName = web::HTML_LoadForm(ctx).settings;
    byName.cboTri = {1, 0, 0, 0};
    int entries = 0;
    std::optional<web::frmChoiceHTML> opened;
    const double choice = bestMs([&] { opened.emplace(ctx, byName); },
                                 [&] {
                                     entries = opened->grille()->Rows() - 1;
                                     opened.reset();
                                 });

    std::printf("Settings reading, %d persons, level-1 value grid of %d rows: %.1f ms (target under 500 ms: %s)\n",
                personCount, levelRows, load, load < 500 ? "met" : "NOT met");
    std::printf("Choice window by name, %d entries: %.1f ms (target under 500 ms: %s)\n", entries, choice,
                choice < 500 ? "met" : "NOT met");
    return 0;
}
