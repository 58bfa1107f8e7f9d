#pragma once
// The capture windows on a small board of their own: a person grid whose rows carry their records in
// its document, a settings file, a data folder and a photo folder in a scratch folder, and the photo
// search's board, saved to a board file in the data folder.
#include "photos/capture/forms/CaptureForm.h"
#include "persons/BoardPersons.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/XmlDocument.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace ombrix::test {

inline QString u(const char *s) { return QString::fromUtf8(s); }

class CaptureWindowTest : public ::testing::Test {
public:
    // Grid order: DOLOR Sit (a photo already), IPSUM Arc, LOREM Ébène.
    void SetUp() override
    {
        setPeople({{u("Dolor"), u("sit"), u("/anciennes/dolor.jpg")}, {u("Ipsum"), u("arc"), QString()},
                   {u("Lorem"), u("ébène"), QString()}});
        data = scratch.filePath(u("donnees"));
        photos = scratch.filePath(u("photos"));
        QDir().mkpath(data);
        QDir().mkpath(photos);
        context.grid = &grid;
        context.doc = &doc;
        context.iniPath = scratch.filePath(u("Config_Ombrix.ini"));
        context.dataFolder = data;
        context.search.grid = &grid;
        context.search.doc = &doc;
        context.search.save = [this] {
            ++saves;
            return XmlDocument::save(doc, boardFile());
        };
        context.retouch = [this] { ++retouches; };
    }
    // The grid and the board's persons, each row carrying its record: name, first name, photo and
    // column 2 (a class) of each.
    void setPeople(const QList<QStringList> &people)
    {
        grid.setCols(6);
        grid.setRows(people.size() + 1);
        doc.setContent(u("<DONNEES/>"));
        for (int i = 0; i < people.size(); ++i) {
            QDomElement p = doc.createElement(persons::personTag());
            p.setAttribute(persons::keyAttribute(), people[i][0] + u("*") + people[i][1]);
            doc.documentElement().appendChild(p);
            for (int c : {0, 1, 2, 4}) {
                const QString text = people[i].value(c == 4 ? 2 : c == 2 ? 3 : c);
                grid.setTextMatrix(i + 1, c, text);
                persons::setChildText(p, persons::colTag(c), text);
            }
            persons::linkRow(grid, i + 1, p);
        }
    }
    // The board file the photo search at closing saves, in the data folder.
    QString boardFile() const { return data + u("/Classe.obz"); }
    // Column 2 and the photo of each person of the board file, in file order, the photo folder shown
    // as "<photos>".
    QStringList classesAndPhotos() const
    {
        QDomDocument saved;
        if (!XmlDocument::load(saved, boardFile()))
            return {u("<no board file>")};
        QStringList out;
        for (const QDomElement &p : persons::personElements(saved))
            out << persons::personCell(p, 2) + u(" ") + persons::personCell(p, 4).replace(photos, u("<photos>"));
        return out;
    }

    static void setText(QLineEdit *box, const QString &text)
    {
        box->setText(text);
        emit box->textEdited(text);
    }
    static QStringList texts(const QList<MsgBoxResponder::Box> &boxes)
    {
        QStringList out;
        for (const auto &b : boxes)
            out << b.text;
        return out;
    }
    QString photo(const QString &name) const { return photos + u("/") + name; }
    QString cell(int row, int col) const { return grid.TextMatrix(row, col); }
    QString col4(int i) const
    {
        return persons::personElements(doc)[i].firstChildElement(u("Col4")).text();
    }
    // The files of the scratch folder's tree, relative to it.
    QStringList allFiles() const
    {
        QStringList out;
        std::function<void(const QString &)> walk = [&](const QString &rel) {
            const QDir d(scratch.filePath(rel));
            for (const QFileInfo &fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
                const QString r = rel.isEmpty() ? fi.fileName() : rel + u("/") + fi.fileName();
                if (fi.isDir())
                    walk(r);
                else
                    out << r;
            }
        };
        walk(QString());
        out.sort();
        return out;
    }

    QTemporaryDir scratch;
    FlexGridModel grid;
    QDomDocument doc;
    QString data, photos;
    photos::capture::CaptureContext context;
    int saves = 0;
    int retouches = 0;
    MsgBoxResponder boxes;
};

} // namespace ombrix::test
