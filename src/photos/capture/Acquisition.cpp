/*
 * Runs one acquisition from a scanner source and reports its course through message boxes and the
 * window's callbacks. The source is opened, prepared and started in that order; each image
 * received is then counted, turned if automatic mode asks for it, shown and, in that mode, saved
 * before the next one is requested. Once the open has succeeded, every way out closes the source,
 * and a stopped run cancels it first.
 */
#include "photos/capture/Acquisition.h"

#include "platform/boxes/MsgBox.h"
#include "platform/xml/Utf8.h"

namespace ombrix::photos::capture {

using namespace ombrix::capture;

namespace {
QString withReason(const QString &text, const QString &reason)
{
    return reason.isEmpty() ? text : text + u("\n\n") + reason;
}
} // namespace

QString endOfLoadQuestion(bool automatic)
{
    // The verb follows the subject: loading alone takes the singular, loading and saving the
    // plural.
    return u("Le chargement ") + (automatic ? u("et la sauvegarde ") : QString()) + u("des photos sélectionnées ")
           + (automatic ? u("sont terminés.") : u("est terminé.")) + u("\nVoulez-vous retoucher les images chargées ?");
}

QString noSourceMessage()
{
    return u("Aucun scanner ni appareil photo n'a été détecté.\nVeuillez vérifier qu'un scanner ou un appareil photo pris "
             "en charge est correctement\ninstallé, sous tension et connecté.");
}

void chooseScanSource(ScannerSource &source)
{
    switch (source.chooseSource()) {
    case SourceChoice::Error:
        MsgBox(withReason(u("Une erreur twain est survenue !"), source.errorText()), vbOKOnly);
        break;
    case SourceChoice::NoDevice:
        MsgBox(noSourceMessage(), vbInformation, u("OMBRIX - Source TWAIN"));
        break;
    default:
        break;
    }
}

AcquisitionResult acquireImages(ScannerSource &source, const AcquisitionWindow &w)
{
    AcquisitionResult r;
    const QString title = u("OMBRIX - Source TWAIN");
    // The result starts as NotOpened, so this return and the one after a failed prepare need not
    // set the end.
    if (!source.open()) {
        MsgBox(withReason(u("Impossible d'ouvrir la source de données.\nVérifiez que celle-ci est bien connectée et sous "
                            "tension,\net que vous avez bien sélectionné la source adéquate."),
                          source.errorText()),
               vbInformation, title);
        return r;
    }
    if (!source.prepare()) {
        MsgBox(withReason(u("Impossible d'initier le transfert.\nVérifiez que la source TWAIN est bien connectée et sous "
                            "tension,\net que vous avez bien sélectionné la source adéquate."),
                          source.errorText()),
               vbInformation, title);
        source.close();
        return r;
    }
    const StartResult started = source.start(true);
    // Only Failed with a text shows a box; other outcomes short of Started end quietly as
    // NotStarted.
    if (started != StartResult::Started) {
        if (started == StartResult::Failed && !source.errorText().isEmpty())
            MsgBox(source.errorText(), vbInformation, title);
        source.close();
        r.end = AcquisitionEnd::NotStarted;
        return r;
    }
    int maximum = -1; // not yet sized
    w.progress(0, 0);
    ScannedImage image;
    bool stopped = false;
    while (source.nextImage(image)) {
        ++r.images;
        // The first image fixes the total: with 4 remaining, maximum is 5 and the bar shows 1 of
        // 5, then 5 of 5 when 0 remain. A negative remaining count means unknown and sets maximum
        // to 0.
        if (maximum < 0)
            maximum = image.remaining >= 0 ? image.remaining + 1 : 0;
        if (maximum > 0 && image.remaining >= 0)
            w.progress(maximum, maximum - image.remaining);
        else
            w.progress(0, image.received);
        QImage shown = image.picture;
        // Read once per image, so its turn and its save follow the same mode even if the choice
        // changes while it is being shown.
        const bool automatic = w.automatic();
        if (automatic) {
            const int rot = w.rotation();
            if (rot == 0)
                shown = turnQuarter(image.picture, QuarterTurn::Left);
            else if (rot == 2)
                shown = turnQuarter(image.picture, QuarterTurn::Right);
            // A turn that gives no picture falls back to the image as received, so there is still
            // something to show and save.
            if (shown.isNull())
                shown = image.picture;
        }
        w.show(image.picture, shown);
        // Asked before the save: an image whose window closed while it was being shown is not
        // saved.
        if (w.closed()) {
            stopped = true;
            break;
        }
        if (automatic && !w.saveShown()) {
            stopped = true;
            break;
        }
    }
    if (maximum <= 0 && r.images > 0) // the count was not known: the bar ends full
        w.progress(r.images, r.images);
    // The window is asked again because it may have closed while the loop waited for an image that
    // never came.
    if (stopped || w.closed()) {
        source.cancel();
        source.close();
        r.end = AcquisitionEnd::Stopped;
        return r;
    }
    // A device error does not change the end: the run still counts as Finished and the closing
    // question follows.
    if (source.endReason() == ScanEnd::DeviceError)
        MsgBox(u("L'appareil a signalé une erreur pendant le chargement :\n") + source.errorText()
                   + u("\nLes photos reçues avant l'erreur sont conservées."),
               vbCritical, title);
    r.end = AcquisitionEnd::Finished;
    r.retouch = MsgBox(endOfLoadQuestion(w.automatic()), vbYesNo | vbInformation | vbDefaultButton1, u("OMBRIX - Fin chargement photos"))
                == vbYes;
    source.close();
    return r;
}

QImage turnImage(const QImage &image, int direction)
{
    // Every direction other than 3 turns right; a missing image skips the turn and ends in the
    // same message as a failed one.
    const QImage turned =
        image.isNull() ? QImage() : turnQuarter(image, direction == 3 ? QuarterTurn::Left : QuarterTurn::Right);
    if (turned.isNull())
        MsgBox(u("La rotation de l'image est impossible.\nAvez-vous bien chargé une image ?"), vbInformation,
               u("OMBRIX - Echec rotation image"));
    return turned;
}

} // namespace ombrix::photos::capture
