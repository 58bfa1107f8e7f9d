// Enter and Space in the windows of the program, with real key events on the real controls: Enter on
// a focused button presses that button and no other (Space too); Enter in another control presses
// the window's default button where the window marks one ("Valider", "OK"), else nothing. "Annuler"
// and Esc never save.
#include "CupsScheduler.h"
#include "WindowDriver.h"

#include "editing/forms/FrmMultiLine.h"
#include "mainwindow/commands/PreferencesCommands.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/files/SpecialFolders.h"
#include "prefs/forms/FrmPref.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>

using namespace ombrix;
using namespace ombrix::tabletest;
using testsupport::CupsScheduler;

namespace {

QString settingsFile() { return SpecialFolders::dataFolder() + QStringLiteral("Config_Ombrix.ini"); }

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString captionOf(const QAbstractButton *b)
{
    return b->text().isEmpty() ? b->objectName() : QString(b->text()).remove(QLatin1Char('&'));
}

// A control of `window` by its object name, else a button by its caption.
QWidget *control(QWidget *window, const QString &name)
{
    if (QWidget *w = window->findChild<QWidget *>(name))
        return w;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (captionOf(b) == name)
            return b;
    return nullptr;
}

struct KeyCase {
    const char *entry;   // the menu entry that opens the window
    const char *focus;   // the control that has the focus (object name or caption)
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *pressed; // the buttons the key pressed, in order, joined by "|"
    bool stillOpen;
    const char *effect;  // what changed: "réglages enregistrés", "Durand supprimé", "message" (a box) or ""
};

// Durand (no photo) is the current person; the preferences have a box ticked before the key.
const KeyCase kWithAndWithoutDefault[] = {
    // Préférences: "Valider" is the default.
    {"Mnu_Pref_Onglet(3)", "cmdCancel", Qt::Key_Return, {}, "Annuler", false, ""},
    {"Mnu_Pref_Onglet(3)", "cmdCancel", Qt::Key_Enter, Qt::KeypadModifier, "Annuler", false, ""},
    {"Mnu_Pref_Onglet(3)", "cmdCancel", Qt::Key_Space, {}, "Annuler", false, ""},
    {"Mnu_Pref_Onglet(3)", "chkOption(7)", Qt::Key_Escape, {}, "", false, ""},
    {"Mnu_Pref_Onglet(3)", "chkOption(7)", Qt::Key_Return, {}, "Valider", false, "réglages enregistrés"},
    {"Mnu_Pref_Onglet(3)", "cmdOK", Qt::Key_Return, {}, "Valider", false, "réglages enregistrés"},
    {"Mnu_Pref_Onglet(3)", "txtCasse", Qt::Key_Return, {}, "", true, ""}, // a new line in the list
    {"Mnu_Pref_Onglet(4)", "txtMail", Qt::Key_Return, {}, "Valider", false, "réglages enregistrés"},
    {"Mnu_Pref_Onglet(0)", "cmdColor", Qt::Key_Return, {}, "Couleurs par défaut", true, ""},
    {"Mnu_Pref_Onglet(0)", "cmdPalette", Qt::Key_Return, {}, "cmdPalette", true, ""},
    // "Suppression de données": no default; its buttons answer Enter and Space.
    {"Mnu_Suppr", "Oui", Qt::Key_Return, {}, "Oui", false, "Durand supprimé"},
    {"Mnu_Suppr", "Oui", Qt::Key_Space, {}, "Oui", false, "Durand supprimé"},
    {"Mnu_Suppr", "Non", Qt::Key_Return, {}, "Non", false, ""},
    // The about box: "OK" is the default.
    {"Mnu_About", "OK", Qt::Key_Return, {}, "OK", false, ""},
    // The e-mail window: no default; mail leaves by "Envoyer" alone (here the account is not set, so
    // that "Envoyer" ends on the settings message and the window comes back).
    {"Mnu_Mail", "txtSubject", Qt::Key_Return, {}, "", true, ""},
    {"Mnu_Mail", "cboCol_EMail", Qt::Key_Return, {}, "", true, ""},
    {"Mnu_Mail", "HfgdSelect", Qt::Key_Return, {}, "", true, ""},
    {"Mnu_Mail", "txtBODY", Qt::Key_Return, {}, "", true, ""},
    {"Mnu_Mail", "cmdCoche(0)", Qt::Key_Return, {}, "Tout coché", true, ""},
    {"Mnu_Mail", "Joindre", Qt::Key_Return, {}, "Joindre", true, ""},
    {"Mnu_Mail", "Envoyer", Qt::Key_Return, {}, "Envoyer", true, "message"},
    {"Mnu_Mail", "Envoyer", Qt::Key_Space, {}, "Envoyer", true, "message"},
};

class EnterKeys : public WindowDriver {
protected:
    // Opens the window of the case, gives the focus to its control, plays the key and tells what
    // happened.
    void run(const KeyCase &c)
    {
        SCOPED_TRACE(QStringLiteral("%1, %2, key %3").arg(QString::fromLatin1(c.entry), QString::fromLatin1(c.focus)).arg(c.key).toStdString());
        SetUp(); // a fresh data folder: nothing saved by the case before
        startWith(troisEleves());
        select(rowOf(u("Durand")), 0);
        CommonDialogResponder commonDialogs;
        QStringList pressed;
        bool acted = false, open = true;
        QByteArray settingsBefore;
        whenShown<QDialog>([&](QDialog *d) {
            const QPointer<QDialog> window(d);
            d->activateWindow();
            QApplication::processEvents();
            if (auto *prefs = qobject_cast<prefs::FrmPref *>(d)) {
                // A choice changed, so that a save would show in the settings file.
                prefs->chkOption(7)->setFocus(Qt::TabFocusReason);
                QTest::keyClick(prefs->chkOption(7), Qt::Key_Space);
            }
            settingsBefore = bytesOf(settingsFile());
            for (QAbstractButton *b : d->findChildren<QAbstractButton *>())
                if (!qobject_cast<QRadioButton *>(b))
                    QObject::connect(b, &QAbstractButton::clicked, d, [&pressed, b] { pressed << captionOf(b); });
            QWidget *target = control(d, QString::fromLatin1(c.focus));
            acted = true;
            if (!target) {
                ADD_FAILURE() << "no control " << c.focus << " in " << d->metaObject()->className() << " " << qPrintable(d->windowTitle());
                d->reject();
                return;
            }
            target->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), target);
            boxes.clear(); // only the boxes the key brings count
            QTest::keyClick(target, c.key, c.modifiers);
            QApplication::processEvents();
            open = window && window->isVisible();
            if (window && window->isVisible())
                window->reject();
        });
        trigger(c.entry);
        for (int i = 0; i < 300 && !acted; ++i)
            QTest::qWait(10);
        QApplication::processEvents();
        EXPECT_TRUE(acted);
        EXPECT_EQ(pressed.join(QLatin1Char('|')), u(c.pressed));
        EXPECT_EQ(open, c.stillOpen);
        QStringList effect;
        if (bytesOf(settingsFile()) != settingsBefore)
            effect << u("réglages enregistrés");
        if (rowOf(u("Durand")) < 0)
            effect << u("Durand supprimé");
        if (!boxTexts().isEmpty())
            effect << u("message");
        EXPECT_EQ(effect.join(QLatin1Char('|')), u(c.effect));
        window->close();
        window.reset();
    }
};

} // namespace

