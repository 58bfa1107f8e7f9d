#include "platform/MsgBox.h"
#include "platform/widgets/LiveHandlers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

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
