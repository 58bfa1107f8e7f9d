/*
 * Takes stills from a camera whose answers arrive through events, and makes that look like a plain
 * call to the window. grabStill() publishes the address of its local result, asks for a still and
 * waits; deliverStill() or deliverError() fills that result, and a null address means that nobody
 * is waiting. The camera itself comes from a replaceable factory, the live service being used when
 * none is set. The responder at the end installs a factory that makes generated cameras, whose
 * behaviour is read from the responder at each request.
 */
#include "platform/capture/VideoCapture.h"

#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/ListChoice.h"
#include "platform/jobs/WorkAside.h"
#include "platform/xml/Utf8.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

using namespace std::chrono_literals;

namespace ombrix::capture {

namespace {
int &timeoutSetting()
{
    static int ms = 5000;
    return ms;
}

VideoCaptureFactory &factory()
{
    static VideoCaptureFactory f;
    return f;
}
} // namespace

std::unique_ptr<VideoCapture> openQtVideoCapture(); // QtVideoCapture.cpp

VideoCapture::~VideoCapture()
{
    // Destroyed during its own wait: the wait ends with an error, without a still.
    if (m_result && m_result->image.isNull() && m_result->error.isEmpty())
        m_result->error = u("La caméra a été fermée.");
}

StillResult VideoCapture::grabStill(int timeoutMs)
{
    StillResult result;
    // The wait runs the window's turns, so a second request can arrive inside the first. It must
    // not replace the address the first one is waiting on.
    if (m_result) { // a still is already awaited (a click during the wait)
        result.error = u("Une photo est déjà en cours de prise.");
        return result;
    }
    // Set before the request, so that an answer delivered from inside requestStill() is kept too.
    m_result = &result;
    requestStill();
    // The one wait of the window's thread: the still comes through the window's events (its
    // turns), and its coming ends the turn under way.
    QElapsedTimer clock;
    clock.start();
    // A negative limit counts as zero: the first check then ends the wait unless an answer is
    // already there.
    const qint64 bound = std::max(0, timeoutMs);
    bool timedOut = false;
    waitAnsweringUntil(
        [&](std::chrono::milliseconds wait) {
            const auto there = [&] { return !result.image.isNull() || !result.error.isEmpty(); };
            // The sleep is cut to the time left: at 4990 ms of 5000, a slice of 50 ms sleeps 10
            // ms.
            if (!there() && wait.count() > 0 && clock.elapsed() < bound)
                std::this_thread::sleep_for(std::min<qint64>(wait.count(), bound - clock.elapsed()) * 1ms);
            // The answer is tested before the clock, so a still that is present at the limit is
            // not counted as a time-out.
            if (!there() && clock.elapsed() >= bound)
                timedOut = true;
            return there() || timedOut;
        },
        windowTurn);
    m_result = nullptr;
    if (timedOut && result.image.isNull() && result.error.isEmpty())
        result.timedOut = true;
    return result;
}

void VideoCapture::deliverStill(const QImage &image)
{
    if (!m_result)
        return; // late: the wait is over
    // A null picture is turned into an error, because the wait recognises an answer by a non-null
    // image or a non-empty error.
    if (image.isNull())
        m_result->error = u("La caméra n'a pas fourni d'image.");
    else
        m_result->image = image;
    endAnswerSlice();
}

void VideoCapture::deliverError(const QString &text)
{
    // The status text goes out even when no still is awaited, so errors of the live picture reach
    // the window too.
    sendStatus(text);
    if (!m_result)
        return;
    // An empty error would look like no answer and leave the wait running to its limit, hence the
    // general text.
    m_result->error = text.isEmpty() ? u("Erreur de la caméra.") : text;
    endAnswerSlice();
}

void VideoCapture::sendStatus(const QString &text)
{
    // After releaseCallbacks() the text is dropped here, while an awaited still goes on getting
    // its answer. Longer texts are cut to their first 255 characters.
    if (m_callbacks && !text.isEmpty())
        emit statusText(text.left(255));
}

int stillTimeoutMs() { return timeoutSetting(); }
void setStillTimeoutMs(int ms) { timeoutSetting() = std::max(0, ms); }

std::unique_ptr<VideoCapture> openVideoCapture()
{
    // The factory's answer is passed on as it is, so a null camera from it does not fall back to
    // the live service.
    if (factory())
        return factory()();
    return openQtVideoCapture();
}

VideoCaptureFactory setVideoCaptureFactory(VideoCaptureFactory f)
{
    VideoCaptureFactory previous = factory();
    factory() = std::move(f);
    return previous;
}

int previewHeight(const QSize &imageSize)
{
    // QSize counts a zero side as valid, so zero needs its own test; a zero width would otherwise
    // be a divisor.
    if (!imageSize.isValid() || imageSize.width() <= 0 || imageSize.height() <= 0)
        return 250;
    // 640 x 480 gives 255, and 1280 x 720 gives 191.25, rounded to 191.
    return int(std::nearbyint(double(imageSize.height()) * kPreviewWidth / imageSize.width()));
}

bool askSource(VideoCapture &capture)
{
    const QStringList entries = capture.sources();
    const std::optional<int> i =
        ListChoice({u("Paramètres source"), u("Caméra à utiliser :"), entries, capture.currentSource()});
    // Closing the list and picking the camera already in use both end here, without a status text
    // and without setting the camera again.
    if (!i || *i == capture.currentSource())
        return false;
    // The range is tested first, so setSource() gets an index that belongs to the list shown.
    if (*i < 0 || *i >= entries.size() || !capture.setSource(*i)) {
        emit capture.statusText(u("La caméra choisie ne peut pas être utilisée."));
        return false;
    }
    return true;
}

bool askFormat(VideoCapture &capture)
{
    const QStringList entries = capture.formats();
    if (entries.isEmpty()) {
        emit capture.statusText(u("La caméra ne propose aucun format d'image."));
        return false;
    }
    // A current format of -1 is passed as entry 0. Picking entry 0 then still differs from -1
    // below, so the format is really set.
    const std::optional<int> i = ListChoice(
        {u("Format source"), u("Format de l'image :"), entries, std::max(0, capture.currentFormat())});
    if (!i || *i == capture.currentFormat())
        return false;
    if (*i < 0 || *i >= entries.size() || !capture.setFormat(*i)) {
        emit capture.statusText(u("Le format choisi ne peut pas être utilisé."));
        return false;
    }
    return true;
}

// --- The test camera ----------------------------------------------------------------------------

class GeneratedCamera : public VideoCapture {
public:
    // The owner is a plain pointer read at each still request, so the responder must outlive the
    // use of its cameras.
    explicit GeneratedCamera(VideoCaptureResponder *owner) : m_owner(owner) {}
    QString driverName() const override { return u("Caméra de test"); }
    bool isConnected() const override { return true; }
    QWidget *createPreview(QWidget *parent) override
    {
        auto *box = new QLabel(parent);
        box->setObjectName(QStringLiteral("capturePreview"));
        box->setScaledContents(true);
        // The preview is a fixed picture, frame 0 at the size in use when the box is made; a later
        // format change does not redraw it.
        box->setPixmap(QPixmap::fromImage(VideoCaptureResponder::gradientFrame(0, imageSize())));
        return box;
    }
    QSize imageSize() const override { return m_format == 1 ? QSize(1280, 720) : QSize(640, 480); }
    QStringList sources() const override { return {u("Caméra de test"), u("Seconde caméra de test")}; }
    int currentSource() const override { return m_source; }
    bool setSource(int index) override
    {
        m_source = index;
        // The index is stored unchecked; value() gives an empty name for one outside the list.
        sendStatus(u("Caméra : ") + sources().value(index));
        return true;
    }
    QStringList formats() const override { return {u("640 x 480"), u("1280 x 720")}; }
    int currentFormat() const override { return m_format; }
    bool setFormat(int index) override
    {
        // Stored before the signal, so a slot that asks for imageSize() gets the new size.
        m_format = index;
        emit imageSizeChanged();
        return true;
    }

protected:
    void requestStill() override
    {
        VideoCaptureResponder *o = m_owner;
        const int n = o->m_requested++;
        // Numbers start at 0: with failAfter(2), requests 0 and 1 are served and request 2 fails.
        // A negative limit turns this off. The test comes before the mode, so a failure is
        // delivered even under NeverDelivers.
        if (o->m_failAfter >= 0 && n >= o->m_failAfter) {
            QTimer::singleShot(0, this, [this, t = o->m_failText] { deliverError(t); });
            return;
        }
        // The request has been counted although no answer follows; grabStill() then ends by its
        // time limit.
        if (o->m_mode == VideoCaptureResponder::NeverDelivers)
            return;
        const QImage frame = o->m_generator ? o->m_generator(n) : VideoCaptureResponder::gradientFrame(n, imageSize());
        // The frame is made now but delivered from the event loop, as a real camera's would be.
        // With the camera as context, the call is dropped if the camera is destroyed first.
        QTimer::singleShot(0, this, [this, frame] { deliverStill(frame); });
    }

private:
    VideoCaptureResponder *m_owner;
    int m_source = 0;
    int m_format = 0;
};

VideoCaptureResponder::VideoCaptureResponder(Mode mode) : m_mode(mode)
{
    m_previous = setVideoCaptureFactory([this]() -> std::unique_ptr<VideoCapture> {
        // Counted before the mode is looked at, so an opening that yields no camera counts too.
        ++m_opened;
        if (m_mode == NoCamera)
            return nullptr;
        auto camera = std::make_unique<GeneratedCamera>(this);
        // The caller owns the camera. The responder keeps a QPointer, which becomes null when the
        // camera is destroyed.
        m_camera = camera.get();
        return camera;
    });
}

// The installed factory refers to this object, so it has to be replaced before the object goes.
VideoCaptureResponder::~VideoCaptureResponder() { setVideoCaptureFactory(m_previous); }

VideoCapture *VideoCaptureResponder::camera() const { return m_camera.data(); }

QImage VideoCaptureResponder::gradientFrame(int n, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    // The hue moves 47 degrees per frame and wraps at 360: frame 0 runs from 0 to 120, frame 1
    // from 47 to 167, and frame 8 starts at 376 - 360 = 16.
    g.setColorAt(0, QColor::fromHsv((n * 47) % 360, 200, 230));
    g.setColorAt(1, QColor::fromHsv((n * 47 + 120) % 360, 200, 90));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    // The number drawn is one more than the index, so frame 0 shows "1".
    p.drawText(image.rect(), Qt::AlignCenter, QString::number(n + 1));
    return image;
}

} // namespace ombrix::capture
