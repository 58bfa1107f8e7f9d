// A board that lacks a settings element opens every window that reads settings from the board. Each
// element of a new board's settings (every element under PARAMETRES but the column definitions, as
// the program builds them, so the table cannot go stale) is removed in turn; the board is opened
// through "Ouvrir", and the print, PDF, web, photo-search, e-mail, card, page-view and org-chart
// windows are each opened twice from their menu entries. No message box may come, and afterwards the
// board holds every settings element as many times as a whole board does after the same openings:
// the missing one was made again, once.
#include "CupsScheduler.h"
#include "WindowFixture.h"

#include "platform/xml/XmlDocument.h"

#include <QDialog>
#include <algorithm>
#include <functional>
#include <QHash>
#include <QTimer>

using namespace ombrix;
using namespace ombrix::test;
using testsupport::CupsScheduler;

namespace {

// The menu entries of the windows that read the board's settings.
const char *const kWindows[] = {"Mnu_Print", "Mnu_CreatePDF", "Mnu_OmbrixWeb", "Mnu_SearchPic",
                                "Mnu_Mail",  "Mnu_Fiche",     "Mnu_Diapo",     "Mnu_Orga"};

// The settings elements of a document in document order (the column definitions left out).
QList<QDomElement> settingsElements(const QDomDocument &doc)
{
    QList<QDomElement> out;
    std::function<void(const QDomElement &)> walk = [&](const QDomElement &e) {
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            if (c.tagName() == QLatin1String("COLONNES"))
                continue;
            out << c;
            walk(c);
        }
    };
    walk(doc.documentElement().firstChildElement(QStringLiteral("PARAMETRES")));
    return out;
}

// How many settings elements of each name the document holds.
QHash<QString, int> settingsCounts(const QDomDocument &doc)
{
    QHash<QString, int> counts;
    for (const QDomElement &e : settingsElements(doc))
        ++counts[e.tagName()];
    return counts;
}

// The value attributes of the settings elements, as "tag/attribute" with their number.
QHash<QString, int> settingsAttributes(const QDomDocument &doc)
{
    QHash<QString, int> counts;
    for (const QDomElement &e : settingsElements(doc)) {
        const QDomNamedNodeMap attrs = e.attributes();
        for (int i = 0; i < attrs.count(); ++i)
            ++counts[e.tagName() + QLatin1Char('/') + attrs.item(i).nodeName()];
    }
    return counts;
}

// The names whose number differs between two counts, with both numbers.
QString differences(const QHash<QString, int> &got, const QHash<QString, int> &expected)
{
    QStringList out;
    QStringList names = got.keys() + expected.keys();
    names.removeDuplicates();
    names.sort();
    for (const QString &n : names)
        if (got.value(n) != expected.value(n))
            out << n + u(": ") + QString::number(got.value(n)) + u(" instead of ") + QString::number(expected.value(n));
    return out.join(u(", "));
}

class MissingSettingsTest : public WindowTest, public ::testing::WithParamInterface<const char *> {
protected:
    // Opens the window of `entry` and closes it (and any window it opens) as soon as it shows.
    // Returns whether a window showed.
    bool openAndClose(const char *entry)
    {
        bool seen = false;
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                seen = true;
                d->reject();
            } else if (QWidget *w = QApplication::activeModalWidget()) {
                seen = true;
                w->close();
            }
        });
        closer.start();
        trigger(entry);
        closer.stop();
        QApplication::processEvents();
        return seen;
    }

    // Writes `doc` to `path` and opens it through "Ouvrir".
    void openThroughMenu(const QDomDocument &doc, const QString &path, const QString &what)
    {
        QFile::remove(path);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(XmlDocument::serialize(doc));
        f.close();
        dialogs.queueFile(path);
        trigger("Mnu_Open");
        EXPECT_EQ(board().Fichier_Courant(), path) << what.toStdString();
    }

    // Opens `doc` through "Ouvrir" (under one of two names, so that each opening is another file),
    // then every window twice. Returns the board as it is afterwards.
    QDomDocument openEverything(const QDomDocument &doc, const QString &what)
    {
        static int turn = 0;
        const QString path = dataFolder() + (++turn % 2 ? u("Manque1.obz") : u("Manque2.obz"));
        openThroughMenu(doc, path, what);
        for (int time = 0; time < 2; ++time)
            for (const char *entry : kWindows)
                EXPECT_TRUE(openAndClose(entry)) << entry << " did not open, " << what.toStdString();
        EXPECT_EQ(boxTexts(), QStringList()) << what.toStdString();
        boxes.clear();
        return readBoard(path);
    }
};

} // namespace

