#pragma once
// The batch tests' board: persons with their photos in a grid laid out as the person grid and in its
// document, generated photos, and the batch settings of a destination folder.
#include "persons/BoardPersons.h"
#include "photos/BatchRename.h"
#include "platform/grid/FlexGrid.h"

#include <QDomDocument>
#include <QImage>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace batchtest {

using namespace ombrix;
using namespace ombrix::photos;

inline QString u(const char *s) { return QString::fromUtf8(s); }

inline QString makePhoto(const QString &path, int w = 120, int h = 80, const char *format = "JPG")
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
    EXPECT_TRUE(img.save(path, format)) << path.toStdString();
    return path;
}

inline const QStringList kColumns{u("Nom"), u("Prénom"), u("Classe"), u("Fonction"), u("Répertoire photographie")};

// A board of persons (name, first name, class, photo) in a grid laid out as the person grid
// (column 5 the hidden sort key) and in its document, each row linked to its record as the person
// grid's load links them.
struct Board {
    FlexGridModel grid;
    QDomDocument doc;
    explicit Board(const QList<QStringList> &persons)
    {
        QString xml = u("<DONNEES><COLONNES>");
        for (const QString &c : kColumns)
            xml += u("<COL NameCOL=\"%1\"/>").arg(c);
        xml += u("</COLONNES>");
        grid.setRows(int(persons.size()) + 1);
        grid.setCols(7);
        for (int i = 0; i < persons.size(); ++i) {
            const QStringList &p = persons[i];
            for (int c = 0; c < 3; ++c)
                grid.setTextMatrix(i + 1, c, p[c]);
            grid.setTextMatrix(i + 1, 4, p[3]);
            xml += u("<UTILISATEUR NOM_COMPLET=\"%1*%2\"><Col0>%1</Col0><Col1>%2</Col1><Col2>%3</Col2><Col4>%4</Col4>"
                     "</UTILISATEUR>")
                       .arg(p[0], p[1], p[2], p[3]);
        }
        xml += u("</DONNEES>");
        EXPECT_TRUE(doc.setContent(xml));
        const QVector<QDomElement> records = persons::personElements(doc);
        for (int i = 0; i < records.size(); ++i)
            persons::linkRow(grid, i + 1, records[i]);
    }
    QString col4(int i) const { return persons::personCell(persons::personElements(doc)[i], 4); }
    BatchHooks hooks(int *saves = nullptr)
    {
        BatchHooks h;
        h.grid = &grid;
        h.doc = &doc;
        h.saveBoard = [saves] {
            if (saves)
                ++*saves;
            return true;
        };
        return h;
    }
};

inline BatchSettings settings(const QString &dest)
{
    BatchSettings s;
    s.columnNames = kColumns;
    s.destFolder = dest;
    s.resize = false;
    return s;
}

// "Identique à la source" without renaming, each photo resized to 400 pixels wide, 500 KB at most.
inline BatchSettings inPlaceAt400()
{
    BatchSettings s = settings("");
    s.sameAsSource = true;
    s.rename = false;
    s.resize = true;
    s.width = "400";
    s.height = "";
    s.weight = "500";
    return s;
}

} // namespace batchtest
