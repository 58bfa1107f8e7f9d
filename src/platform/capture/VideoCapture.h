#pragma once
// The video capture service of the webcam window: the first camera of the machine, its live picture
// in a box of the window, stills taken from it, the choice of the camera ("Paramètres source") and of
// its picture format ("Format source"), and the camera's error and status texts for the window's
// status bar.
//
// The window opens the service with `openVideoCapture()`; the live service is Qt Multimedia. Tests
// put a `VideoCaptureResponder` in its place (no camera, a camera serving generated frames, a camera
// that never delivers a still, a camera that fails after some stills), as they do for message boxes.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace ombrix::capture {

// What a still request gave: the picture, or why there is none.
struct StillResult {
    QImage image;
    QString error;        // the device's error text (empty on success and on a time-out)
    bool timedOut = false; // nothing came within the wait
    bool ok() const { return !image.isNull(); }
};

// One opened camera. Every call runs on the user-interface thread.
class VideoCapture : public QObject {
    Q_OBJECT
public:
    ~VideoCapture() override;

    // The camera's name (the title of the live picture).
    virtual QString driverName() const = 0;
    // True while the camera is connected and its picture runs.
    virtual bool isConnected() const = 0;
    // Makes the box showing the live picture, child of `parent` (an empty box without a picture).
    virtual QWidget *createPreview(QWidget *parent) = 0;
    // The size of the camera's pictures; invalid when unknown.
    virtual QSize imageSize() const = 0;

    // The cameras the machine offers and the one in use.
    virtual QStringList sources() const = 0;
    virtual int currentSource() const = 0;
    virtual bool setSource(int index) = 0;
    // The picture formats of the camera in use ("640 x 480, 30 im/s") and the one in use (-1: the
    // camera's default).
    virtual QStringList formats() const = 0;
    virtual int currentFormat() const = 0;
    virtual bool setFormat(int index) = 0;

    // Takes a still: waits at most `timeoutMs` for it, the window's loop taking its turns (ProgramJob.h).
    // A still that comes after the wait is dropped.
    StillResult grabStill(int timeoutMs);

    // Stops sending status texts (the window is closing).
    void releaseCallbacks() { m_callbacks = false; }

signals:
    // An error or status text of the camera, for the status bar (the newest replaces the last).
    void statusText(const QString &text);
    // The picture size changed (a new format or camera).
    void imageSizeChanged();

protected:
    // Starts taking one still; the answer comes through deliverStill or deliverError.
    virtual void requestStill() = 0;
    void deliverStill(const QImage &image);
    void deliverError(const QString &text);
    // Sends a status or error text; an empty text is not sent (the status bar keeps its text).
    void sendStatus(const QString &text);

private:
    StillResult *m_result = nullptr; // the still awaited, while a wait runs
    bool m_callbacks = true;
};

// The wait for a still that the window uses (5000 ms unless changed).
int stillTimeoutMs();
void setStillTimeoutMs(int ms);

// Opens the first camera; nothing when the machine has none.
std::unique_ptr<VideoCapture> openVideoCapture();

using VideoCaptureFactory = std::function<std::unique_ptr<VideoCapture>()>;
// Installs what openVideoCapture returns (an empty factory puts the live service back); returns the
// previous one.
VideoCaptureFactory setVideoCaptureFactory(VideoCaptureFactory factory);

// The height of the live picture's box, 340 pixels wide: the picture's aspect, rounded to the
// nearest pixel (halves to even); 250 when the size is unknown.
int previewHeight(const QSize &imageSize);
constexpr int kPreviewWidth = 340;

// "Paramètres source" and "Format source": the choice among the cameras and among the formats of the
// camera in use, asked through ListChoice. True when a new choice was applied; a choice the camera
// refuses is told in the status texts.
bool askSource(VideoCapture &capture);
bool askFormat(VideoCapture &capture);

// For tests: stands in for the live service until destroyed.
class VideoCaptureResponder {
public:
    enum Mode {
        NoCamera,      // openVideoCapture gives nothing
        Frames,        // every still is a generated frame
        NeverDelivers, // stills never come
    };
    explicit VideoCaptureResponder(Mode mode = Frames);
    ~VideoCaptureResponder();
    VideoCaptureResponder(const VideoCaptureResponder &) = delete;
    VideoCaptureResponder &operator=(const VideoCaptureResponder &) = delete;

    void setMode(Mode mode) { m_mode = mode; }
    // The frame of still number n (from 0); the default is a 640 x 480 gradient whose colour moves.
    void setGenerator(std::function<QImage(int n)> generator) { m_generator = std::move(generator); }
    // After this many stills, every request gives the device error `text`.
    void failAfter(int stills, const QString &text) { m_failAfter = stills; m_failText = text; }

    int opened() const { return m_opened; }   // openVideoCapture calls answered
    int requested() const { return m_requested; } // still requests received
    // The camera last opened (null once it is gone).
    VideoCapture *camera() const;

    // The frame the default generator makes.
    static QImage gradientFrame(int n, const QSize &size = QSize(640, 480));

private:
    friend class GeneratedCamera;
    Mode m_mode;
    std::function<QImage(int)> m_generator;
    int m_failAfter = -1;
    QString m_failText;
    int m_opened = 0;
    int m_requested = 0;
    QPointer<VideoCapture> m_camera;
    VideoCaptureFactory m_previous;
};

} // namespace ombrix::capture
