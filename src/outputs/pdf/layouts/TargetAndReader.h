#pragma once
// The PDF export's boxes around its target file and the PDF reader: the wait while another program
// holds the target open, and the opening of a finished file in the reader of the desktop. The test
// of an open file and the reader's search and start are the platform's (`platform/PdfReader.h`).
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace ombrix {

class OpenFiles;

// The title of the boxes about the PDF reader (no product is named: the reader is the desktop's
// default application for PDF files).
inline const QString kPdfReaderSearchTitle = QStringLiteral("Recherche d'un lecteur de fichiers PDF");

// The export's wait while the target is held open: repeats
// "Un visagerie nommé : <name>.pdf est actuellement ouvert." / "Veuillez fermer ce fichier pour
// poursuivre la création du visagerie." with OK and Annuler (the way out).
// Returns true once the file is free, false when the user chose Annuler. With `known`, the test
// asks it (its walk of /proc is shared by the job's files) and walks again after each box.
bool waitForFreeFile(const QString &path, const QString &baseName, OpenFiles *known = nullptr);

// The search for the desktop's PDF reader (`PDF_Chercher_Lecteur`: a few small files of the
// desktop's read, slower with the disk busy) started ahead, as a job that will open its file
// begins, on a thread left aside: the job's end finds its answer ready instead of waiting for it
// with the window held.
class PdfReaderLookup {
public:
    // A search started now when the settings `iniPath` name no reader that exists (none otherwise:
    // the reader named is opened without a search).
    static std::shared_ptr<PdfReaderLookup> startIfNeeded(const QString &iniPath);
    // The search's answer (as `PDF_Chercher_Lecteur` gives it), waited for while `answer` (the
    // window's events, when given) runs every kAnswerSliceMs.
    QString result(const std::function<void()> &answer = {});

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_finished = false;
    QString m_result;
};

// Opens <[File] "Path PDF Files"><name>.pdf in the reader; `name` loses its accents when only the
// plain-letter file exists. `iniPath` is the settings file (`Chemin_INI`); `setWaitMessage`, when
// set, receives "Ouverture du fichier PDF ..." for the progress window. A search that finds no reader
// says so in a box and opens nothing; a start that fails raises VbError. With `ahead`, the search
// is the one started ahead (its answer waited for, the window's events running through
// `answer`), else it runs here.
void Search_Dir_AdobeReader(QString &name, const QString &iniPath,
                            const std::function<void(const QString &)> &setWaitMessage = {},
                            PdfReaderLookup *ahead = nullptr, const std::function<void()> &answer = {});

} // namespace ombrix
