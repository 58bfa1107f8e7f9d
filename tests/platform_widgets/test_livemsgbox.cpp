#include "platform/MsgBox.h"
#include "platform/widgets/LiveHandlers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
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
        int style;
        QString press;
        int answer;
    };
    const QList<Case> cases = {
        {QStringLiteral("La version <b>11.1</b> de OMBRIX est téléchargeable sur\nhttp://a/"), vbInformation,
         QStringLiteral("OK"), vbOK},
        {QStringLiteral("Supprimer <i>Dupont & Fils</i> ?"), vbYesNo | vbQuestion, QStringLiteral("Non"), vbNo},
        {QStringLiteral("<html><body>Erreur</body></html>"), vbRetryCancel, QStringLiteral("Annuler"), vbCancel},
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
