// Benchmark of the web dialog's own work on a large board (not a test): a board of 10,000 persons
// and 12 columns whose level-1 column "Classe" holds 300 values. Two measures, each the best of
// five runs: the reading of the dialog's settings (`HTML_LoadForm`, the level-1 value grid of 300
// values filled), and the choice window opened with level 1 on the name (10,000 entries listed and
// shown in its grid). Target: each under 500 ms.
#include "BenchRuns.h"
#include "persons/BoardPersons.h"
#include "core/board/BoardDocument.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "platform/Win1252.h"
#include "web/dialog/WebSettings.h"
#include "web/dialog/forms/frmChoiceHTML.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <cstdio>

using namespace ombrix;

namespace {

constexpr int kPersons = 10000;
constexpr int kClasses = 300;

// The board document: 12 grid columns (8 free ones), 10,000 persons spread over 300 classes.
QDomDocument boardOf(const QString &folder)
{
    NewBoardInputs in;
    in.gridTitles = {QStringLiteral("Nom"),    QStringLiteral("Prénom"), QStringLiteral("Classe"), QStringLiteral("Ville"),
                     QStringLiteral("Photo"),  QString(),                QStringLiteral("Email"),  QStringLiteral("Téléphone"),
                     QStringLiteral("Option"), QStringLiteral("Langue"), QStringLiteral("Club"),   QStringLiteral("Bus")};
    in.nbrColonnesLibres = 8;
    in.iniPath = folder + QStringLiteral("/absent.ini");
    in.dataFolder = folder + QLatin1Char('/');
    in.programFolder = folder;
    in.today = QDate::currentDate();
    QDomDocument doc = Construit_Document_XML(in);
    QDomElement root = doc.documentElement();
    for (int i = 0; i < kPersons; ++i) {
        QStringList cells = {QStringLiteral("Nom%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Prénom%1").arg(i % 97),
                             QStringLiteral("Classe %1").arg(i % kClasses, 3, 10, QLatin1Char('0')),
                             QStringLiteral("Ville %1").arg(i % 40), QString(), QString()};
        for (int k = 6; k < 12; ++k)
            cells << QStringLiteral("v%1-%2").arg(k).arg(i % 13);
        QDomElement u = doc.createElement(persons::personTag());
        u.setAttribute(persons::keyAttribute(), cells[0] + QLatin1Char('*') + cells[1]);
        for (int g = 0; g < 12; ++g) {
            if (g == 5)
                continue;
            QDomElement c = doc.createElement(persons::colTag(g));
            c.appendChild(doc.createTextNode(cells[g]));
            u.appendChild(c);
        }
        root.appendChild(u);
    }
    QStringList classes;
    for (int k = 0; k < kClasses; ++k)
        classes << QStringLiteral("Classe %1").arg(k, 3, 10, QLatin1Char('0'));
    QDomElement col = doc.elementsByTagName(QStringLiteral("COL")).item(2).toElement();
    col.firstChildElement(QStringLiteral("SaisieCOL")).appendChild(doc.createTextNode(classes.join(Win1252::sepList())));
    return doc;
}

} // namespace

using ombrix::bench::best;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setMsgBoxHandler([](const QString &, int style, const QString &) { return defaultMsgBoxAnswer(style); });
    QTemporaryDir work;
    QDomDocument doc = boardOf(work.path());
    FlexGridModel grid;
    persons::gridFromBoard(doc, grid);
    web::WebBoardContext ctx;
    ctx.doc = &doc;
    ctx.save = [](QString *) { return true; };
    ctx.boardPath = work.filePath(QStringLiteral("bench.obz"));
    ctx.iniPath = work.filePath(QStringLiteral("absent.ini"));
    ctx.dataFolder = work.path() + QLatin1Char('/');
    ctx.persons = &grid;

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
    web::HTML_Enregistrer_Parametres(doc, s);

    int levelRows = 0;
    const double load = best([&] {
        QElapsedTimer t;
        t.start();
        const web::WebLoadResult r = web::HTML_LoadForm(ctx);
        const double ms = t.nsecsElapsed() / 1e6;
        levelRows = int(r.settings.flgTri[0].size());
        return ms;
    });

    // The choice window with level 1 on the name: one entry a person.
    web::WebExportSettings byName = web::HTML_LoadForm(ctx).settings;
    byName.cboTri = {1, 0, 0, 0};
    int entries = 0;
    const double choice = best([&] {
        QElapsedTimer t;
        t.start();
        web::frmChoiceHTML window(ctx, byName);
        const double ms = t.nsecsElapsed() / 1e6;
        entries = window.grille()->Rows() - 1;
        return ms;
    });

    std::printf("Settings reading, %d persons, level-1 value grid of %d rows: %.1f ms (target under 500 ms: %s)\n",
                kPersons, levelRows, load, load < 500 ? "met" : "NOT met");
    std::printf("Choice window by name, %d entries: %.1f ms (target under 500 ms: %s)\n", entries, choice,
                choice < 500 ? "met" : "NOT met");
    return 0;
}
