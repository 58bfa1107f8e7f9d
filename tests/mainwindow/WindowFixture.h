#pragma once
// A main window started on a clean private HOME, with message boxes and file dialogs answered by
// responders, and helpers to drive it as a user would.
#include "WindowActions.h"
#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonCellEditor.h"
#include "mainwindow/grid/PersonGridView.h"
#include "mainwindow/grid/SearchPanel.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/SpecialFolders.h"
#include "platform/xml/Utf8.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace ombrix::test {

// Wipes the documents folder and the per-user settings, and resets the run's state.
inline void cleanHome()
{
    QDir(SpecialFolders::documents() + QStringLiteral("Kavel")).removeRecursively();
    QSettings(QStringLiteral("Kavel"), QStringLiteral("Ombrix")).clear();
    appState() = AppState();
    board().release();
    board().setFichier_Courant(QString());
}

inline QString dataFolder() { return SpecialFolders::dataFolder(); }
inline QString iniPath() { return dataFolder() + QStringLiteral("Config_Ombrix.ini"); }
// A photo over 500 KB in a clean data folder ("photo.jpg"): showing its person takes a turn of the
// window's loop (the advice on large photos). Its path, or an empty one when it could not be written.
inline QString largePhotoInCleanHome()
{
    cleanHome();
    SpecialFolders::createPath(dataFolder());
    const QString photo = dataFolder() + QStringLiteral("photo.jpg");
    QFile f(photo);
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(600 * 1024, '\0')) != 600 * 1024)
        return QString();
    return photo;
}

// The board file as saved on disk.
inline QDomDocument readBoard(const QString &path)
{
    QDomDocument d;
    XmlDocument::load(d, path);
    return d;
}

// NOM_COMPLET keys of the persons of a saved board, in document order.
inline QStringList boardKeys(const QString &path)
{
    QStringList keys;
    for (const QDomElement &p : persons::personElements(readBoard(path)))
        keys << p.attribute(QStringLiteral("NOM_COMPLET"));
    return keys;
}

inline QString personCell(const QString &path, const QString &key, int col)
{
    for (const QDomElement &p : persons::personElements(readBoard(path)))
        if (p.attribute(QStringLiteral("NOM_COMPLET")).compare(key, Qt::CaseInsensitive) == 0)
            return persons::personCell(p, col);
    return QStringLiteral("<absent>");
}

// Writes a board file holding the given persons (name, first name, column 2) with the program's
// own new-board document.
inline void writeBoard(const QString &path, const QList<QStringList> &people)
{
    Board b;
    b.setFichier_Courant(path);
    b.Creation_XML(QStringList(), 2);
    QDomElement root = b.DocXML().documentElement();
    for (const QStringList &p : people) {
        QDomElement e = b.DocXML().createElement(QStringLiteral("UTILISATEUR"));
        e.setAttribute(QStringLiteral("NOM_COMPLET"), p.value(0) + QLatin1Char('*') + p.value(1));
        for (int c = 0; c <= 6; ++c) {
            if (c == 5)
                continue;
            QDomElement col = b.DocXML().createElement(QStringLiteral("Col%1").arg(c));
            const QString v = p.value(c < 5 ? c : c - 1);
            if (!v.isEmpty())
                col.appendChild(b.DocXML().createTextNode(v));
            e.appendChild(col);
        }
        root.appendChild(e);
    }
    ASSERT_TRUE(b.saveFile());
}

class WindowTest : public ::testing::Test {
public:
    void SetUp() override { cleanHome(); }
    void TearDown() override
    {
        stopModalWatches();
        if (window) {
            window->close();
            window.reset();
        }
        QApplication::processEvents();
    }

    // Starts the program's window (its load runs the start-up sequence).
    void start()
    {
        window = std::make_unique<MainWindow>();
        window->Form_Load();
        QApplication::processEvents();
    }
    // Starts on a board holding `people`, made the start-up board.
    void startWith(const QList<QStringList> &people, const QString &name = QStringLiteral("Classe.obz"))
    {
        SpecialFolders::createPath(dataFolder());
        boardPath = dataFolder() + name;
        writeBoard(boardPath, people);
        EcrireINI(iniPath(), QStringLiteral("File"), QStringLiteral("StartUpFile"), boardPath);
        start();
        boxes.clear();
    }

    FlexGridModel &grid() { return window->grid(); }
    PersonGridView *view() { return window->gridView(); }
    QLineEdit *editor() { return window->txtEdit(); }

    // Row of a person in the grid by name, or -1.
    int rowOf(const QString &name)
    {
        for (int r = 1; r < grid().Rows(); ++r)
            if (grid().TextMatrix(r, 0).compare(name, Qt::CaseInsensitive) == 0)
                return r;
        return -1;
    }
    // Clicks a cell of the grid with the mouse (row 0: the title).
    void clickCell(int row, int col, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        const QRect r = view()->cellRect(row, col, view()->viewport());
        if (row == 0) {
            QWidget *h = view()->horizontalHeader()->viewport();
            const QRect hr = view()->cellRect(0, col, h);
            QTest::mouseClick(h, button, mods, hr.center());
        } else {
            QTest::mouseClick(view()->viewport(), button, mods, r.center());
        }
        QApplication::processEvents();
    }
    void doubleClickCell(int row, int col)
    {
        clickCell(row, col);
        if (row == 0) {
            QWidget *h = view()->horizontalHeader()->viewport();
            QTest::mouseDClick(h, Qt::LeftButton, {}, view()->cellRect(0, col, h).center());
        } else {
            QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, view()->cellRect(row, col, view()->viewport()).center());
        }
        QApplication::processEvents();
    }
    // Makes a cell current (as a click does) and types text on the grid.
    void typeInCell(int row, int col, const QString &text)
    {
        clickCell(row, col);
        QTest::keyClicks(view(), text.left(1));
        QApplication::processEvents();
        if (text.size() > 1)
            QTest::keyClicks(editor(), text.mid(1));
    }
    void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(w, k, mods);
        QApplication::processEvents();
    }
    void trigger(const char *name) { triggerMenuEntry(*window, name); }
    QStringList boxTexts() const { return answeredBoxTexts(boxes); }

    MsgBoxResponder boxes;
    CommonDialogResponder dialogs;
    std::unique_ptr<MainWindow> window;
    QString boardPath;
};

} // namespace ombrix::test
