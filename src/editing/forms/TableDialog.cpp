/*
 * Gives the table-editing dialogs a fixed size set in twips, a centred place on the primary screen
 * and F1 help. A derived constructor calls setSizeTwips; the first show may then enlarge the
 * dialog for the user's font.
 */
#include "editing/forms/TableDialog.h"

#include "platform/desktop/Help.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/ProgramFolder.h"
#include "platform/desktop/Units.h"
#include "platform/windows/FitTexts.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QUrl>

namespace ombrix {

TableDialog::TableDialog(int helpTopic, const QString &caption, QWidget *parent) : QDialog(parent), m_topic(helpTopic)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void TableDialog::setSizeTwips(int width, int height)
{
    setFixedSize(Units::twipsToPixels(width), Units::twipsToPixels(height));
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TableDialog::showEvent(QShowEvent *event)
{
    // Done once, so showing the dialog again neither refits it nor moves it. It is centred again
    // only when the fitting reports a change.
    if (!m_fitted) {
        m_fitted = true;
        if (fitTextsInPlace(this))
            if (QScreen *s = QGuiApplication::primaryScreen())
                move(s->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void TableDialog::keyPressEvent(QKeyEvent *event)
{
    // A topic of 0 or less means no help page: F1 then goes to QDialog like other keys.
    if (event->key() == Qt::Key_F1 && m_topic > 0) {
        openHelpTopic(m_topic);
        return;
    }
    QDialog::keyPressEvent(event);
}

void openHelpTopic(int topic)
{
    Help::HHDisplayTopicID(topic);
}

} // namespace ombrix
