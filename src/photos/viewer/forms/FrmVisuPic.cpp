#include "photos/viewer/forms/FrmVisuPic.h"

#include "core/routines/PathRoutines.h"
#include "photos/viewer/VisuPicFit.h"
#include "platform/desktop/Help.h"
#include "platform/pictures/UprightPhoto.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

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
        m_path = path;
        m_photoSize = uprightPhotoSize(path); // invalid when the file is no picture
    }
    resize(openingSize(m_photoSize, mainWindow));
}

bool FrmVisuPic::decodeFor(QSize shown)
{
    if (!m_photoSize.isValid())
        return false;
    const bool whole = m_picture.size() == m_photoSize;
    if (!m_picture.isNull() && (whole || (shown.width() <= m_picture.width() && shown.height() <= m_picture.height())))
        return true;
    // Decoded at the size it shows, as large as the screen allows: a photo of 108 megapixels costs
    // the screen's pixels, and resizing the window within the screen decodes nothing again.
    const QSize screenSize = screen() ? screen()->availableGeometry().size() : shown;
    m_picture = readUprightPhoto(m_path, visuDecodeSize(m_photoSize, shown, screenSize));
    if (m_picture.isNull())
        m_photoSize = QSize(); // the header promised a picture the data does not hold
    return !m_picture.isNull();
}

void FrmVisuPic::Form_Resize()
{
    QRect r = viewerPhotoPlace(size(), m_photoSize.isValid() ? m_photoSize : QSize(1, 1));
    if (r.isEmpty())
        return; // the last drawing stays
    if (m_photoSize.isValid() && !decodeFor(r.size()))
        r = viewerPhotoPlace(size(), QSize(1, 1)); // unreadable after all: the empty white box
    m_picVisu->setGeometry(r);
    if (m_picture.isNull()) {
        m_picVisu->setPixmap(QPixmap());
        return;
    }
    m_picVisu->setPixmap(QPixmap::fromImage(scaledSmoothly(m_picture, r.size())));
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
