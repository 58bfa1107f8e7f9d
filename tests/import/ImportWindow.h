#pragma once
// The main window started on a board of two persons (private HOME), message boxes answered by a
// responder, and a helper that acts in the next shown dialog of a kind as a user would.
#include "ImportTestUtil.h"
#include "WindowActions.h"
#include "core/AppState.h"
#include "core/routines/PathRoutines.h"
#include "import/forms/FrmImportTXT.h"
#include "import/forms/FrmWizard.h"
#include "mainwindow/MainWindow.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/SpecialFolders.h"
#include "core/settings/RecentFiles.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "platform/grid/widgets/FlexGridView.h"
#include "platform/grid/widgets/TitledGridView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <memory>

namespace importtest {

using namespace ombrix;

class ImportWindow : public ::testing::Test {
public:
    void SetUp() override
    {
        QDir(SpecialFolders::documents() + u("Kavel")).removeRecursively();
        QSettings(u("Kavel"), u("Ombrix")).clear();
        appState() = AppState();
        board().release();
        board().setFichier_Courant(QString());
        const QString data = SpecialFolders::dataFolder();
        SpecialFolders::createPath(data);
        boardPath = data + u("Ouverte.obz");
        Board b;
        b.setFichier_Courant(boardPath);
        b.Creation_XML(QStringList(), 2);
        for (const char *name : {"Durand", "Petit"}) {
            QDomElement e = b.DocXML().createElement(u("UTILISATEUR"));
            e.setAttribute(u("NOM_COMPLET"), u(name) + u("*Paul"));
            for (int g : {0, 1, 2, 3, 4}) {
                QDomElement c = b.DocXML().createElement(QStringLiteral("Col%1").arg(g));
                if (g < 2)
                    c.appendChild(b.DocXML().createTextNode(g == 0 ? u(name) : u("Paul")));
                e.appendChild(c);
            }
            b.DocXML().documentElement().appendChild(e);
        }
        ASSERT_TRUE(b.saveFile());
        EcrireINI(data + u("Config_Ombrix.ini"), u("File"), u("StartUpFile"), boardPath);
        window = std::make_unique<MainWindow>();
        window->Form_Load();
        QApplication::processEvents();
        boardBytes = readBytes(boardPath);
        caption = window->windowTitle();
        boxes.clear();
    }
    void TearDown() override
    {
        if (window) {
            window->close();
            window.reset();
        }
        QApplication::processEvents();
    }

    // Acts in the next shown dialog of type D as soon as the event loop runs.
    template <typename D>
    void whenShown(std::function<void(D *)> act)
    {
        // The pending timer owns the next attempt; the attempt itself keeps only a weak reference,
        // so that nothing is left behind once the dialog was found or the tries ran out.
        auto attempt = std::make_shared<std::function<void(int)>>();
        std::weak_ptr<std::function<void(int)>> self = attempt;
        *attempt = [act, self](int tries) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<D *>(w); d && d->isVisible()) {
                    act(d);
                    return;
                }
            if (tries > 0) {
                if (auto next = self.lock())
                    QTimer::singleShot(10, [next, tries] { (*next)(tries - 1); });
            } else {
                ADD_FAILURE() << "the dialog did not open";
            }
        };
        QTimer::singleShot(0, [attempt] { (*attempt)(200); });
    }

    // Shows `folder` in the import dialog and clicks the file `name` in its list.
    static void clickFile(import::FrmImportTXT *d, const QString &folder, const QString &name)
    {
        d->lists()->setPath(folder);
        const auto items = d->flbTXT()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        d->flbTXT()->setCurrentItem(items.first());
        d->flbTXT_Click();
    }

    void trigger(const char *name) { test::triggerMenuEntry(*window, name); }
    QStringList boxTexts() const { return test::answeredBoxTexts(boxes); }
    QString startUpFile() const { return LireINI(u("File"), u("StartUpFile")); }
    // The open board, its file, its start-up key and the caption are as before.
    void expectOpenBoardUntouched()
    {
        EXPECT_EQ(board().Fichier_Courant(), boardPath);
        EXPECT_EQ(readBytes(boardPath), boardBytes);
        EXPECT_EQ(startUpFile(), boardPath);
        EXPECT_EQ(window->windowTitle(), caption);
        EXPECT_EQ(window->grid().TextMatrix(1, 0), u("Durand"));
    }

    QTemporaryDir scratch{QDir::homePath() + QStringLiteral("/essai-XXXXXX")};
    MsgBoxResponder boxes;
    std::unique_ptr<MainWindow> window;
    QString boardPath;
    QByteArray boardBytes;
    QString caption;
};

} // namespace importtest
