#pragma once
// The PDF reader of the desktop, on Linux: "the file is open" means that another process holds it
// open (its /proc/<pid>/fd links); the reader is the program that the desktop associates with PDF
// files (its lists read in this process, `DesktopApplications.h`). No box is shown here: the PDF export says what it finds.
#include <QSet>
#include <QString>

#include <utility>

namespace ombrix {

// The files that other processes hold open, found by walking /proc once and remembered by device
// and inode (whatever path, or none, another process opened the file by). The one test of "this
// file is open in another program": a job that writes many files (the business cards) asks it about
// each target, so that one walk of the processes serves the whole job, and no walk at all is made
// while every target is a new file.
class OpenFiles {
public:
    // True when the file exists and another process held it open at the last walk (the first
    // question about an existing file makes that walk). Our own process does not count.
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

// True when the file exists and another process holds it open; False otherwise, a missing file
// included (one question of `OpenFiles`).
bool PDF_Fichier_Verrouille(const QString &path);

// The search for the reader: the program path, or one of the tokens "no association",
// "file not found", "path not found", "bad format", or an empty text.
QString PDF_Chercher_Lecteur(const QString &fileName, const QString &folder);
// How many searches this process made so far (the tests check that a job makes one).
int readerSearches();

// Starts `reader` on the file `path` as a program of its own, without waiting for it. False when it
// cannot be started.
bool startPdfReader(const QString &reader, const QString &path);

} // namespace ombrix
