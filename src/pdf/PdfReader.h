#pragma once
// The target PDF file and the PDF reader, on Linux:
// "the file is open" means that another process holds it open (its /proc/<pid>/fd links); the
// reader is the program that the desktop associates with PDF files (xdg-mime), remembered under
// [File] "Path Adobe Reader" of the settings file.
#include <QSet>
#include <QString>

#include <functional>
#include <utility>

namespace ombrix {

// The title of the boxes about the PDF reader (no product is named: the reader is the desktop's
// default application for PDF files).
inline const QString kPdfReaderSearchTitle = QStringLiteral("Recherche d'un lecteur de fichiers PDF");

// True when the file exists and another process holds it open; False otherwise, a missing file
// included.
bool PDF_Fichier_Verrouille(const QString &path);

// The files that other processes hold open, found by walking /proc once and remembered by device
// and inode. A job that writes many files (the business cards) asks it about each target: one walk
// of the processes serves the whole job, however many files and processes there are, and no walk
// at all is made while every target is a new file.
class OpenFiles {
public:
    // True when the file exists and another process held it open at the last walk (the first
    // question about an existing file makes that walk).
    bool holds(const QString &path);
    // Forgets the last walk: the next question about an existing file walks /proc again.
    void refresh() { m_walked = false; }
    // How many times /proc was walked (the tests check that a job walks it once).
    int walks() const { return m_walks; }

private:
    void walk();
    QSet<std::pair<quint64, quint64>> m_files; // device, inode
    bool m_walked = false;
    int m_walks = 0;
};

// The export's wait while the target is held open: repeats
// "Un visagerie nommé : <name>.pdf est actuellement ouvert." / "Veuillez fermer ce fichier pour
// poursuivre la création du visagerie." with OK and Annuler (the way out).
// Returns true once the file is free, false when the user chose Annuler. With `known`, the test
// asks it (its walk of /proc is shared by the job's files) and walks again after each box.
bool PDF_Attendre_Fichier_Libre(const QString &path, const QString &baseName, OpenFiles *known = nullptr);

// The search for the reader: the program path, or one of the tokens "no association",
// "file not found", "path not found", "bad format", or an empty text.
QString PDF_Chercher_Lecteur(const QString &fileName, const QString &folder);

// Opens <[File] "Path PDF Files"><name>.pdf in the reader; `name` loses its accents when only the
// plain-letter file exists. `iniPath` is the settings file (`Chemin_INI`); `setWaitMessage`, when
// set, receives "Ouverture du fichier PDF ..." for the progress window. A start that fails raises
// VbError.
void Search_Dir_AdobeReader(QString &name, const QString &iniPath,
                            const std::function<void(const QString &)> &setWaitMessage = {});

} // namespace ombrix