TEST_P(MissingSettingsTest, EachMissingElementIsMadeAgainOnceAndNoWindowFails)
{
    if (!CupsScheduler::available())
        GTEST_SKIP() << "cupsd is not installed";
    CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    startWith({{u("Martin"), u("Léa"), u("6A")}, {u("Durand"), u("Paul"), u("5B")}});

    // A whole board, opened with every window: what each element count is afterwards.
    const QDomDocument whole = readBoard(boardPath);
    ASSERT_FALSE(whole.documentElement().isNull());
    const QDomDocument wholeAfter = openEverything(whole, u("the whole board"));
    const QHash<QString, int> counts = settingsCounts(wholeAfter);
    const QHash<QString, int> attributes = settingsAttributes(wholeAfter);

    // Each element of the group in turn, found by its name and position.
    const QString group = QString::fromLatin1(GetParam());
    const QList<QDomElement> all = settingsElements(whole);
    int removed = 0;
    for (int i = 0; i < all.size(); ++i) {
        const QDomElement e = all.at(i);
        QDomElement top = e;
        while (top.parentNode().toElement().tagName() != QLatin1String("PARAMETRES"))
            top = top.parentNode().toElement();
        if (top.tagName() != group)
            continue;
        int position = 0;
        for (int k = 0; k < i; ++k)
            position += all.at(k).tagName() == e.tagName();
        QDomDocument damaged = whole.cloneNode(true).toDocument();
        QDomElement gone = damaged.elementsByTagName(e.tagName()).item(position).toElement();
        ASSERT_FALSE(gone.isNull());
        gone.parentNode().removeChild(gone);
        const QString what = e.tagName() + u(" n°") + QString::number(position);
        const QDomDocument after = openEverything(damaged, u("without ") + what);
        EXPECT_EQ(differences(settingsCounts(after), counts), QString()) << "without " << what.toStdString();
        EXPECT_EQ(differences(settingsAttributes(after), attributes), QString()) << "without " << what.toStdString();
        ++removed;
    }
    EXPECT_GT(removed, 0) << "the new board has no element in " << group.toStdString();
}

// Boards of another shape (settings reduced to the fields, the sort levels and the value orders),
// with persons: every window opens on them, with no message box.
TEST_F(MissingSettingsTest, BoardsHoldingFewSettingsOpenEveryWindow)
{
    if (!CupsScheduler::available())
        GTEST_SKIP() << "cupsd is not installed";
    CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    startWith({{u("Martin"), u("Léa")}});
    const QDir fixtures(u(OMBRIX_TABLEEDITING_DATA));
    const QStringList names = fixtures.entryList({u("*.obz")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        QDomDocument doc = readBoard(fixtures.filePath(name));
        ASSERT_FALSE(doc.documentElement().isNull()) << name.toStdString();
        for (const char *person : {"Martin*Léa", "Durand*Paul"}) {
            QDomElement p = doc.createElement(u("UTILISATEUR"));
            p.setAttribute(u("NOM_COMPLET"), u(person));
            const QStringList parts = u(person).split(QLatin1Char('*'));
            for (int c = 0; c <= 6; ++c) {
                if (c == 5)
                    continue;
                QDomElement cell = doc.createElement(u("Col") + QString::number(c));
                if (c < 2)
                    cell.appendChild(doc.createTextNode(parts.at(c)));
                p.appendChild(cell);
            }
            doc.documentElement().appendChild(p);
        }
        const QDomDocument after = openEverything(doc, name);
        for (const char *tag : {"PDFTri_SautLigne", "PDFTriOrdre", "SEARCH_PIC", "PRINTTri_SautLigne", "HTMLTriOrdre"})
            EXPECT_GT(after.elementsByTagName(u(tag)).size(), 0) << name.toStdString() << " " << tag;
    }
}

// The sort window reads and writes the value orders by column position: a board that lacks the
// order of its last column gains it when the window opens, saved in the file.
TEST_F(MissingSettingsTest, TheSortWindowGivesEveryColumnItsValueOrder)
{
    startWith({{u("Martin"), u("Léa"), u("6A")}});
    QDomDocument doc = readBoard(boardPath);
    const int columns = doc.elementsByTagName(u("COL")).size();
    ASSERT_EQ(doc.elementsByTagName(u("HIERARCol")).size(), columns);
    QDomElement last = doc.elementsByTagName(u("HIERARCol")).item(columns - 1).toElement();
    last.parentNode().removeChild(last);
    const QString path = dataFolder() + u("SansOrdre.obz");
    openThroughMenu(doc, path, u("the board without the last value order"));
    EXPECT_EQ(readBoard(path).elementsByTagName(u("HIERARCol")).size(), columns - 1);
    EXPECT_TRUE(openAndClose("Mnu_Sort"));
    EXPECT_EQ(readBoard(path).elementsByTagName(u("HIERARCol")).size(), columns);
    EXPECT_EQ(boxTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(SettingsGroups, MissingSettingsTest,
                         ::testing::Values("PRINT", "PDF", "HTML", "SEARCH_PIC", "IMAGES", "HIERARCHIE", "EMAIL"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });
