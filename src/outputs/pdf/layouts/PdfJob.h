#pragma once
// What one PDF board export reads and what it gives back.
//
// The job reads a settings snapshot of the PDF dialog (never its controls), the ordered person list
// of the output, the person grid (row 0 titles, one row per person; column 0 name, 1 first name,
// 4 photo path, 5 the hidden sort key) and the board document for the category images. Windows are
// reached only through the platform: MsgBox for questions and messages, frmWait() for the progress
// window and its "Annuler" button.
#include "mail/MailSenders.h"
#include "outputs/pdf/dialog/PdfExportSettings.h"
#include "persons/NameFormat.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <functional>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::pdflayouts {

class PdfPageFurniture;

struct PdfJobInput {
    const pdfdialog::PdfExportSettings *settings = nullptr;
    QStringList entries;                    // `lstTriBeforeCreate`, in output order
    const FlexGridModel *persons = nullptr; // `HfgdOmbrix`
    const QDomDocument *doc = nullptr;      // `DocXML` (category images); may be null
    QString fontsFolder;                    // the program's "Fonts" folder (AFM files)
    persons::NameFormatOptions names;       // output form of names
    bool particleIndexKey = true;           // [Options] "Tri nom avec particule" is "1" or empty
    QString author = QStringLiteral("Ombrix");
    // Page furniture (cover, header, cartouche, sort bands, indexes): the program's
    // pdffurniture::BoardFurniture. Required: without it nothing is written.
    PdfPageFurniture *furniture = nullptr;
    // Opens the finished file in the PDF reader (`chkShell`); receives the file name without its
    // folder and extension. Nothing is opened when unset.
    std::function<void(const QString &name)> openInReader;
    // Sends the files to the person of grid row `row` (`Envoi_Mail_PDF`); sets `stop` to end the
    // sending, and adds the messages accepted and the failed addresses to `tally` (the end box
    // tells them). Without it the e-mail step is left out.
    std::function<void(int row, const QStringList &attachments, bool &stop, mail::MailTally &tally)> sendMail;
};

struct PdfJobResult {
    enum Status {
        Written,     // the document (or the cards) was written
        NothingToExport,
        Abandoned,   // the user gave up while the target was held open, or pressed "Annuler"
                     // while the photos were copied into the file: nothing was written
        Failed,      // an error stopped the export; nothing was left at the target path
    };
    Status status = Failed;
    QStringList files;       // the files written
    int lastPage = 0;        // page counter after the persons' pages (cover and comments included)
    int plannedPages = 0;    // the page plan's total
    bool cancelled = false;  // "Annuler" (or No to the label warning) stopped the persons early
    int errorNumber = 0;
    QString errorText;
    // Persons (first name and name) whose texts the fonts do not print as typed (a letter written
    // as its base letter or as "?").
    QStringList unshowablePersons;
    // Persons whose photo file is there but was left out: not a JPEG file, or one that cannot be
    // read (empty, cut short, another format inside).
    QStringList photosLeftOut;
    // Persons whose labels did not fit their cell even at size 1, written cut there.
    QStringList labelsCut;
    // The box that names them, for the window that ran the job to show once the job is over
    // (warning icon, `namedPersonsTitle()`); empty when nobody is named.
    QString endReport;
};

// The procedure names shown in error reports, by layout format index.
QString procedureName(int format);

// Runs the export of the settings' layout (`optFormat`): PORTRAIT 0, 1; PAYSAGE 2, 3; COLONNES 4;
// RANGEES 5; business cards 6, 7.
PdfJobResult runPdfLayout(const PdfJobInput &in);

} // namespace ombrix::pdflayouts
