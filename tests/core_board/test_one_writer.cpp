// One board, one writer: no save writes over a board file that another program saved since this one
// read or wrote it without one question naming the file, and each save reports its own outcome.
#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>

#include "core/board/BoardDocument.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/SafeFile.h"
#include "platform/files/SafeFileSeams.h"
#include "platform/jobs/WorkAside.h"
#include "platform/xml/XmlDocument.h"

using namespace ombrix;

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A small board: three persons with their class in Col2.
QDomDocument classBoard()
{
    QDomDocument doc;
    EXPECT_TRUE(XmlDocument::parse(doc,
                                   "<?xml version=\"1.0\"?><DONNEES Date_creation=\"01/01/26\"><PARAMETRES><COLONNES>"
                                   "<COL NameCOL=\"Nom\"/></COLONNES></PARAMETRES>"
                                   "<UTILISATEUR NOM_COMPLET=\"Martin*Paul\"><Col0>Martin</Col0><Col2>6A</Col2></UTILISATEUR>"
                                   "<UTILISATEUR NOM_COMPLET=\"Durand*Léa\"><Col0>Durand</Col0><Col2>6A</Col2></UTILISATEUR>"
                                   "<UTILISATEUR NOM_COMPLET=\"Petit*Jean\"><Col0>Petit</Col0><Col2>5B</Col2></UTILISATEUR>"
                                   "</DONNEES>",
                                   u("test")));
    return doc;
}

// The class of person `index` (0-based) in a document.
QDomElement classOf(QDomDocument &doc, int index)
{
    QDomElement p = doc.documentElement().firstChildElement("UTILISATEUR");
    for (int i = 0; i < index; ++i)
        p = p.nextSiblingElement("UTILISATEUR");
    return p.firstChildElement("Col2");
}

void setClass(QDomDocument &doc, int index, const QString &value)
{
    QDomElement c = classOf(doc, index);
    while (c.hasChildNodes())
        c.removeChild(c.firstChild());
    c.appendChild(doc.createTextNode(value));
}

QString classInFile(const QString &path, int index)
{
    QDomDocument d;
    if (!XmlDocument::load(d, path))
        return u("<illisible>");
    return classOf(d, index).text();
}

// Another program's save of the board: it reads the file, changes a class, writes the file.
void anotherProgramSets(const QString &path, int index, const QString &value)
{
    Board other;
    ASSERT_TRUE(other.loadFile(path));
    setClass(other.DocXML(), index, value);
    ASSERT_TRUE(other.saveFile());
}

} // namespace

// Two programs on one board: the first sets row 1's class, the second (which read the board before)
// row 2's. The second save is asked about, by a question that names the file; "Oui" writes this
// program's document over the other's, "Non" keeps the other's file, writes nothing, says so in its
// outcome and tells the window to read the board again; the question comes back at the next save.
TEST(OneWriter, ASaveOverAFileAnotherProgramChangedAsksFirst)
{
    for (const bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite ? "Oui" : "Non");
        QTemporaryDir dir;
        const QString path = dir.filePath("Classe.obz");
        Board b;
        b.DocXML() = classBoard();
        b.setFichier_Courant(path);
        ASSERT_TRUE(b.saveFile());
        QStringList kept;
        b.setOtherKeptWatcher([&kept](const QString &p) { kept << p; });

        anotherProgramSets(path, 0, u("AAA"));
        setClass(b.DocXML(), 1, u("BBB"));
        MsgBoxResponder boxes;
        boxes.queue(overwrite ? vbYes : vbNo);
        const SaveOutcome saved = b.saveWhole();
        ASSERT_EQ(boxes.boxes().size(), 1);
        const MsgBoxResponder::Box &box = boxes.boxes().first();
        EXPECT_TRUE(box.text.contains(u("« Classe.obz »"))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(dir.path())) << box.text.toStdString();
        EXPECT_EQ(box.openingAnswer(), vbNo);
        if (overwrite) {
            EXPECT_TRUE(saved.written());
            EXPECT_EQ(classInFile(path, 0), u("6A")) << "the other program's edit was written over, as asked";
            EXPECT_EQ(classInFile(path, 1), u("BBB"));
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_FALSE(b.isModified());
            // Its own file now: the next save asks nothing.
            setClass(b.DocXML(), 2, u("CCC"));
            EXPECT_TRUE(b.saveWhole().written());
            EXPECT_EQ(boxes.boxes().size(), 1);
        } else {
            EXPECT_EQ(saved.kind, SaveOutcome::Kind::OtherKept);
            EXPECT_TRUE(saved.reason.contains(path)) << saved.reason.toStdString();
            EXPECT_EQ(classInFile(path, 0), u("AAA")) << "the other program's edit is kept";
            EXPECT_EQ(classInFile(path, 1), u("6A"));
            EXPECT_EQ(kept, QStringList{path});
            EXPECT_TRUE(b.isModified());
            boxes.queue(vbNo);
            EXPECT_EQ(b.saveWhole().kind, SaveOutcome::Kind::OtherKept);
            EXPECT_EQ(boxes.boxes().size(), 2) << "each save over the changed file asks";
        }
    }
}

