// Generates a board of 10,000 persons with 12 columns, loads it into the person grid, commits one
// cell edit (duplicate check, document write, save) and prints the times and the peak memory.
//   bench_persons [persons] [folder]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "persons/NameSearch.h"
#include "persons/PersonGrid.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"

using namespace ombrix;
using namespace ombrix::persons;

namespace {
const QChar S159(0x0178);

QString esc(QString s) { return s.replace("&", "&amp;").replace("<", "&lt;"); }

// 12 columns: name, first name, class, city, photo, then birth date, phone, e-mail, service,
// floor, remark, badge.
QString generate(int n)
{
    static const char *noms[] = {"Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand",
                                 "Leroy", "Moreau", "Simon", "Laurent", "Lefebvre", "Michel", "Garcia", "David"};
    static const char *prenoms[] = {"Marie", "Jean", "Pierre", "Anne", "Luc", "Élodie", "Paul", "Claire",
                                    "Louis", "Emma", "Hugo", "Léa", "Jules", "Chloé", "Adam", "Inès"};
    static const char *villes[] = {"Paris", "Lyon", "Brest", "Rennes", "Nantes", "Lille", "Metz", "Pau"};
    const QStringList titles = {"Nom", "Prénom", "Classe", "Ville", "Répertoire photographie", "Naissance",
                                "Téléphone", "Courriel", "Service", "Étage", "Remarque", "Badge"};
    QVector<QStringList> rows;
    QVector<QSet<QString>> distinct(titles.size());
    QVector<QStringList> lists(titles.size());
    for (int i = 0; i < n; ++i) {
        QStringList r;
        r << QString("%1%2").arg(noms[i % 16]).arg(i / 16) << prenoms[(i / 3) % 16]
          << QString("Classe %1").arg(i % 40 + 1) << villes[i % 8]
          << QString("/home/photos/p%1.jpg").arg(i, 5, 10, QChar('0'))
          << QString("%1/%2/%3").arg(i % 28 + 1, 2, 10, QChar('0')).arg(i % 12 + 1, 2, 10, QChar('0')).arg(1950 + i % 60)
          << QString("01 23 %1").arg(i, 5, 10, QChar('0')) << QString("p%1@exemple.fr").arg(i)
          << QString("Service %1").arg(i % 25) << QString::number(i % 9) << (i % 7 ? "" : "À revoir")
          << QString("B%1").arg(i * 7919 % 100000);
        for (int k = 2; k < r.size(); ++k)
            if (!r[k].isEmpty() && !distinct[k].contains(r[k].toLower())) {
                distinct[k].insert(r[k].toLower());
                lists[k].append(r[k]);
            }
        rows.append(r);
    }
    QString x = "<?xml version=\"1.0\"?><DONNEES Date_creation=\"01/01/26\"><PARAMETRES><COLONNES>";
    for (int k = 0; k < titles.size(); ++k)
        x += "<COL NameCOL=\"" + esc(titles[k]) + "\"><CheckedCOL>þ</CheckedCOL><WidthCOL>1500</WidthCOL><SaisieCOL>"
             + esc(lists[k].join(S159)) + "</SaisieCOL></COL>";
    x += "</COLONNES><HIERARCHIE>";
    for (int k = 0; k < titles.size(); ++k)
        x += "<HIERARCol HIERARValue=\"\"/>";
    x += "</HIERARCHIE></PARAMETRES>";
    for (const QStringList &r : rows) {
        x += "<UTILISATEUR NOM_COMPLET=\"" + esc(r[0] + "*" + r[1]) + "\">";
        for (int k = 0; k < r.size(); ++k) {
            const int g = k <= 4 ? k : k + 1;
            x += QString("<Col%1>").arg(g) + esc(r[k]) + QString("</Col%1>").arg(g);
        }
        x += "</UTILISATEUR>";
    }
    return x + "</DONNEES>";
}

// Processor time of the process in milliseconds: on a busy machine it shows the work itself, while
// the elapsed times also hold the waits for a processor.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

long peakKilobytes()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? atoi(argv[1]) : 10000;
    QTemporaryDir tmp;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.path();
    appState().Chemin_INI = folder + "/Config_Ombrix.ini";
    appState().Largeur_Fenetre = 15000;
    const QString path = folder + "/bench.obz";
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(generate(n).toUtf8());
        std::printf("board: %d persons, 12 columns, %.1f MB\n", n, f.size() / 1048576.0);
    }
    MsgBoxResponder boxes; // no window: any box would be recorded here

    QElapsedTimer t;
    t.start();
    double c0 = cpuMs();
    Board b;
    if (!b.Charge_XML(path)) {
        std::printf("cannot load %s\n", qPrintable(path));
        return 1;
    }
    const qint64 parse = t.elapsed();
    t.restart();
    const double cc = cpuMs();
    b.Completer_Fichier_XML();
    const double completionCpu = cpuMs() - cc;
    std::printf("(completion of settings alone, run once before: %lld ms)\n", t.elapsed());
    FlexGridModel model;
    PersonGrid grid(model, b);
    t.restart();
    grid.Init_Grille();
    const qint64 fill = t.elapsed();
    const double loadCpu = cpuMs() - c0 - completionCpu;
    std::printf("load: parse %lld ms, fill grid %lld ms, total %lld ms (target < 2000 ms); processor time %.0f ms\n",
                parse, fill, parse + fill, loadCpu);

    // One commit in a free column of a row in the middle, as the in-cell editor does it.
    const int row = model.Rows() / 2;
    const int col = 8; // "Téléphone"
    const QString before = model.TextMatrix(row, col);
    t.restart();
    c0 = cpuMs();
    int answer = 0;
    Verif_Doublon_Personne(model, model.TextMatrix(row, 0), model.TextMatrix(row, 1), answer, row);
    const qint64 dup = t.elapsed();
    const bool saved = grid.Modif_Cellule_BDD(row, col, before, "06 99 99 99 99");
    const qint64 commit = t.elapsed();
    std::printf("commit: duplicate check %lld ms, write and save %lld ms, total %lld ms (target < 150 ms); "
                "processor time %.0f ms%s\n",
                dup, commit - dup, commit, cpuMs() - c0, saved ? "" : " SAVE FAILED");

    // A rename commits the key and every cell of the person.
    t.restart();
    const QString oldName = model.TextMatrix(row, 0);
    Verif_Doublon_Personne(model, oldName + "x", model.TextMatrix(row, 1), answer, row);
    model.setTextMatrix(row, 0, oldName + "x");
    grid.Modif_Cellule_BDD(row, 0, oldName, oldName + "x");
    std::printf("rename commit: %lld ms\n", t.elapsed());
    // The board save alone, for the share of the commit that is writing the file.
    t.restart();
    c0 = cpuMs();
    b.Sauve_XML();
    std::printf("board save alone: %lld ms; processor time %.0f ms\n", t.elapsed(), cpuMs() - c0);
    std::printf("message boxes: %lld\n", static_cast<long long>(boxes.boxes().size()));
    std::printf("peak memory: %.1f MB\n", peakKilobytes() / 1024.0);
    return 0;
}
