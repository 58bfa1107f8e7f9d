// The live video capture service on Qt Multimedia: the first camera of QMediaDevices, shown in a
// QVideoWidget and read by a QImageCapture.
#include "platform/capture/VideoCapture.h"
#include "platform/xml/Utf8.h"

#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoWidget>

namespace ombrix::capture {

namespace {
// A 1920 x 1080 format at 29.97 images a second reads "1920 x 1080, 30 im/s"; the rate is left out
// when it is not positive.
QString formatLabel(const QCameraFormat &f)
{
    QString text = QStringLiteral("%1 x %2").arg(f.resolution().width()).arg(f.resolution().height());
    if (f.maxFrameRate() > 0)
        text += QStringLiteral(", %1 im/s").arg(qRound(f.maxFrameRate()));
    return text;
}

// The cause of a failed still, in French: the multimedia back end's own text is English.
QString stillFailure(QImageCapture::Error error)
{
    switch (error) {
    case QImageCapture::NotReadyError: return u("La caméra n'est pas prête à prendre une photo.");
    case QImageCapture::ResourceError: return u("La photo n'a pas pu être prise : la caméra est occupée ou absente.");
    case QImageCapture::OutOfSpaceError: return u("La photo n'a pas pu être prise : disque plein.");
    case QImageCapture::NotSupportedFeatureError: return u("La photo n'a pas pu être prise : la caméra ne le permet pas.");
    case QImageCapture::FormatError: return u("La photo n'a pas pu être prise : format d'image non pris en charge.");
    default: return u("La photo n'a pas pu être prise.");
    }
}

// One capture session serves the object's whole life and links the camera, the preview and the
// still capture; changing source replaces only the camera. A still is asynchronous: requestStill()
// starts it, and the signals connected in the constructor later deliver the picture or the error.
class QtVideoCapture : public VideoCapture {
public:
    // The list must not be empty, because the first device is opened at once; openQtVideoCapture()
    // sees to that.
    explicit QtVideoCapture(const QList<QCameraDevice> &devices) : m_devices(devices)
    {
        m_session.setImageCapture(&m_still);
        connect(&m_still, &QImageCapture::imageCaptured, this, [this](int id, const QImage &image) {
            // Only the picture of the latest request is delivered; a late one from an earlier
            // request is dropped.
            if (id == m_request)
                deliverStill(image);
        });
        connect(&m_still, &QImageCapture::errorOccurred, this,
                [this](int id, QImageCapture::Error error, const QString &) {
                    // An id of -1 belongs to no particular capture, so such an error is reported
                    // as well.
                    if (id == m_request || id == -1)
                        deliverError(stillFailure(error));
                });
        useDevice(0);
    }

    QString driverName() const override { return m_device.description(); }
    bool isConnected() const override { return m_camera && m_camera->isActive(); }
    QWidget *createPreview(QWidget *parent) override
    {
        auto *video = new QVideoWidget(parent);
        video->setObjectName(QStringLiteral("capturePreview"));
        video->setAspectRatioMode(Qt::KeepAspectRatio);
        // The session shows its picture in one output, so a second preview takes over from the
        // first.
        m_session.setVideoOutput(video);
        return video;
    }
    QSize imageSize() const override
    {
        if (!m_camera)
            return {};
        const QSize r = m_camera->cameraFormat().resolution();
        // A missing camera and a format without a resolution give the same answer, a QSize whose
        // isValid() is false.
        return r.isValid() ? r : QSize();
    }
    QStringList sources() const override
    {
        QStringList names;
        for (const QCameraDevice &d : m_devices)
            names << d.description();
        return names;
    }
    int currentSource() const override { return m_index; }
    bool setSource(int index) override
    {
        // A bad index leaves the current camera running.
        if (index < 0 || index >= m_devices.size())
            return false;
        useDevice(index);
        // Tells whether the camera is active right after its start, not merely whether the index
        // was accepted.
        return isConnected();
    }
    QStringList formats() const override
    {
        QStringList labels;
        for (const QCameraFormat &f : m_device.videoFormats())
            labels << formatLabel(f);
        return labels;
    }
    int currentFormat() const override
    {
        if (!m_camera)
            return -1;
        // Gives -1 too when the camera's format is not among those the device lists.
        return m_device.videoFormats().indexOf(m_camera->cameraFormat());
    }
    bool setFormat(int index) override
    {
        const QList<QCameraFormat> all = m_device.videoFormats();
        if (!m_camera || index < 0 || index >= all.size())
            return false;
        m_camera->setCameraFormat(all.at(index));
        // Another format may bring another resolution, so whoever relies on imageSize() must read
        // it again.
        emit imageSizeChanged();
        return true;
    }

protected:
    void requestStill() override
    {
        // A refusal goes through deliverError() like a failure of the capture itself, so the
        // caller handles both in one place.
        if (!isConnected()) {
            deliverError(u("La caméra n'est pas connectée."));
            return;
        }
        if (!m_still.isReadyForCapture()) {
            deliverError(u("La caméra n'est pas prête à prendre une photo."));
            return;
        }
        m_request = m_still.capture();
        // A negative id means the capture did not start, and the cause is read from the still
        // capture at once.
        if (m_request < 0)
            deliverError(stillFailure(m_still.error()));
    }

private:
    // The index must lie within m_devices; setSource() checks it beforehand. It is also the index
    // that currentSource() reports.
    void useDevice(int index)
    {
        m_index = index;
        m_device = m_devices.at(index);
        // The assignment destroys the previous camera, and its signal connections go with it.
        m_camera = std::make_unique<QCamera>(m_device);
        // The signals are connected before start(), so that the first change to active already
        // reaches the status.
        connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &) {
            sendStatus(u("Erreur de la caméra."));
        });
        connect(m_camera.get(), &QCamera::activeChanged, this, [this](bool on) {
            sendStatus(on ? m_device.description() + u(" : image en cours") : m_device.description() + u(" : arrêtée"));
        });
        m_session.setCamera(m_camera.get());
        m_camera->start();
        emit imageSizeChanged();
    }

    // The cameras found at opening; the list is not read again, so m_index stays valid for it.
    QList<QCameraDevice> m_devices;
    QCameraDevice m_device;
    int m_index = 0;
    // Declared before the session, so it is destroyed after it.
    std::unique_ptr<QCamera> m_camera;
    QMediaCaptureSession m_session;
    QImageCapture m_still;
    // Id of the latest capture; negative before the first one and after one that did not start.
    int m_request = -1;
};
} // namespace

// Returns null when the system reports no camera, so the caller must test the result.
std::unique_ptr<VideoCapture> openQtVideoCapture()
{
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    if (devices.isEmpty())
        return nullptr;
    return std::make_unique<QtVideoCapture>(devices);
}

} // namespace ombrix::capture