TEST_F(EnterKeys, EnterPressesTheFocusedButtonElseTheWindowsDefaultOnly)
{
    for (const KeyCase &c : kWithAndWithoutDefault)
        run(c);
}

TEST_F(EnterKeys, ThePrinterSettingsAnswerEnterOnAnnulerAndInABox)
{
    if (!CupsScheduler::available())
        GTEST_SKIP() << "cupsd is not installed";
    CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << qPrintable(error);
    const KeyCase cases[] = {
        {"Mnu_ConfigPrint", "cmdCancel", Qt::Key_Return, {}, "Annuler", false, ""},
        {"Mnu_ConfigPrint", "txtCopies", Qt::Key_Return, {}, "OK", false, ""},
        {"Mnu_ConfigPrint", "cmdOK", Qt::Key_Space, {}, "OK", false, ""},
    };
    for (const KeyCase &c : cases)
        run(c);
}

// Text typed as soon as the multi-line editor opens goes into its text, after the cell's text.
TEST_F(WindowDriver, TheMultiLineEditorKeepsTextTypedAtOnceAfterTheCellsText)
{
    startWith({{"Martin", "Paul", u("Paris") + QChar(0x00A4) + u("Lyon")}, {"Durand", "Anne", "x"}});
    const int r = rowOf(u("Martin"));
    select(r, 2);
    QString focusAtOpening;
    whenShown<FrmMultiLine>([&](FrmMultiLine *d) {
        // The control that the window gives the keys to (it has the focus once the window is active).
        focusAtOpening = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        // The keys go to the window, which hands them to its focused control, as the keyboard does.
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
        for (const char c : {'N', 'i', 'c', 'e'})
            QTest::keyClick(d->windowHandle(), c);
        d->close();
    });
    const QRect cell = window->gridView()->cellRect(r, 2, window->gridView()->viewport());
    QTest::mouseDClick(window->gridView()->viewport(), Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
    EXPECT_EQ(focusAtOpening, u("txtMultiLine"));
    const QString joined = QStringList{u("Paris"), u("Lyon"), u("Nice")}.join(QChar(0x00A4));
    EXPECT_EQ(grid().TextMatrix(r, 2), joined);
    EXPECT_EQ(cellOf(saved(), "Martin*Paul", 2), joined);
}
