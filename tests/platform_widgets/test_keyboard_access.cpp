// Names for screen readers, default buttons and menu letters, as KeyboardAccess gives them.
#include "ScreenReaderEvents.h"

#include "platform/access/HeldAccessible.h"
#include "platform/access/KeyboardAccess.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ombrix;

namespace ombrix {
// A window of the program (the first-focus rule looks at the program's own windows only).
class OpeningDialog : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    using QDialog::QDialog;
};
} // namespace ombrix

TEST(KeyboardAccess, EachCaptionGetsAFreeLetterWordInitialsFirst)
{
    struct Case {
        const char *caption;
        const char *used; // letters already taken in the menu
        const char *expected;
    };
    const Case cases[] = {
        {"Fichier", "", "&Fichier"},
        {"Aide", "a", "A&ide"},                                   // no other word: the next free letter
        {"Préférences", "p", "P&références"},
        {"Sélection et retouche individuelles", "s", "Sélection &et retouche individuelles"},
        {"Trier les données", "tld", "T&rier les données"},
        {"Éditer", "", "É&diter"},                                // an accented letter is never taken
        {"A & B", "", "&A && B"},                                 // a literal '&' stays a '&'
        {"&Quitter", "", "&Quitter"},                             // a caption with its letter keeps it
        {"Ok", "ok", "Ok"},                                       // nothing free: unchanged
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        QSet<QChar> used;
        for (const char *l = c.used; *l; ++l)
            used.insert(QLatin1Char(*l));
        const QString result = KeyboardAccess::withMnemonic(QString::fromUtf8(c.caption), used);
        EXPECT_EQ(result, QString::fromUtf8(c.expected));
        const QChar letter = KeyboardAccess::mnemonicOf(result);
        if (!letter.isNull()) {
            EXPECT_TRUE(used.contains(letter));
        }
    }
}

TEST(KeyboardAccess, AMenuGetsOneLetterPerShownEntryAndKeepsTheEntriesItSkips)
{
    QMenu menu;
    QStringList captions{QStringLiteral("Copier les données"), QStringLiteral("Coller"), QStringLiteral("Couper"),
                         QStringLiteral("Liste des fichiers récents")};
    for (const QString &c : captions)
        menu.addAction(c);
    menu.actions().last()->setObjectName(QStringLiteral("recent"));
    QAction *hidden = menu.addAction(QStringLiteral("Caché"));
    hidden->setVisible(false);
    KeyboardAccess::giveMnemonics(&menu, {QStringLiteral("recent")});
    QStringList texts;
    for (QAction *a : menu.actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("&Copier les données"), QStringLiteral("C&oller"),
                                  QStringLiteral("Co&uper"), QStringLiteral("Liste des fichiers récents"),
                                  QStringLiteral("C&aché")}));
}

