/*
 * Guards the export's target file and opens the finished file in the desktop's PDF reader. Before
 * writing, a loop asks the user to close a file that is held open. A reader search can be started
 * early on another thread, and its answer is handed over under a lock and a condition variable.
 * The opening step uses the stored reader if it is installed, otherwise takes that answer or
 * searches itself, and stores what it finds.
 */
#include "outputs/pdf/layouts/TargetAndReader.h"

#include "outputs/pdf/writer/PdfFormat.h"
#include "outputs/pdf/writer/PdfText.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/PdfReader.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/WorkAside.h"

#include <QFileInfo>

namespace ombrix {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}
} // namespace

bool waitForFreeFile(const QString &path, const QString &baseName, OpenFiles *known)
{
    // The walk of the processes runs aside, the window answering.
    const std::function<void()> answer = windowTurn;
    // Without a shared OpenFiles, each test looks at the processes afresh, so only the other case
    // needs a refresh after the box.
    const auto held = [&] { return known ? known->holds(path, answer) : PDF_Fichier_Verrouille(path, answer); };
    while (held()) {
        const int answer = MsgBox(QStringLiteral("Un visagerie nommé : ") + baseName + QStringLiteral(".pdf")
                                      + QStringLiteral(" est actuellement ouvert.") + kCrLf
                                      + QStringLiteral("Veuillez fermer ce fichier pour poursuivre la création du visagerie."),
                                  vbInformation + vbOKCancel + vbDefaultButton1, QStringLiteral("OMBRIX - Création du visagerie"));
        if (answer == vbCancel)
            return false;
        if (known)
            known->refresh(); // the user may have closed it: look again
    }
    return true;
}

std::shared_ptr<PdfReaderLookup> PdfReaderLookup::startIfNeeded(const QString &iniPath)
{
    // Null tells the caller that the stored reader is usable. Search_Dir_AdobeReader makes the
    // same test on the same key, so it does not need a search then either.
    if (pdfReaderInstalled(LireINI(iniPath, QStringLiteral("File"), QStringLiteral("Path Adobe Reader")).trimmed()))
        return nullptr;
    auto lookup = std::make_shared<PdfReaderLookup>();
    // Left aside: a job that ends before it (nothing to export, an error) does not wait for it.
    leaveAside([lookup] {
        passAsideGate(); // as every work aside, for the tests
        const QString found = PDF_Chercher_Lecteur(QString(), QString());
        {
            // The result and the flag are set under one lock, so a waiter that sees m_finished
            // also sees the finished text. The lock is released before the notify, so the woken
            // thread does not block on it.
            const std::lock_guard<std::mutex> hold(lookup->m_lock);
            lookup->m_result = found;
            lookup->m_finished = true;
        }
        lookup->m_done.notify_all();
        endAnswerSlice();
    });
    return lookup;
}

QString PdfReaderLookup::result(const std::function<void()> &answer)
{
    waitAnsweringUntil(
        [this](std::chrono::milliseconds wait) {
            std::unique_lock<std::mutex> hold(m_lock);
            // The predicate covers a search that finished before the wait began, whose
            // notification would otherwise be missed, as well as spurious wake-ups. It returns
            // false when the slice runs out, and the wait goes on.
            return m_done.wait_for(hold, wait, [this] { return m_finished; });
        },
        answer);
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_result;
}

void Search_Dir_AdobeReader(QString &name, const QString &iniPath,
                            const std::function<void(const QString &)> &setWaitMessage, PdfReaderLookup *ahead,
                            const std::function<void()> &answer)
{
    if (setWaitMessage)
        setWaitMessage(QStringLiteral("Ouverture du fichier PDF ..."));
    QString folder = LireINI(iniPath, QStringLiteral("File"), QStringLiteral("Path PDF Files")).trimmed();
    QString reader = LireINI(iniPath, QStringLiteral("File"), QStringLiteral("Path Adobe Reader")).trimmed();
    // The key holds the desktop entry's id; anything else (a program's path stored by an earlier
    // version) is never started: the reader is searched again.
    if (!pdfReaderInstalled(reader)) {
        // The search started ahead knew neither file nor folder and ran with empty strings; the
        // one run here is given both.
        const QString result = ahead ? ahead->result(answer) : PDF_Chercher_Lecteur(name + QStringLiteral(".pdf"), folder);
        // first stays empty for a result that matches none of the error texts below, and that
        // result is then taken as the reader's id.
        QString first;
        if (result == u"no association")
            first = QStringLiteral("Il n'est pas possible d'associer ce fichier .pdf avec un lecteur de fichiers PDF.");
        else if (result == u"file not found")
            first = QStringLiteral("Le programme du lecteur de fichiers PDF n'a pas été trouvé.");
        else if (result == u"path not found")
            first = QStringLiteral("Le répertoire d'accès au programme du lecteur de fichiers PDF n'a pas été trouvé.");
        else if (result.startsWith(QStringLiteral("bad format:")))
            first = QStringLiteral("Le fichier qui décrit l'application par défaut des fichiers PDF ne nomme aucun programme à lancer : ")
                    + result.mid(result.indexOf(u':') + 1);
        else if (result.startsWith(QStringLiteral("unreadable:")))
            first = QStringLiteral("Le fichier qui décrit l'application par défaut des fichiers PDF ne peut pas être lu : ")
                    + result.mid(result.indexOf(u':') + 1);
        else if (result.isEmpty())
            first = QStringLiteral("Erreur dans la recherche d'un lecteur de fichiers PDF.");
        if (!first.isEmpty()) {
            MsgBox(first + kCrLf + QStringLiteral("Vérifiez qu'un lecteur de fichiers PDF est installé sur votre ordinateur "
                                                 "et qu'il est l'application par défaut des fichiers PDF."),
                   vbInformation, kPdfReaderSearchTitle);
            // Leaving before the key is written keeps an error text out of the settings, so the
            // next opening searches again.
            return;
        }
        EcrireINI(iniPath, QStringLiteral("File"), QStringLiteral("Path Adobe Reader"), result);
        reader = result;
    }
    // The folder ends with the separator in the settings; one made on Windows ends with "\".
    if (folder.endsWith(u'\\'))
        folder.chop(1);
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    QString path = folder + name + QStringLiteral(".pdf");
    if (!fileExists(path)) {
        // name is the caller's variable, so the caller also sees the plain form afterwards:
        // "Équipe" becomes "Equipe".
        name = pdf::stripAccents(name);
        path = folder + name + QStringLiteral(".pdf");
    }
    QString why;
    if (!startPdfReader(reader, path, &why))
        pdf::raise(5, QStringLiteral("impossible de lancer ") + reader + QStringLiteral(" : ") + why);
}

} // namespace ombrix