// What is no change of another program's asks nothing: the file touched, copied over itself,
// written again in another spacing, or gone; a class changed in place (same size) is asked about.
// The board may have been written here or read from its file, in this program's form or another.
TEST(OneWriter, OnlyAFileHoldingAnotherDocumentIsAskedAbout)
{
    static constexpr const char *kSpaced = "\n  <UTILISATEUR";
    struct Case {
        const char *what;
        std::function<void(const QString &path)> change;
        bool asked;
    };
    const QList<Case> cases = {
        {"touched", [](const QString &p) {
             struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123}};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), times, 0), 0);
         }, false},
        {"the same bytes copied over it", [](const QString &p) {
             const QByteArray bytes = readFile(p);
             ASSERT_TRUE(QFile::remove(p));
             ASSERT_TRUE(writeFile(p, bytes));
         }, false},
        {"the same document in another spacing", [](const QString &p) {
             QByteArray bytes = readFile(p);
             if (bytes.contains(kSpaced))
                 bytes.replace(kSpaced, "<UTILISATEUR");
             else
                 bytes.replace("<UTILISATEUR", kSpaced);
             ASSERT_TRUE(writeFile(p, bytes));
         }, false},
        {"removed", [](const QString &p) { ASSERT_TRUE(QFile::remove(p)); }, false},
        {"a class changed in place, same size, a moment later", [](const QString &p) {
             QByteArray bytes = readFile(p);
             bytes.replace("5B", "5C");
             ASSERT_TRUE(writeFile(p, bytes));
             // Written within the same tick of the file system's clock it would look the same.
             struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 456}};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), times, 0), 0);
         }, true},
    };
    enum Start { WrittenHere, ReadInOwnForm, ReadInAnotherForm };
    for (const Start start : {WrittenHere, ReadInOwnForm, ReadInAnotherForm}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what)
                         + (start == WrittenHere     ? ", board written here"
                            : start == ReadInOwnForm ? ", board read from its file"
                                                     : ", board read from a file in another spacing"));
            QTemporaryDir dir;
            const QString path = dir.filePath("Classe.obz");
            Board b;
            if (start != WrittenHere) {
                ASSERT_TRUE(XmlDocument::save(classBoard(), path));
                if (start == ReadInAnotherForm) {
                    QByteArray spaced = readFile(path);
                    spaced.replace("<UTILISATEUR", kSpaced);
                    ASSERT_TRUE(writeFile(path, spaced));
                }
                ASSERT_TRUE(b.loadFile(path));
            } else {
                b.DocXML() = classBoard();
                b.setFichier_Courant(path);
                ASSERT_TRUE(b.saveFile());
            }
            c.change(path);
            setClass(b.DocXML(), 1, u("BBB"));
            MsgBoxResponder boxes;
            if (c.asked)
                boxes.queue(vbYes);
            EXPECT_TRUE(b.saveWhole().written());
            EXPECT_EQ(boxes.boxes().size(), c.asked ? 1 : 0);
            EXPECT_EQ(classInFile(path, 1), u("BBB"));
        }
    }
}

