#pragma once
// The main window's command surface: the seven menus of the menu bar, the grid's context menu, the
// toolbar of twelve buttons and the three start buttons. Every entry is a QAction named after its
// menu entry ("Mnu_New", "Mnu_PhotoDefaut(2)", "Mnu_MROF(0)") so that commands and tests reach it by
// name; toolbar buttons carry their key ("Save", "Add_Personne", ...) in QAction::data().
#include <QHash>
#include <QList>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;
class QGroupBox;
class QWidget;

namespace ombrix {

class MainMenus {
public:
    // Builds the menus into the window's menu bar, the context menu, and the toolbar.
    void build(QMainWindow *window);
    // Builds the start-button frame `fraStart` as a child of `parent`.
    QGroupBox *buildStartButtons(QWidget *parent);

    // The action of a menu entry or a start button by its name; nullptr for an unknown name.
    QAction *action(const QString &name) const { return m_actions.value(name); }
    // The toolbar action of a button key.
    QAction *toolbarAction(const QString &key) const { return m_toolbar.value(key); }
    QList<QAction *> toolbarActions() const;

    QMenu *menu(const QString &name) const { return m_menus.value(name); }
    QMenu *contextMenu() const { return m_context; }
    QToolBar *toolbar() const { return m_toolbarWidget; }
    // Mnu_MROF(0) .. Mnu_MROF(4).
    QAction *recentEntry(int i) const;
    QToolButton *startButton(const QString &name) const { return m_startButtons.value(name); }

    // The order in which the start-up puts the 31 menu icons beside their entries.
    static QStringList iconEntries();

private:
    QAction *add(QMenu *menu, const char *name, const char *caption, bool hidden = false);

    QHash<QString, QAction *> m_actions;
    QHash<QString, QAction *> m_toolbar;
    QList<QAction *> m_toolbarOrder;
    QHash<QString, QMenu *> m_menus;
    QHash<QString, QToolButton *> m_startButtons;
    QMenu *m_context = nullptr;
    QToolBar *m_toolbarWidget = nullptr;
};

} // namespace ombrix
