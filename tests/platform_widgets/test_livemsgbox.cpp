#include "platform/boxes/InputBox.h"
#include "platform/boxes/MsgBox.h"
#include "platform/boxes/widgets/LiveHandlers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QAccessible>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

using namespace ombrix;

namespace {
struct Seen {
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QString title;
};
} // namespace

TEST(LiveMsgBox, ShowsTagsAsTypedAndAnswersWithTheButtonPressed)
{
    installLiveHandlers();
    struct Case {
        QString text;
        MsgBoxStyle style;
        QString press;
        int answer;
    };
    const QList<Case> cases = {
        {QStringLiteral("La version <b>11.1</b> de OMBRIX est téléchargeable sur\nhttp://a/"), vbInformation,
         QStringLiteral("OK"), vbOK},
        {QStringLiteral("Supprimer <i>Dupont & Fils</i> ?"), vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Non"), vbNo},
        {QStringLiteral("<html><body>Erreur</body></html>"), vbRetryCancel | vbDefaultButton1, QStringLiteral("Annuler"), vbCancel},
    };
    for (const Case &c : cases) {
        Seen seen;
        QTimer::singleShot(0, [&seen, &c] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (!box || !box->isVisible())
                    continue;
                seen.title = box->windowTitle();
                if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                    seen.shown = label->text();
                    seen.format = label->textFormat();
                }
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == c.press)
                        b->click();
            }
        });
        const int answer = MsgBox(c.text, c.style, QStringLiteral("OMBRIX - Essai"));
        EXPECT_EQ(answer, c.answer) << c.text.toStdString();
        EXPECT_EQ(seen.format, Qt::PlainText) << c.text.toStdString();
        EXPECT_EQ(seen.shown, c.text);
        EXPECT_EQ(seen.title, QStringLiteral("OMBRIX - Essai"));
    }
    setMsgBoxHandler(nullptr);
}

// A box opens on the button its call states in the style (first, second, third), never on one guessed
// from its words; the responder tells the same button.
TEST(LiveMsgBox, OpensOnTheButtonItsCallStates)
{
    installLiveHandlers();
    const struct {
        const char *text;
        MsgBoxStyle style;
        const char *opensOn;
        int answer;
    } cases[] = {
        {"Etes-vous sûr de vouloir effectuer cette opération sur les colonnes ?", vbYesNo | vbQuestion | vbDefaultButton2, "Non", vbNo},
        {"Voulez-vous vraiment supprimer ce fichier ?", vbYesNo | vbQuestion | vbDefaultButton1, "Oui", vbYes},
        {"Un fichier porte déjà ce nom.", vbYesNoCancel | vbDefaultButton3, "Annuler", vbCancel},
        {"Le fichier est ouvert.", vbOKCancel | vbDefaultButton2, "Annuler", vbCancel},
        {"Continuer ?", vbYesNo | vbDefaultButton1, "Oui", vbYes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        QString defaultCaption;
        QTimer::singleShot(0, [&defaultCaption] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (!box || !box->isVisible())
                    continue;
                if (box->defaultButton())
                    defaultCaption = box->defaultButton()->text();
                box->reject();
            }
        });
        MsgBox(QString::fromUtf8(c.text), c.style, QStringLiteral("OMBRIX - Essai"));
        EXPECT_EQ(defaultCaption, QString::fromUtf8(c.opensOn));
        EXPECT_EQ(msgBoxOpeningAnswer(c.style), c.answer);
        MsgBoxResponder responder;
        MsgBox(QString::fromUtf8(c.text), c.style);
        ASSERT_EQ(responder.boxes().size(), 1);
        EXPECT_EQ(responder.boxes()[0].openingAnswer(), c.answer);
    }
    setMsgBoxHandler(nullptr);
}

namespace {
// Whether `w` is the active window within a while (a tool window counts as active with its parent
// for QWidget::isActiveWindow: the application's active window is asked).
bool becomesActive(QWidget *w)
{
    for (int i = 0; i < 50 && QApplication::activeWindow() != w; ++i)
        QTest::qWait(20);
    QTest::qWait(50); // an activation of another window on its way comes now
    return QApplication::activeWindow() == w;
}
} // namespace

