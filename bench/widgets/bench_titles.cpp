// Fits names of 30, 3,000 and 30,000 characters into the title of the main window's preview of the
// selected person (the frame beside the grid, as a click on a row fills it), several times each, and
// prints the slowest and the middle time against the target of 20 ms a name.
//   bench_titles [rounds]
#include "BenchMain.h"
#include "mainwindow/MainWindow.h"
#include "platform/windows/FitTexts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ombrix;

namespace {
// A name as a user pastes it: capitals, accents, blanks and hyphens, `length` characters.
QString longName(int length)
{
    static const QString words[] = {QStringLiteral("DUPONT-MOREAU "), QStringLiteral("Élodie "),
                                    QStringLiteral("LEFÈVRE "), QStringLiteral("Ana-Sofía "), QStringLiteral("ØSTERGÅRD ")};
    QString s;
    for (int i = 0; s.size() < length; ++i)
        s += words[i % 5];
    s.truncate(length);
    return s;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // no window is shown
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 7;
    MainWindow window;
    window.show();
    QApplication::processEvents();
    QGroupBox *frame = window.fraPersSel();
    constexpr double kTargetMs = 20;
    bool allOk = true;
    for (const int length : {30, 3000, 30000}) {
        const QString name = longName(length);
        std::vector<double> times;
        QString shown;
        for (int r = 0; r < rounds; ++r) {
            setWholeTitle(frame, QString()); // another person was shown before
            QElapsedTimer t;
            t.start();
            setWholeTitle(frame, name);
            times.push_back(t.nsecsElapsed() / 1e6);
            shown = frame->title();
        }
        std::sort(times.begin(), times.end());
        const double slowest = times.back(), middle = times[times.size() / 2];
        const bool ok = slowest <= kTargetMs;
        allOk = allOk && ok;
        std::printf("name of %6d characters: slowest %7.2f ms, middle %7.2f ms (target %.0f ms) %s; shown \"%s\" "
                    "(%lld characters)\n",
                    length, slowest, middle, kTargetMs, ok ? "ok" : "TOO SLOW", qUtf8Printable(shown.left(24)),
                    static_cast<long long>(shown.size()));
    }
    return bench::benchExit(true, allOk);
}