// The new board of an update import, written over the board's own file, is checked as every save:
// "Non" keeps the other program's file and the board its document; "Oui" writes the new board.
TEST(OneWriter, ANewDocumentWrittenOverTheBoardsOwnFileAsksToo)
{
    for (const bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite ? "Oui" : "Non");
        QTemporaryDir dir;
        const QString path = dir.filePath("Classe.obz");
        Board b;
        ASSERT_TRUE(XmlDocument::save(classBoard(), path));
        ASSERT_TRUE(b.loadFile(path));
        anotherProgramSets(path, 0, u("AAA"));
        QDomDocument fresh = classBoard();
        setClass(fresh, 2, u("Importée"));
        MsgBoxResponder boxes;
        boxes.queue(overwrite ? vbYes : vbNo);
        const SaveOutcome installed = b.installDocument(fresh, path);
        EXPECT_EQ(boxes.boxes().size(), 1);
        if (overwrite) {
            EXPECT_TRUE(installed.written());
            EXPECT_EQ(classInFile(path, 0), u("6A"));
            EXPECT_EQ(classInFile(path, 2), u("Importée"));
            EXPECT_EQ(classOf(b.DocXML(), 2).text(), u("Importée"));
            EXPECT_FALSE(b.isModified());
        } else {
            EXPECT_EQ(installed.kind, SaveOutcome::Kind::OtherKept);
            EXPECT_EQ(classInFile(path, 0), u("AAA"));
            EXPECT_EQ(classInFile(path, 2), u("5B"));
            EXPECT_EQ(classOf(b.DocXML(), 2).text(), u("5B")) << "the board keeps its document";
        }
    }
}

// A save started while another one writes aside (from the events the first lets run) has its own
// outcome: the second fails, and the first, whose file was written, still reports success.
TEST(OneWriter, EachOfTwoSavesReportsItsOwnOutcome)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Classe.obz");
    Board b;
    b.DocXML() = classBoard();
    b.setFichier_Courant(path);
    ASSERT_TRUE(b.saveFile());
    setClass(b.DocXML(), 0, u("AAA"));

    // The second write fails as it goes in place: a folder stands where its file goes.
    int renames = 0;
    const SafeFileBeforeRenameSeam seam([&renames, path](const QString &) {
        if (++renames == 2) {
            QFile::remove(path);
            QDir().mkpath(path + u("/plein"));
        }
    });
    std::promise<void> asked, returned;
    std::shared_future<void> askedF = asked.get_future().share(), returnedF = returned.get_future().share();
    setAsideGate([askedF, returnedF] {
        askedF.wait_for(std::chrono::seconds(5));
        returnedF.wait_for(std::chrono::milliseconds(300));
    });
    bool once = false;
    SaveOutcome second;
    const SaveOutcome first = b.saveWholeAnswering([&] {
        if (once)
            return;
        once = true;
        asked.set_value();
        second = b.saveWholeAnswering([] {});
        returned.set_value();
    });
    setAsideGate({});
    EXPECT_TRUE(first.written()) << first.reason.toStdString();
    EXPECT_TRUE(first.reason.isEmpty());
    EXPECT_EQ(second.kind, SaveOutcome::Kind::Failed);
    EXPECT_FALSE(second.reason.isEmpty());
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(renames, 2);
}

