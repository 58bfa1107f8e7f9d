#pragma once
// Fixtures of the person tests: a settings file of their own, a board file in a temporary folder.
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/AppState.h"
#include "platform/files/IniFile.h"

// Points the program's settings file at an empty file of a temporary folder while it lives.
class TempSettings {
public:
    TempSettings()
    {
        m_previous = ombrix::appState().Chemin_INI;
        ombrix::appState().Chemin_INI = m_dir.filePath("Config_Ombrix.ini");
    }
    ~TempSettings() { ombrix::appState().Chemin_INI = m_previous; }
    void write(const QString &section, const QString &key, const QString &value)
    {
        ombrix::EcrireINI(ombrix::appState().Chemin_INI, section, key, value);
    }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

#include <QFile>
#include <QStringList>
#include <vector>

#include "core/board/BoardDocument.h"
#include "platform/grid/FlexGrid.h"
#include "platform/xml/XmlDocument.h"

// A small board file: column titles, and persons as lists of "Col<n>=text" cells (missing cells
// stay missing). `key` empty writes no NOM_COMPLET attribute.
struct FixturePerson {
    QString key;
    QStringList cells; // "Col0=Dupont", ...
};

inline QString fixtureXml(const QStringList &titles, const std::vector<FixturePerson> &persons,
                          const QStringList &lists = {}, const QStringList &orders = {},
                          const QStringList &checked = {}, const QStringList &widths = {})
{
    auto esc = [](QString s) { return s.replace("&", "&amp;").replace("<", "&lt;").replace("\"", "&quot;"); };
    QString x = "<?xml version=\"1.0\"?><DONNEES Date_creation=\"01/01/26\"><PARAMETRES><COLONNES>";
    for (int k = 0; k < titles.size(); ++k) {
        x += "<COL NameCOL=\"" + esc(titles[k]) + "\"><CheckedCOL>" + esc(checked.value(k, "þ"))
             + "</CheckedCOL><WidthCOL>" + esc(widths.value(k, "1500")) + "</WidthCOL><SaisieCOL>"
             + esc(lists.value(k)) + "</SaisieCOL></COL>";
    }
    x += "</COLONNES><HIERARCHIE>";
    for (int k = 0; k < titles.size(); ++k)
        x += "<HIERARCol HIERARValue=\"" + esc(orders.value(k)) + "\"/>";
    x += "</HIERARCHIE></PARAMETRES>";
    for (const FixturePerson &p : persons) {
        x += p.key.isNull() ? QString("<UTILISATEUR>") : "<UTILISATEUR NOM_COMPLET=\"" + esc(p.key) + "\">";
        for (const QString &c : p.cells) {
            const int eq = c.indexOf('=');
            const QString tag = c.left(eq);
            x += "<" + tag + ">" + esc(c.mid(eq + 1)) + "</" + tag + ">";
        }
        x += "</UTILISATEUR>";
    }
    x += "</DONNEES>";
    return x;
}

inline QStringList defaultTitles() { return {"Nom", "Prénom", "Colonne n°3", "Colonne n°4", "Répertoire photographie"}; }

// A board file in a temporary folder, loaded into a Board, and a settings file.
class BoardFixture {
public:
    explicit BoardFixture(const QString &xml)
    {
        m_path = settings.folder() + "/test.obz";
        QFile f(m_path);
        f.open(QIODevice::WriteOnly);
        f.write(xml.toUtf8());
        f.close();
        ombrix::XmlDocument::ParseError err;
        loaded = board.loadFile(m_path, &err);
        EXPECT_TRUE(loaded) << err.reason.toStdString();
        board.setFichier_Courant(m_path);
    }
    // The board file as it is on disk now.
    QDomDocument reread() const
    {
        QDomDocument d;
        ombrix::XmlDocument::ParseError err;
        EXPECT_TRUE(ombrix::XmlDocument::load(d, m_path, &err)) << err.reason.toStdString();
        return d;
    }
    QByteArray bytes() const
    {
        QFile f(m_path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    const QString &path() const { return m_path; }

    TempSettings settings;
    ombrix::Board board;
    bool loaded = false;

private:
    QString m_path;
};

// A grid filled from rows of cells (row 0 titles).
inline void fillGrid(ombrix::FlexGridModel &g, const std::vector<QStringList> &rows, int cols = 6)
{
    g.setCols(cols);
    g.setRows(int(rows.size()));
    g.setFixedRows(1);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            g.setTextMatrix(r, c, rows[r][c]);
}

// Readable failure messages for Qt strings.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
