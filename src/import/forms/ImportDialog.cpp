#include "import/forms/ImportDialog.h"

#include "platform/Help.h"
#include "platform/MsgBox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>

namespace ombrix::import {

ImportDialog::ImportDialog(int helpTopic, const QString &caption, QWidget *parent) : QDialog(parent), m_topic(helpTopic)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void ImportDialog::fixSizeAndCentre()
{
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void ImportDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        Help::HHDisplayTopicID(m_topic);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ombrix::import