// The outputs' settings save of a document the file already holds, as this program read or wrote
// it, writes nothing (the file keeps its place and its time: an output's dialog saves the board as
// it opens, most times unchanged). A change, a file gone, or a file another program saved since is
// written; the user's own saves always write.
TEST(OneWriter, ASettingsSaveOfWhatTheFileAlreadyHoldsWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Classe.obz");
    const auto look = [&path] {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        return std::make_pair(st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec);
    };
    Board b;
    b.DocXML() = classBoard();
    b.setFichier_Courant(path);
    ASSERT_TRUE(b.saveFile());
    const auto first = look();
    const int written = XmlDocument::savesWritten();
    EXPECT_TRUE(b.saveSettingsAnswering([] {}));
    EXPECT_TRUE(b.saveSettingsAnswering({}));
    EXPECT_EQ(XmlDocument::savesWritten(), written);
    EXPECT_EQ(look(), first);
    EXPECT_TRUE(b.saveFile());
    EXPECT_EQ(XmlDocument::savesWritten(), written + 1) << "the user's own save writes";

    setClass(b.DocXML(), 0, u("6B"));
    EXPECT_TRUE(b.saveSettingsAnswering([] {}));
    EXPECT_EQ(classInFile(path, 0), u("6B"));
    EXPECT_EQ(XmlDocument::savesWritten(), written + 2);

    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(b.saveSettingsAnswering([] {}));
    EXPECT_EQ(classInFile(path, 0), u("6B")) << "a file gone is written again";

    // Another program saves the board with one class changed, then back: the file holds this
    // program's document again but was written since; the save asks nothing and writes. After
    // another program's change, the save asks.
    anotherProgramSets(path, 2, u("4C"));
    anotherProgramSets(path, 2, u("5B"));
    MsgBoxResponder boxes;
    int before = XmlDocument::savesWritten();
    EXPECT_TRUE(b.saveSettingsAnswering([] {}));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(XmlDocument::savesWritten(), before + 1);
    anotherProgramSets(path, 2, u("4C"));
    boxes.queue(vbYes);
    before = XmlDocument::savesWritten();
    EXPECT_TRUE(b.saveSettingsAnswering([] {}));
    EXPECT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(XmlDocument::savesWritten(), before + 1);
    EXPECT_EQ(classInFile(path, 2), u("5B"));

    // A board read in this program's own form has nothing to write; one in another form is written
    // in this program's form.
    Board read;
    ASSERT_TRUE(read.loadFile(path));
    const auto readLook = look();
    int loaded = XmlDocument::savesWritten();
    EXPECT_TRUE(read.saveSettingsAnswering([] {}));
    EXPECT_EQ(XmlDocument::savesWritten(), loaded);
    EXPECT_EQ(look(), readLook);
    QByteArray spaced = readFile(path);
    spaced.replace("<UTILISATEUR", "\n  <UTILISATEUR");
    ASSERT_TRUE(writeFile(path, spaced));
    Board other;
    ASSERT_TRUE(other.loadFile(path));
    loaded = XmlDocument::savesWritten();
    EXPECT_TRUE(other.saveSettingsAnswering([] {}));
    EXPECT_EQ(XmlDocument::savesWritten(), loaded + 1);
    EXPECT_FALSE(readFile(path).contains("\n  <UTILISATEUR"));
}

// Another program leaves a fragment at the board's name (a copy cut short). The save asks, saying the
// file cannot be read, and the box opens on keeping this program's board: Enter writes it and keeps
// the fragment aside under a name of its own. "Non" writes nothing and never reads the fragment
// in; the next save asks again.
TEST(OneWriter, AnUnreadableFileAtTheBoardsNameIsKeptAsideNeverReadIn)
{
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "Non");
        QTemporaryDir dir;
        const QString path = dir.filePath("Classe.obz"), aside = dir.filePath("Classe.illisible.obz");
        Board b;
        b.DocXML() = classBoard();
        b.setFichier_Courant(path);
        ASSERT_TRUE(b.saveFile());
        QStringList kept;
        b.setOtherKeptWatcher([&kept](const QString &p) { kept << p; });
        const QByteArray fragment = readFile(path).left(200);
        ASSERT_TRUE(writeFile(path, fragment));
        setClass(b.DocXML(), 1, u("BBB"));
        MsgBoxResponder boxes;
        if (!enter)
            boxes.queue(vbNo);
        const SaveOutcome saved = b.saveWhole();
        ASSERT_EQ(boxes.boxes().size(), 1);
        const MsgBoxResponder::Box &box = boxes.boxes().first();
        EXPECT_TRUE(box.text.contains(u("ne peut pas être lu"))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(u("Classe.illisible.obz"))) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(u("relu"))) << box.text.toStdString();
        EXPECT_EQ(box.openingAnswer(), vbYes) << "the box opens on keeping this program's board";
        EXPECT_TRUE(kept.isEmpty()) << "an unreadable file is never read in";
        if (enter) {
            EXPECT_TRUE(saved.written()) << saved.reason.toStdString();
            EXPECT_EQ(classInFile(path, 1), u("BBB"));
            EXPECT_EQ(classInFile(path, 0), u("6A"));
            EXPECT_EQ(readFile(aside), fragment) << "the unreadable file is kept aside";
        } else {
            EXPECT_EQ(saved.kind, SaveOutcome::Kind::OtherKept);
            EXPECT_EQ(readFile(path), fragment);
            EXPECT_FALSE(QFileInfo::exists(aside));
            EXPECT_EQ(classOf(b.DocXML(), 1).text(), u("BBB")) << "the board stays as it is here";
            const SaveOutcome again = b.saveWhole(); // Enter this time
            EXPECT_EQ(boxes.boxes().size(), 2);
            EXPECT_TRUE(again.written());
            EXPECT_EQ(classInFile(path, 1), u("BBB"));
            EXPECT_EQ(readFile(aside), fragment);
        }
    }
    {
        // Unchanged here: the end's save of a changed board writes nothing, but a fragment in its
        // file would lose the board with the program; it is asked about the same way.
        SCOPED_TRACE("unchanged here, at the end");
        QTemporaryDir dir;
        const QString path = dir.filePath("Classe.obz");
        Board b;
        b.DocXML() = classBoard();
        b.setFichier_Courant(path);
        ASSERT_TRUE(b.saveFile());
        const QByteArray fragment = readFile(path).left(200);
        ASSERT_TRUE(writeFile(path, fragment));
        MsgBoxResponder boxes;
        EXPECT_TRUE(b.saveWholeIfModified().written());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(classInFile(path, 2), u("5B"));
        EXPECT_EQ(readFile(dir.filePath("Classe.illisible.obz")), fragment);
        // A readable file another program wrote is its own: nothing to write, nothing asked.
        anotherProgramSets(path, 0, u("AAA"));
        EXPECT_TRUE(b.saveWholeIfModified().written());
        EXPECT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(classInFile(path, 0), u("AAA"));
    }
}