// After a box or a question, the window it came from is the active window again, its focus on the
// control it came from, whichever window the window system activated as the box closed (the main
// window, under a window that stays above it such as Préférences): the keys typed next go to that
// control, never to the window underneath.
TEST(LiveMsgBox, TheFocusGoesBackToTheWindowAndControlItCameFrom)
{
    const InputBoxHandler inputBefore = setInputBoxHandler(nullptr); // kept as it is, given back below
    installLiveHandlers();
    QWidget main;
    main.setWindowTitle(QStringLiteral("Ombrix"));
    auto *grid = new QLineEdit(&main); // stands for the main window's grid
    main.resize(400, 300);
    main.show();
    QDialog prefs(&main, Qt::Tool);
    prefs.setWindowTitle(QStringLiteral("Préférences"));
    auto *layout = new QVBoxLayout(&prefs);
    auto *server = new QLineEdit(QStringLiteral("smtp.exemple.fr"), &prefs);
    auto *port = new QLineEdit(QStringLiteral("12a"), &prefs);
    layout->addWidget(server);
    layout->addWidget(port);
    prefs.show();
    const struct {
        const char *what;
        std::function<void()> ask;
    } cases[] = {
        {"a box", [] { MsgBox(QStringLiteral("Le port du serveur SMTP doit être un nombre entier de 1 à 65535."), vbExclamation); }},
        {"a question", [] { InputBox(QStringLiteral("Nom du dossier :"), QStringLiteral("Nouveau dossier")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        prefs.activateWindow();
        ASSERT_TRUE(becomesActive(&prefs));
        port->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), port);
        // The box answered as a user does; as it goes, the window system activates the main window
        // (its activation comes to the program after the box has closed).
        QTimer::singleShot(0, [&main] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            main.activateWindow();
            if (auto *dialog = qobject_cast<QDialog *>(box))
                dialog->done(QDialog::Accepted);
        });
        c.ask();
        EXPECT_TRUE(becomesActive(&prefs)) << "active: "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
        EXPECT_EQ(QApplication::focusWidget(), port);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8725"));
        EXPECT_EQ(port->text(), QStringLiteral("12a8725"));
        EXPECT_TRUE(grid->text().isEmpty()) << "typed into the window underneath";
        port->setText(QStringLiteral("12a"));
    }
    setMsgBoxHandler(nullptr);
    setInputBoxHandler(inputBefore);
}

// A box whose text runs longer than the screen (an update's question naming forty persons and its
// columns, the photo search's end naming those without a photo) keeps its buttons on the screen: the
// text scrolls, whole, in a read-only text with a caret that Tab reaches from the buttons and a
// screen reader reads by lines; the box still opens on its default button.
TEST(LiveMsgBox, ALongTextScrollsAndTheButtonsStayOnTheScreen)
{
    installLiveHandlers();
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("Martin Léa (ligne %1) : « photos/martin_lea_%1.jpg » devient « DP »").arg(i);
    const QString text = lines.join(u'\n');
    for (const QString &shownText : {text, QStringLiteral("Supprimer ces personnes ?")}) {
        SCOPED_TRACE(shownText.size());
        const bool isLong = shownText == text;
        bool onScreen = false, seenWhole = false, pressed = false, onDefault = false, tabReachesText = false;
        QString secondLine = QStringLiteral("(not read)");
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (!box || !box->isVisible())
                    continue;
                const QRect area = box->screen()->availableGeometry();
                onScreen = area.contains(box->frameGeometry());
                for (QAbstractButton *b : box->buttons())
                    onScreen = onScreen && b->isVisible()
                               && area.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
                auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                auto *plain = box->findChild<QPlainTextEdit *>();
                if (!isLong) {
                    seenWhole = label && label->text() == shownText && label->isVisible() && !plain;
                } else if (plain) {
                    seenWhole = plain->toPlainText() == shownText && plain->isVisible() && plain->isReadOnly()
                                && (plain->textInteractionFlags() & Qt::TextSelectableByKeyboard)
                                && !plain->accessibleName().isEmpty();
                    // Read by lines: the line at the caret once it has gone down one.
                    QApplication::setActiveWindow(box);
                    onDefault = box->focusWidget() == box->defaultButton();
                    QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
                    tabReachesText = plain->hasFocus();
                    if (tabReachesText) {
                        QTest::keyClick(plain, Qt::Key_Down);
                        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(plain);
                        QAccessibleTextInterface *t = a ? a->textInterface() : nullptr;
                        if (t) {
                            int from = 0, to = 0;
                            secondLine = t->textAtOffset(t->cursorPosition(), QAccessible::LineBoundary, &from, &to)
                                             .trimmed();
                        }
                    }
                }
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == QStringLiteral("Non")) {
                        pressed = true;
                        b->click();
                    }
            }
        });
        EXPECT_EQ(MsgBox(shownText, vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("OMBRIX - Essai")), vbNo);
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(onScreen);
        EXPECT_TRUE(seenWhole);
        if (isLong) {
            EXPECT_TRUE(onDefault) << "the box did not open on \"Non\"";
            EXPECT_TRUE(tabReachesText);
            // The second line (or its first part, where the box wraps it).
            EXPECT_TRUE(!secondLine.isEmpty() && lines.at(1).startsWith(secondLine)) << secondLine.toStdString();
        }
    }
    setMsgBoxHandler(nullptr);
}
