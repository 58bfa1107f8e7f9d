// Every multi-line box that the menus reach takes a paste (Ctrl+V, Shift+Insert, a middle click) of
// whatever the clipboard holds: nothing at all, a clipboard without any format (nothing copied yet in
// the session, or the program that copied has quit), data whose owner vanished before it was read, a
// picture alone, HTML alone, another program's text and our own text. Nothing is pasted from an empty
// clipboard, the text is pasted from a text clipboard, and the program goes on.
#include "CupsScheduler.h"
#include "WindowFixture.h"

#include "photos/viewer/MissingPhotos.h"
#include "photos/viewer/forms/FrmListePhoto.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <functional>

using namespace ombrix;
using namespace ombrix::test;
using testsupport::CupsScheduler;

namespace {

// What another program left on the clipboard when it quit: it had named its formats, but the data
// can no longer be read.
class VanishedOwnerData : public QMimeData {
public:
    QStringList formats() const override { return {QStringLiteral("text/plain"), QStringLiteral("text/html")}; }
    bool hasFormat(const QString &type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString &, QMetaType) const override { return {}; }
};

struct ClipboardKind {
    const char *name;
    std::function<QMimeData *()> make; // null: the clipboard is cleared
    QString pasted;                    // the text the box must then hold; empty: nothing pasted
    bool checked = true;               // false: only that the program goes on
};

const QString kOurText = u("Texte collé 42");
const QString kTheirText = u("Réunion à 18 h");

QList<ClipboardKind> clipboardKinds()
{
    return {
        {"empty clipboard", [] { return new QMimeData; }, QString()},
        {"cleared clipboard", nullptr, QString()},
        {"vanished owner", [] { return new VanishedOwnerData; }, QString()},
        {"picture alone",
         [] {
             auto *d = new QMimeData;
             QImage image(8, 8, QImage::Format_RGB32);
             image.fill(Qt::red);
             d->setImageData(image);
             return d;
         },
         QString(), false},
        {"HTML alone",
         [] {
             auto *d = new QMimeData;
             d->setHtml(u("<p><b>Gras</b> collé</p>"));
             return d;
         },
         QString(), false},
        {"another program's text",
         [] {
             auto *d = new QMimeData;
             d->setData(QStringLiteral("UTF8_STRING"), kTheirText.toUtf8());
             d->setData(QStringLiteral("text/plain"), kTheirText.toUtf8());
             return d;
         },
         kTheirText},
        {"our text",
         [] {
             auto *d = new QMimeData;
             d->setText(kOurText);
             return d;
         },
         kOurText},
    };
}

void setClipboard(const ClipboardKind &kind, QClipboard::Mode mode)
{
    QClipboard *c = QGuiApplication::clipboard();
    if (!kind.make)
        c->clear(mode);
    else
        c->setMimeData(kind.make(), mode);
}

QString boxText(QWidget *box)
{
    if (auto *t = qobject_cast<QTextEdit *>(box))
        return t->toPlainText();
    return qobject_cast<QPlainTextEdit *>(box)->toPlainText();
}

void clearBox(QWidget *box)
{
    if (auto *t = qobject_cast<QTextEdit *>(box))
        t->clear();
    else
        qobject_cast<QPlainTextEdit *>(box)->clear();
}

bool editable(QWidget *box)
{
    if (auto *t = qobject_cast<QTextEdit *>(box))
        return !t->isReadOnly();
    auto *p = qobject_cast<QPlainTextEdit *>(box);
    return p && !p->isReadOnly();
}

// Brings the tab or page holding `w` to the front, so that the box shows as a user reaches it.
void bringToFront(QWidget *w)
{
    for (QWidget *child = w, *p = w->parentWidget(); p && !child->isWindow(); child = p, p = p->parentWidget()) {
        if (auto *stack = qobject_cast<QStackedWidget *>(p)) {
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(child);
            else
                stack->setCurrentWidget(child);
        }
    }
}

// Pastes every kind of clipboard into every editable multi-line box of `window`, in the three ways a
// user pastes. Returns the number of boxes.
int pasteIntoEveryBox(QWidget *window, const QString &where)
{
    QList<QWidget *> boxes;
    for (QAbstractScrollArea *a : window->findChildren<QAbstractScrollArea *>())
        if (editable(a))
            boxes << a;
    const bool selection = QGuiApplication::clipboard()->supportsSelection();
    for (QWidget *box : boxes) {
        bringToFront(box);
        box->setFocus();
        QApplication::processEvents();
        const QString name = where + u(" / ") + box->objectName();
        auto *area = static_cast<QAbstractScrollArea *>(box);
        for (const ClipboardKind &kind : clipboardKinds()) {
            enum Way { CtrlV, ShiftInsert, MiddleClick };
            for (const Way way : {CtrlV, ShiftInsert, MiddleClick}) {
                const char *wayName = way == CtrlV ? "Ctrl+V" : way == ShiftInsert ? "Shift+Insert" : "middle click";
                clearBox(box);
                setClipboard(kind, way == MiddleClick && selection ? QClipboard::Selection : QClipboard::Clipboard);
                if (way == CtrlV)
                    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                else if (way == ShiftInsert)
                    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
                else
                    QTest::mouseClick(area->viewport(), Qt::MiddleButton, {}, QPoint(5, 5));
                QApplication::processEvents();
                if (!kind.checked)
                    continue;
                // Where the system keeps no mouse selection, a middle click pastes nothing.
                const QString expected = way == MiddleClick && !selection ? QString() : kind.pasted;
                const QString got = boxText(box);
                if (expected.isEmpty()) {
                    EXPECT_EQ(got, QString()) << name.toStdString() << ", " << kind.name << ", " << wayName;
                } else {
                    EXPECT_TRUE(got.contains(expected))
                        << name.toStdString() << ", " << kind.name << ", " << wayName << ": " << got.toStdString();
                }
            }
        }
        clearBox(box);
    }
    QGuiApplication::clipboard()->clear();
    return boxes.size();
}

class PasteTest : public WindowTest {
protected:
    // Runs `open` and, as soon as a new modal window shows, pastes into its boxes, then closes it.
    // Returns the number of boxes pasted into (-1 when no window showed).
    int pasteInModal(const QString &where, const std::function<void()> &open)
    {
        QPointer<QWidget> before = QApplication::activeModalWidget();
        int count = -1;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *m = QApplication::activeModalWidget();
            if (count >= 0 || !m || m == before)
                return;
            poll.stop();
            count = pasteIntoEveryBox(m, where);
            if (auto *d = qobject_cast<QDialog *>(m))
                d->reject();
            else
                m->close();
        });
        poll.start();
        open();
        poll.stop();
        QApplication::processEvents();
        return count;
    }
};

} // namespace