TEST(KeyboardAccess, LabelsNameTheirBoxesAndTipsNameIconButtons)
{
    QDialog d;
    d.resize(500, 400);
    auto place = [&d](QWidget *w, int x, int y, int width, int height) {
        w->setParent(&d);
        w->setGeometry(x, y, width, height);
        return w;
    };
    place(new QLabel(QStringLiteral("&Rechercher :")), 10, 10, 90, 22);
    auto *search = static_cast<QLineEdit *>(place(new QLineEdit, 104, 10, 150, 22));
    place(new QLabel(QStringLiteral("Colonne :")), 10, 40, 90, 22);
    auto *column = new QComboBox;
    column->addItems({QStringLiteral("Nom"), QStringLiteral("Prénom")});
    place(column, 104, 40, 150, 22);
    place(new QLabel(QStringLiteral("Fichiers trouvés")), 10, 70, 200, 18);
    auto *list = static_cast<QListWidget *>(place(new QListWidget, 10, 90, 240, 100));
    auto *icon = new QToolButton;
    icon->setToolTip(QStringLiteral("Effacer cette recherche"));
    place(icon, 260, 10, 24, 24);
    // A label followed by two boxes names the first one only.
    place(new QLabel(QStringLiteral("Nombre de cases :")), 10, 200, 110, 22);
    auto *across = static_cast<QComboBox *>(place(new QComboBox, 124, 200, 50, 22));
    auto *down = static_cast<QComboBox *>(place(new QComboBox, 180, 200, 50, 22));
    across->addItem(QStringLiteral("5"));
    down->addItem(QStringLiteral("4"));
    // A label given as buddy wins over the one beside the box.
    auto *buddy = new QLabel(QStringLiteral("Sujet du message :"));
    place(buddy, 300, 300, 120, 22);
    place(new QLabel(QStringLiteral("Autre :")), 10, 240, 60, 22);
    auto *subject = static_cast<QLineEdit *>(place(new QLineEdit, 74, 240, 150, 22));
    buddy->setBuddy(subject);
    // A lone box in a framed group takes the group's caption.
    auto *group = new QGroupBox(QStringLiteral("Dossier de destination"));
    place(group, 260, 60, 220, 60);
    auto *folder = new QLineEdit(group);
    folder->setGeometry(10, 25, 200, 22);
    // A button with a caption keeps it.
    auto *ok = static_cast<QPushButton *>(place(new QPushButton(QStringLiteral("Valider")), 300, 350, 80, 26));

    d.show();
    QApplication::processEvents();
    KeyboardAccess::nameControls(&d);
    EXPECT_EQ(KeyboardAccess::spokenName(search), QStringLiteral("Rechercher"));
    // A combo box tells its value as its name on Linux: it is named by its label, which says so.
    EXPECT_EQ(column->accessibleName(), QStringLiteral("Colonne"));
    auto labelOf = [](QWidget *w) {
        QStringList labels;
        for (const auto &rel : QAccessible::queryAccessibleInterface(w)->relations(QAccessible::Label))
            labels << rel.first->text(QAccessible::Name);
        return labels;
    };
    EXPECT_EQ(labelOf(column), QStringList{QStringLiteral("Colonne :")});
    EXPECT_EQ(KeyboardAccess::spokenName(list), QStringLiteral("Fichiers trouvés"));
    EXPECT_EQ(KeyboardAccess::spokenName(icon), QStringLiteral("Effacer cette recherche"));
    EXPECT_EQ(across->accessibleName(), QStringLiteral("Nombre de cases"));
    EXPECT_EQ(labelOf(across), QStringList{QStringLiteral("Nombre de cases :")});
    EXPECT_EQ(labelOf(down), QStringList());
    EXPECT_EQ(down->accessibleName(), QString());
    EXPECT_EQ(KeyboardAccess::spokenName(subject), QStringLiteral("Sujet du message"));
    EXPECT_EQ(KeyboardAccess::spokenName(folder), QStringLiteral("Dossier de destination"));
    EXPECT_EQ(ok->accessibleName(), QString());
    EXPECT_EQ(KeyboardAccess::spokenName(ok), QStringLiteral("Valider"));
}

TEST(KeyboardAccess, OnlyTheDefaultButtonStaysAutoDefault)
{
    QDialog d;
    auto *browse = new QPushButton(QStringLiteral("..."), &d);
    auto *create = new QPushButton(QStringLiteral("Créer"), &d);
    auto *close = new QPushButton(QStringLiteral("Fermer"), &d);
    create->setDefault(true);
    KeyboardAccess::settleDefaultButton(&d);
    EXPECT_FALSE(browse->autoDefault());
    EXPECT_TRUE(create->autoDefault());
    EXPECT_FALSE(close->autoDefault());
    d.show();
    QApplication::processEvents();
    EXPECT_FALSE(browse->isDefault());
    EXPECT_TRUE(create->isDefault());
}

// The pages of a tab widget stand in a stack that a screen reader announces when the focus enters
// a page: named by the page's tab (its letter mark dropped), following the current page.
TEST(KeyboardAccess, APagesStackIsNamedByItsCurrentTab)
{
    installHeldAccessible(); // the program's interfaces, as its start puts them in place
    QDialog d;
    auto *tabs = new QTabWidget(&d);
    tabs->addTab(new QLineEdit, QStringLiteral("&Couleurs"));
    tabs->addTab(new QLineEdit, QStringLiteral("Colonnes"));
    d.show();
    QApplication::processEvents();
    KeyboardAccess::nameControls(&d);
    auto *stack = tabs->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(stack, nullptr);
    QAccessibleInterface *pages = QAccessible::queryAccessibleInterface(stack);
    ASSERT_NE(pages, nullptr);
    // A group, not a layered pane: Orca reads a layered pane with a count of its children it finds
    // shown ("Couleurs 0 élément").
    EXPECT_EQ(pages->role(), QAccessible::Grouping);
    EXPECT_EQ(pages->text(QAccessible::Name), QStringLiteral("Couleurs"));
    const auto shownPages = [&] {
        QStringList shown;
        for (int i = 0; i < pages->childCount(); ++i)
            if (QAccessibleInterface *page = pages->child(i); page && !page->state().invisible)
                shown << page->text(QAccessible::Name);
        return shown;
    };
    EXPECT_EQ(shownPages().size(), 1);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(pages->text(QAccessible::Name), QStringLiteral("Colonnes"));
    EXPECT_EQ(shownPages().size(), 1);
    EXPECT_EQ(pages->child(1)->object(), tabs->widget(1));
    EXPECT_FALSE(pages->child(1)->state().invisible);
}

