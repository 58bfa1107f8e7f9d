#pragma once
// The target PDF file and the PDF reader, on Linux:
// "the file is open" means that another process holds it open (its /proc/<pid>/fd links); the
// reader is the program that the desktop associates with PDF files (xdg-mime), remembered under
// [File] "Path Adobe Reader" of the settings file.
#include <QString>

#include <functional>

namespace ombrix {

// The title of the boxes about the PDF reader (no product is named: the reader is the desktop's
// default application for PDF files).
inline const QString kPdfReaderSearchTitle = QStringLiteral("Recherche d'un lecteur de fichiers PDF");

// True when the file exists and another process holds it open; False otherwise, a missing file
// included.
bool PDF_Fichier_Verrouille(const QString &path);

// The export's wait while the target is held open: repeats
// "Un visagerie nommé : <name>.pdf est actuellement ouvert." / "Veuillez fermer ce fichier pour
// poursuivre la création du visagerie." with OK and Annuler (the way out).
// Returns true once the file is free, false when the user chose Annuler.
bool PDF_Attendre_Fichier_Libre(const QString &path, const QString &baseName);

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
