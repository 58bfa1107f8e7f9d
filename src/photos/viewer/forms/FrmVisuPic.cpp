#include "photos/viewer/forms/FrmVisuPic.h"

#include "core/routines/PathRoutines.h"
#include "photos/viewer/VisuPicFit.h"
#include "platform/Help.h"
#include "platform/UprightPhoto.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace ombrix::photos {

FrmVisuPic::FrmVisuPic(const QString &nom, const QString &prenom, const QString &photo, QSize mainWindow,
                       QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVisuPic"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowStaysOnTopHint);
    setWindowTitle(nom.toUpper() + QLatin1Char(' ') + prenom);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 128)); // &H0080FFFF&
    setPalette(pal);
    m_picVisu = new QLabel(this);
    m_picVisu->setObjectName(QStringLiteral("picVisu"));
    m_picVisu->setStyleSheet(QStringLiteral("QLabel#picVisu { background: white; }"));
    m_picVisu->setGeometry(0, 0, 313, 345); // 4695 x 5175 twips
    const QString path = photo.trimmed();
    if (!path.isEmpty() && FileExists(path)) {
        m_picture = readUprightPhoto(path); // stays null when the file is no picture
    }
    resize(Taille_Ouverture(m_picture.size(), mainWindow));
}

void FrmVisuPic::Form_Resize()
{
    const QRect r = Place_Photo(size(), m_picture.isNull() ? QSize(1, 1) : m_picture.size());
    if (r.isEmpty())
        return; // the last drawing stays
    m_picVisu->setGeometry(r);
    if (m_picture.isNull()) {
        m_picVisu->setPixmap(QPixmap());
        return;
    }
    m_picVisu->setPixmap(QPixmap::fromImage(
        m_picture.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void FrmVisuPic::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void FrmVisuPic::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        Help::HHDisplayTopicID(3500);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ombrix::photos
