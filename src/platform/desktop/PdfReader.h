#pragma once
// The PDF reader of the desktop, on Linux: "the file is open" means that another process holds it
// open (its /proc/<pid>/fd links); the reader is the desktop's default application for PDF files
// (its lists read in this process, `DesktopApplications.h`), remembered by its desktop entry's id and
// started as its entry says (`DesktopLaunch.h`). No box is shown here: the PDF export says what it finds.
#include <QSet>
#include <QString>

#include <functional>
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
    // The same, with the walk made on a worker while `answer` (the window's turn) runs every
    // kAnswerSliceMs: with many processes, or a busy disk under their open files, a walk takes a
    // fraction of a second or more, and the window answers meanwhile. Only the walk goes aside:
    // a question about a new file, or one after a walk, asks nothing of a worker.
    bool holds(const QString &path, const std::function<void()> &answer);
    // Forgets the last walk: the next question about an existing file walks /proc again.
    void refresh() { m_walked = false; }
    // How many times /proc was walked (the tests check that a job walks it once).
    int walks() const { return m_walks; }

private:
    // The target's device and inode, when it is a regular file that exists.
    static bool identify(const QString &path, std::pair<quint64, quint64> &id);
    void walk();
    QSet<std::pair<quint64, quint64>> m_files; // device, inode
    bool m_walked = false;
    int m_walks = 0;
};

// True when the file exists and another process holds it open; False otherwise, a missing file
// included (one question of `OpenFiles`).
bool PDF_Fichier_Verrouille(const QString &path);
// The same, the walk of the processes on a worker while `answer` runs (see `OpenFiles::holds`).
bool PDF_Fichier_Verrouille(const QString &path, const std::function<void()> &answer);

// The search for the reader: the desktop entry's id of the default application ("org.example.Reader.desktop"),
// or one of the tokens "no association", "file not found", "path not found", or "bad format:<the
// entry's file>" (it names no program), "unreadable:<the entry's file>" (it cannot be read), or an
// empty text.
QString PDF_Chercher_Lecteur(const QString &fileName, const QString &folder);
// How many searches this process made so far (the tests check that a job makes one).
int readerSearches();

// True when `reader` (the remembered [File] "Path Adobe Reader") is the id of a desktop entry that is
// installed now. A program's path stored there by an earlier version is no id: false, and the reader
// is searched again.
bool pdfReaderInstalled(const QString &reader);

// Starts the application of the desktop entry `reader` (an id) on the file `path`, as the entry's
// command line says, without waiting for it. False when it cannot be started (a value that is no
// installed entry's id included: it is never run as a program), with the reason in `why`.
bool startPdfReader(const QString &reader, const QString &path, QString *why = nullptr);

} // namespace ombrix
