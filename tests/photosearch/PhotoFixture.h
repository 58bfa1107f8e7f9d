#pragma once
// A visagerie for the photo search tests: a new board's document (its photo search settings
// included) with persons appended, its file in a temporary folder, the person grid built from it,
// a photo folder and a program folder holding the default pictures.
#include "core/board/BoardDocument.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "photos/search/PhotoSearch.h"
#include "platform/grid/FlexGrid.h"
#include "platform/xml/XmlDocument.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <vector>

namespace fixture {

inline QString u(const char *s) { return QString::fromUtf8(s); }

// Writes a small file (a real picture when `picture`); returns its path.
inline QString touch(const QString &path, bool picture = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (picture) {
        QImage img(4, 3, QImage::Format_RGB32);
        img.fill(Qt::gray);
        img.save(path, "JPG");
    } else {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x");
    }
    return path;
}

class PhotoBoard {
public:
    // Each person: name, first name, then the free columns; the photo path last when given (5th).
    explicit PhotoBoard(const std::vector<QStringList> &people)
    {
        ombrix::NewBoardInputs in;
        in.freeColumnCount = 2;
        in.iniPath = dir.filePath("Config_Ombrix.ini");
        in.dataFolder = dataFolder();
        in.programFolder = dir.filePath("program");
        in.today = QDate(2026, 1, 1);
        QDir().mkpath(dataFolder());
        QDir().mkpath(programFolder());
        QDir().mkpath(photoFolder());
        // The default pictures installed beside the program.
        for (const char *name : {"silhouette_homme.jpg", "silhouette_femme.jpg", "absent.jpg"})
            touch(programFolder() + QLatin1String(name), true);
        board.DocXML() = ombrix::buildBoardDocument(in);
        QDomElement root = board.DocXML().documentElement();
        for (const QStringList &p : people) {
            QDomElement e = board.DocXML().createElement("UTILISATEUR");
            e.setAttribute("NOM_COMPLET", p.value(0).trimmed() + "*" + p.value(1).trimmed());
            for (int c = 0; c < 5; ++c) {
                QDomElement col = board.DocXML().createElement(QStringLiteral("Col%1").arg(c));
                if (!p.value(c).isEmpty())
                    col.appendChild(board.DocXML().createTextNode(p.value(c)));
                e.appendChild(col);
            }
            root.appendChild(e);
        }
        board.setFichier_Courant(dir.filePath("test.obz"));
        board.saveFile();
        ombrix::persons::gridFromBoard(board.DocXML(), grid);
        grid.setRow(people.empty() ? 0 : 1);
    }

    QString dataFolder() const { return dir.filePath("data") + "/"; }
    QString programFolder() const { return dir.filePath("program") + "/"; }
    QString photoFolder() const { return dir.filePath("photos") + "/"; }
    QString iniPath() const { return dir.filePath("Config_Ombrix.ini"); }

    ombrix::photos::SearchPicBoard target()
    {
        ombrix::photos::SearchPicBoard t;
        t.grid = &grid;
        t.doc = &board.DocXML();
        t.programFolder = programFolder();
        t.save = [this] {
            ++saves;
            return board.saveFile();
        };
        return t;
    }
    // Files of the photo folder as the searches take them.
    QVector<ombrix::photos::PhotoFile> files(const QStringList &names, bool create = true)
    {
        QVector<ombrix::photos::PhotoFile> out;
        for (const QString &n : names) {
            if (create)
                touch(photoFolder() + n);
            out.append({n, photoFolder()});
        }
        return out;
    }
    // The photo path of a person in the board document (by position).
    QString docPhoto(int person) const
    {
        return ombrix::persons::personCell(ombrix::persons::personElements(board.DocXML()).value(person), 4);
    }
    // The board file as it is on disk.
    QDomDocument reread() const
    {
        QDomDocument d;
        ombrix::XmlDocument::load(d, board.Fichier_Courant(), nullptr);
        return d;
    }

    QTemporaryDir dir;
    ombrix::Board board;
    ombrix::FlexGridModel grid;
    int saves = 0;
};

} // namespace fixture