// A closed combo box's value chosen with the arrows is heard as it changes, once for each arrow: it
// is announced (a screen reader ignores a combo box's new name), and the focus stays on the box (told
// on an item of the box's list, which stands in a window of its own, it would have the list introduced,
// "Trier selon. Liste à 3 éléments."). A box that takes a text too is heard by its text box, whose
// text the value replaces: it announces nothing (the value would be said twice).
TEST(KeyboardAccess, AValueChosenWithTheArrowsInAClosedComboBoxIsTold)
{
    QDialog d;
    d.resize(300, 100);
    auto *label = new QLabel(QStringLiteral("Trier selon :"), &d);
    label->setGeometry(10, 10, 90, 22);
    auto *combo = new QComboBox(&d);
    combo->addItems({QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Service")});
    combo->setGeometry(104, 10, 150, 22);
    auto *editable = new QComboBox(&d); // the name search's mode: a box that takes a text too
    editable->setEditable(true);
    editable->addItems({QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Nom et prénom")});
    editable->setGeometry(104, 40, 150, 22);
    auto *label2 = new QLabel(QStringLiteral("Recherche sur :"), &d);
    label2->setGeometry(10, 40, 90, 22);
    d.show();
    QApplication::setActiveWindow(&d);
    KeyboardAccess::nameControls(&d);
    for (QComboBox *box : {combo, editable}) {
        SCOPED_TRACE(box->accessibleName().toStdString());
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        test::ScreenReaderEvents heard;
        QTest::keyClick(box, Qt::Key_Down);
        QApplication::processEvents();
        QTest::keyClick(box, Qt::Key_Down);
        QApplication::processEvents();
        const QStringList chosen{box->itemText(1), box->itemText(2)};
        if (box->isEditable()) {
            QStringList texts; // what its text box told, at each change
            for (const test::HeardEvent &e : heard.events)
                if (e.object == box->lineEdit()
                    && (e.type == QAccessible::TextUpdated || e.type == QAccessible::TextInserted))
                    texts << e.value;
            EXPECT_EQ(texts, chosen);
        }
        box->setCurrentIndex(0); // set by the program, not chosen: not told
        QApplication::processEvents();
        EXPECT_EQ(heard.announced(), box->isEditable() ? QStringList() : chosen);
        for (const test::HeardEvent &e : heard.events) {
            if (e.type == QAccessible::Focus) {
                EXPECT_TRUE(e.object == box || e.object == box->lineEdit())
                    << "focus told on " << (e.object ? e.object->metaObject()->className() : "nothing") << " "
                    << e.name.toStdString();
            }
        }
    }
}

// A line box that never held a text moves its caret (to the start) the first time it takes the
// focus, and Qt tells that move to screen readers before it tells the focus: Orca takes the move for
// the focus, silently, and then says nothing of the box. Once its window's controls are named, such a
// box takes the focus without a caret move, as a box that holds a text does; typing moves the caret.
TEST(KeyboardAccess, AnEmptyLineBoxTakesTheFocusWithoutACaretMove)
{
    KeyboardAccess::install();
    QDialog d;
    auto *first = new QPushButton(QStringLiteral("Annuler"), &d);
    first->setGeometry(10, 10, 90, 22);
    auto *label = new QLabel(QStringLiteral("Nom de sauvegarde :"), &d);
    label->setGeometry(10, 40, 120, 22);
    auto *empty = new QLineEdit(&d);
    empty->setGeometry(134, 40, 150, 22);
    auto *filled = new QLineEdit(QStringLiteral("Equipe"), &d);
    filled->setGeometry(134, 70, 150, 22);
    auto *later = new QLineEdit(&d); // shown after its window: readied with the window's new controls
    later->setGeometry(134, 100, 150, 22);
    later->hide();
    QStringList moves; // "<box>:<old>-><new>"
    const QList<QLineEdit *> boxes{empty, filled, later};
    for (int i = 0; i < boxes.size(); ++i)
        QObject::connect(boxes[i], &QLineEdit::cursorPositionChanged, [&moves, i](int from, int to) {
            moves << QStringLiteral("%1:%2->%3").arg(i).arg(from).arg(to);
        });
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    later->show();
    QApplication::processEvents();
    first->setFocus(Qt::TabFocusReason);
    moves.clear();

    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(empty->hasFocus());
    QTest::keyClick(empty, Qt::Key_Tab);
    ASSERT_TRUE(filled->hasFocus());
    QTest::keyClick(filled, Qt::Key_Tab);
    ASSERT_TRUE(later->hasFocus());
    EXPECT_EQ(moves, QStringList()) << moves.join(QLatin1Char(' ')).toStdString();
    QTest::keyClicks(later, QStringLiteral("ab"));
    EXPECT_EQ(moves, (QStringList{QStringLiteral("2:0->1"), QStringLiteral("2:1->2")}));
}

// A window opens with the focus on its first input control: when the Tab chain starts with a button
// (here "Envoyer" on a toolbar, before a box), the focus Qt gives at the opening goes on to the box,
// and the user still reaches the button by Shift+Tab. A window of buttons alone keeps its focus.
TEST(KeyboardAccess, AWindowOpensOnItsFirstInputControlNeverOnAButton)
{
    KeyboardAccess::install();
    {
        OpeningDialog d;
        auto *send = new QToolButton(&d);
        send->setText(QStringLiteral("Envoyer"));
        send->setFocusPolicy(Qt::TabFocus);
        auto *box = new QComboBox(&d);
        box->addItems({QStringLiteral("Courriel"), QStringLiteral("Service")});
        box->move(0, 40);
        QWidget::setTabOrder(send, box);
        d.show();
        d.activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), send);
    }
    {
        OpeningDialog d;
        auto *ok = new QPushButton(QStringLiteral("OK"), &d);
        new QPushButton(QStringLiteral("Annuler"), &d);
        d.show();
        d.activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), ok);
    }
}

