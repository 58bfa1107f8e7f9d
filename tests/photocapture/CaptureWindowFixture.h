#pragma once
// The capture windows on a small board of their own: a person grid, its document, a settings file,
// a data folder and a photo folder in a scratch folder, and the photo search's board.
#include "photos/capture/forms/CaptureForm.h"
#include "persons/BoardPersons.h"
#include "platform/FlexGrid.h"
#include "platform/IniFile.h"
#include "platform/MsgBox.h"
#include "platform/widgets/DriveFolderFiles.h"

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
        const QList<QStringList> people = {
            {u("Dolor"), u("sit"), u("/anciennes/dolor.jpg")}, {u("Ipsum"), u("arc"), QString()}, {u("Lorem"), u("ébène"), QString()}};
        grid.setCols(6);
        grid.setRows(people.size() + 1);
        doc.setContent(u("<DONNEES/>"));
        for (int i = 0; i < people.size(); ++i) {
            grid.setTextMatrix(i + 1, 0, people[i][0]);
            grid.setTextMatrix(i + 1, 1, people[i][1]);
            grid.setTextMatrix(i + 1, 4, people[i][2]);
            QDomElement p = doc.createElement(persons::personTag());
            p.setAttribute(persons::keyAttribute(), people[i][0] + u("*") + people[i][1]);
            doc.documentElement().appendChild(p);
            persons::setChildText(p, u("Col0"), people[i][0]);
            persons::setChildText(p, u("Col1"), people[i][1]);
            persons::setChildText(p, u("Col4"), people[i][2]);
        }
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
            return true;
        };
        context.retouch = [this] { ++retouches; };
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