TEST_F(PasteTest, EveryMultiLineBoxPastesWhateverTheClipboardHolds)
{
    CupsScheduler cups; // the print dialog wants a printer
    if (CupsScheduler::available()) {
        QString error;
        ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    }
    startWith({{u("Martin"), u("Léa"), u("6A"), u("lea@example.org")}, {u("Durand"), u("Paul"), u("5B")}});
    // A fresh session starts with nothing copied.
    QGuiApplication::clipboard()->clear();

    struct Entry {
        const char *menu;
        const char *where;
    };
    const Entry entries[] = {
        {"Mnu_Mail", "Diffusion par email"},
        {"Mnu_CreatePDF", "Créer un fichier PDF"},
        {"Mnu_OmbrixWeb", "Créer des pages Web"},
        {"Mnu_Wizard", "Assistant de création de visageries"},
        {"Mnu_Insert", "Insérer/Supprimer/Déplacer des colonnes"},
    };
    for (const Entry &e : entries)
        EXPECT_GT(pasteInModal(u(e.where), [&] { trigger(e.menu); }), 0) << e.where;
    if (CupsScheduler::available()) {
        EXPECT_GT(pasteInModal(u("Impression du visagerie"), [&] { trigger("Mnu_Print"); }), 0);
    }

    // The multi-line editor: a double click on a cell that is neither the name nor the first name.
    EXPECT_GT(pasteInModal(u("éditeur multiligne"), [&] { doubleClickCell(1, 2); }), 0);

    // The missing-photo list of the outputs, as an export shows it.
    photos::installListePhotoWindow();
    EXPECT_GT(pasteInModal(u("photos absentes"), [] { photos::Lister_Photos_Absentes({u("/nulle/part/martin.jpg")}); }), 0);
    photos::setListePhotoWindow(nullptr);

    // Préférences stays open beside the other windows.
    trigger("Mnu_Pref_Onglet(1)");
    QWidget *prefs = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPref") && w->isVisible())
            prefs = w;
    ASSERT_NE(prefs, nullptr);
    EXPECT_GT(pasteIntoEveryBox(prefs, u("Préférences")), 0);
    prefs->close();
    QApplication::processEvents();
}