// A window of buttons alone opens on the button it names as doing nothing, whatever its words and
// its captions: "Non" of a question that empties a column; "Annuler" of a question whose "Non" goes on
// another way.
TEST(KeyboardAccess, AWindowOfButtonsAloneOpensOnTheButtonItNamesSafe)
{
    KeyboardAccess::install();
    const struct {
        const char *question;
        QStringList captions;
        int safe;
    } cases[] = {
        {"Etes-vous sûr de vouloir vider cette colonne ?", {"Oui", "Non"}, 1},
        {"Un fichier portant le même nom existe déjà.\nVoulez-vous le supprimer ?", {"Oui", "Non", "Annuler"}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.question);
        OpeningDialog d;
        d.setWindowTitle(QStringLiteral("OMBRIX - Question"));
        new QLabel(QString::fromUtf8(c.question), &d);
        QList<QPushButton *> buttons;
        for (int i = 0; i < c.captions.size(); ++i) {
            buttons << new QPushButton(c.captions[i], &d);
            buttons.last()->move(80 * i, 40);
        }
        KeyboardAccess::setSafeButton(buttons[c.safe]);
        d.show();
        d.activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), buttons[c.safe])
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    }
}


// Announcements made one after the other come from notifications of their own: a screen reader that
// falls behind drops a notification's showing when a later showing of the same object waits in its
// queue, taking it for a repeat (the board opened, said just before the next menu's name, was lost).
TEST(KeyboardAccess, AnnouncementsInARowAreEachTheirOwnNotification)
{
    QList<QObject *> sources;
    QStringList texts;
    KeyboardAccess::setListener([&](QAccessibleEvent *event) {
        QAccessibleInterface *i = event->accessibleInterface();
        if (event->type() == QAccessible::ObjectShow && i && i->role() == QAccessible::Notification) {
            sources << event->object();
            texts << i->text(QAccessible::Name);
        }
    });
    const QStringList said = {QStringLiteral("Visagerie Classe ouvert, 28 personnes"), QStringLiteral("Fichier"),
                              QStringLiteral("Edition"), QStringLiteral("Fichier")};
    for (int round = 0; round < 3; ++round)
        for (const QString &text : said)
            KeyboardAccess::announce(text);
    KeyboardAccess::setListener({});
    ASSERT_EQ(sources.size(), 12);
    EXPECT_EQ(texts.mid(0, 4), said);
    // Any two of a few announcements in a row are different objects, each keeping its own words.
    for (qsizetype i = 0; i < sources.size(); ++i)
        for (qsizetype j = i + 1; j < sources.size() && j < i + 6; ++j)
            EXPECT_NE(sources.at(i), sources.at(j)) << i << " " << j;
    QAccessibleInterface *last = QAccessible::queryAccessibleInterface(sources.last());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text(QAccessible::Name), said.last());
}

#include "test_keyboard_access.moc"