// The file is looked at again just before the new file takes its name: another program's save that
// lands while this one writes (here, while its write waits aside) is asked about, not written over;
// and a file rewritten in place at the same size with its time of writing put back is read and
// asked about too.
TEST(OneWriter, AChangeThatLandsDuringTheWriteOrHidesItsTimeIsAskedAbout)
{
    {
        SCOPED_TRACE("a save landing during the write");
        QTemporaryDir dir;
        const QString path = dir.filePath("Classe.obz");
        Board b;
        b.DocXML() = classBoard();
        b.setFichier_Courant(path);
        ASSERT_TRUE(b.saveFile());
        setClass(b.DocXML(), 1, u("BBB"));
        bool landed = false;
        setAsideGate([&landed, path] {
            if (!landed) {
                landed = true;
                anotherProgramSets(path, 0, u("AAA"));
            }
        });
        MsgBoxResponder boxes;
        boxes.queue(vbNo);
        const SaveOutcome saved = b.saveWholeAnswering([] {});
        setAsideGate({});
        EXPECT_TRUE(landed);
        ASSERT_EQ(boxes.boxes().size(), 1) << "asked before the other program's save is written over";
        EXPECT_EQ(saved.kind, SaveOutcome::Kind::OtherKept);
        EXPECT_EQ(classInFile(path, 0), u("AAA"));
        EXPECT_EQ(classInFile(path, 1), u("6A"));
    }
    {
        SCOPED_TRACE("rewritten in place, its time put back");
        QTemporaryDir dir;
        const QString path = dir.filePath("Classe.obz");
        Board b;
        b.DocXML() = classBoard();
        b.setFichier_Courant(path);
        ASSERT_TRUE(b.saveFile());
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
        QByteArray bytes = readFile(path);
        const int at = bytes.indexOf("<Col2>6A</Col2>");
        ASSERT_GE(at, 0);
        bytes.replace(at, 15, "<Col2>9Z</Col2>");
        {
            // In place: the same inode, the same size.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        setClass(b.DocXML(), 2, u("CCC"));
        MsgBoxResponder boxes;
        boxes.queue(vbNo);
        EXPECT_EQ(b.saveWhole().kind, SaveOutcome::Kind::OtherKept);
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(classInFile(path, 0), u("9Z"));
        EXPECT_EQ(classInFile(path, 2), u("5B"));
    }
}
