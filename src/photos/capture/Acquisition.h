#pragma once
// One acquisition of the camera and scanner import window, without its widgets: the source opened and
// made ready, the images received one by one (turned as chosen and saved for the next person in
// automatic mode), the progress, and the closing question that offers the photo retouch dialog.
#include "platform/capture/ScannerSource.h"

#include <QImage>
#include <functional>

namespace ombrix::photos::capture {

// What the acquisition asks of the window.
struct AcquisitionWindow {
    std::function<bool()> automatic;  // `optSave(1)` selected
    std::function<int()> rotation;    // `optRot`: 0 "à gauche", 1 "aucune rotation", 2 "à droite"
    // The progress bar: `maximum` 0 while the number of images is unknown.
    std::function<void(int maximum, int value)> progress;
    // A received image: `current` as received (what the rotate buttons turn), `shown` as shown and saved.
    std::function<void(const QImage &current, const QImage &shown)> show;
    // Automatic mode: the shown image saved for the current person and the walk moved on; false
    // stops the acquisition (the window said why).
    std::function<bool()> saveShown;
    // True once the window has closed (the acquisition then stops without a question).
    std::function<bool()> closed;
};

enum class AcquisitionEnd {
    NotOpened,   // the source could not be opened or made ready (said)
    NotStarted,  // the source refused to start, or its settings were left with "Annuler"
    Stopped,     // a save failed or the window closed: no question
    Finished,    // the closing question was asked
};

struct AcquisitionResult {
    AcquisitionEnd end = AcquisitionEnd::NotOpened;
    int images = 0;       // images received
    bool retouch = false; // "Oui" to the closing question
};

// "Charger une photo": opens the source, acquires every image of one acquisition, closes the source.
AcquisitionResult acquireImages(ombrix::capture::ScannerSource &source, const AcquisitionWindow &window);

// "Choix de la source Twain": the device list, and the message when it cannot be read or when the
// system has no device (`noSourceMessage`, with the title "OMBRIX - Source TWAIN").
void chooseScanSource(ombrix::capture::ScannerSource &source);
QString noSourceMessage();

// The question that ends an acquisition.
QString endOfLoadQuestion(bool automatic);

// The image turned by the rotate buttons (1 a quarter to the right, 3 a quarter to the left): null
// when there is no image, after the message "La rotation de l'image est impossible." was shown.
QImage turnImage(const QImage &image, int direction);

} // namespace ombrix::photos::capture
