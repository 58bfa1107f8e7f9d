#pragma once
// The open board: one XML document (`DocXML`) holding the persons, the column definitions and every
// output setting of the board, tied to its file `Fichier_Courant`.
//
// Settings are found by tag name anywhere in the document, first match; a repeated element (margins,
// sort levels, fonts, options) by its position among the elements of its name in document order.
// Two forms of leaves: an element whose text is the value (`PRINTTitre_Texte`), or an element that
// carries the value in an attribute (`PRINTMarge` with `PRINTMargeValue`).
//
// Colours are numbers with red in the low byte; the new-board defaults write them as hexadecimal
// literals ("&HFF", "&H000000FF&"), the dialogs as decimal text ("255"): colourOfText reads both.
#include <QDate>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <future>
#include <optional>

#include "platform/files/FileIdentity.h"
#include "platform/xml/XmlDocument.h"

namespace ombrix {

// ---------------------------------------------------------------------------------------------
// Leaf access on any board document. Every function accepts a null or empty document and a missing
// element: readers then return "" (or a null element / 0), writers return false and change nothing.

// The element named `tag` at `position` (0-based) among the elements of that name, document order.
QDomElement xmlElement(const QDomDocument &doc, const QString &tag, int position = 0);
// Number of elements named `tag` in the document.
int xmlCount(const QDomDocument &doc, const QString &tag);
// True when an element named `tag` exists at `position`.
bool xmlExists(const QDomDocument &doc, const QString &tag, int position = 0);

// Text of a leaf of the first form (all text of the element and its descendants).
QString readXml(const QDomDocument &doc, const QString &tag, int position = 0);
// Value attribute of a leaf of the second form (`attribute` is the full attribute name).
QString readXmlAttribute(const QDomDocument &doc, const QString &tag, const QString &attribute,
                          int position = 0);
// Sets the text of a leaf (its children are replaced by one text node; none for an empty value).
bool writeXml(QDomDocument &doc, const QString &tag, const QString &value, int position = 0);
bool writeXmlAttribute(QDomDocument &doc, const QString &tag, const QString &attribute,
                         const QString &value, int position = 0);

// Element-level helpers used by every writer of the document.
// Text of an element as the DOM's text property gives it ("" for a null element).
QString domText(const QDomElement &element);
// Replaces the children of `element` by one text node holding `value` (no node for "").
void setDomText(QDomElement element, const QString &value);
// Creates `tag` with the given text (no text node when empty), appends it to `parent`, returns it.
QDomElement appendElement(QDomElement parent, const QString &tag, const QString &text = QString());
// Creates `tag` with one attribute, appends it to `parent`, returns it.
QDomElement appendElementWithAttribute(QDomElement parent, const QString &tag, const QString &attribute,
                                    const QString &value);

// Colour text "&H…&", "&H…" (hexadecimal) or decimal text as a number with red in the low byte.
// Returns `defaultValue` (and *ok = false) for empty or unreadable text.
quint32 colourOfText(const QString &text, quint32 defaultValue = 0, bool *ok = nullptr);
// Red, green and blue of such a number.
inline int redOf(quint32 c) { return int(c & 0xFF); }
inline int greenOf(quint32 c) { return int((c >> 8) & 0xFF); }
inline int blueOf(quint32 c) { return int((c >> 16) & 0xFF); }
// The colour as the dialogs write it back: decimal text.
inline QString colourText(quint32 c) { return QString::number(c); }

// ---------------------------------------------------------------------------------------------
// The current printer, as a new board and the completion of older boards record it. The widget layer
// installs a provider; with none installed, or when it returns nothing, no printer is installed and
// the printer leaves stay empty.
struct PrinterValues {
    QString deviceName;
    QString quality;    // print-quality code, decimal text
    QString paperSize;  // paper-size code, decimal text
    QString copies;     // number of copies, decimal text
};
using CurrentPrinterProvider = std::function<std::optional<PrinterValues>()>;
void setCurrentPrinterProvider(CurrentPrinterProvider provider);
std::optional<PrinterValues> currentPrinter();

// ---------------------------------------------------------------------------------------------
// Everything a new board is built from, so that the build can run on explicit inputs.
struct NewBoardInputs {
    QStringList gridTitles;      // row 0 of the person grid, grid columns 0..freeColumnCount+3
                                 // (missing entries count as blank)
    int freeColumnCount = 2;   // number of free columns (a default board has 2)
    QString iniPath;             // settings file: [Options] "Configuration identique", [OPTIONSDefaults]
    QString dataFolder;          // `Dossier_Donnees`, as stored (with its trailing "/")
    QString programFolder;       // program folder, without a trailing "/"
    QDate today;                 // `Date_creation`
    QChar dateSeparator = QLatin1Char('/');
    std::optional<PrinterValues> printer; // none: no printer installed
    bool builtInOnly = false;    // every setting takes its built-in value: the template is not read
};
// Inputs from the running program: appState() settings file and data folder, ProgramFolder, today's
// date and the system's date separator, currentPrinter().
NewBoardInputs newBoardInputs(const QStringList &gridTitles, int freeColumnCount);
// The whole document of a new board (no persons), built from `in` without touching any file.
QDomDocument buildBoardDocument(const NewBoardInputs &in);

// The ordered "add if missing" steps that bring an older board up to date. Returns true when the
// document changed. `printer` gives the values of a missing printer set-up (none: empty texts).
bool completeBoardDocument(QDomDocument &doc, const std::optional<PrinterValues> &printer);
// Same, asking `printerIfNeeded` for the printer only when its set-up is missing.
bool completeBoardDocumentWith(QDomDocument &doc, const std::function<std::optional<PrinterValues>()> &printerIfNeeded);

// ---------------------------------------------------------------------------------------------
// The settings that a window reads from the board, made whole before it reads them: each settings
// element and value attribute of the groups named (children of `PARAMETRES`: "PRINT", "PDF", "HTML",
// "SEARCH_PIC", "IMAGES", "HIERARCHIE", "EMAIL") that the document lacks is added with the value a
// new board of the same columns holds without the template, a whole group when the group itself is
// missing. Elements are matched as the readers find them: by tag name and position in the whole
// document, and the children of a repeated element (a column, a sort level, a font) within that
// element. Nothing that the document holds is changed; a second run adds nothing.
struct SettingsDefaults {
    QString dataFolder;     // `Dossier_Donnees`, as stored
    QString programFolder;  // the program folder (a trailing "/" is dropped)
    // The current printer, asked only when the print family lacks part of its printer set-up.
    std::function<std::optional<PrinterValues>()> printer;

    // The running program's folder and current printer, with the data folder given.
    static SettingsDefaults ofProgram(const QString &dataFolder);
};

// What one window reads: its groups, the new board's values, and the missing leaves that the window
// gives a value of its own instead (by tag, for a leaf without child elements).
struct WindowSettings {
    QStringList groups;
    SettingsDefaults defaults;
    QHash<QString, QString> ownValues = {};
};

// Every window that reads settings calls this before it reads them: the groups are completed and,
// when anything was added, `save` is called once (it saves the board and tells the user of a
// failure as the window does). Returns the number of elements and attributes added.
int completeWindowSettings(QDomDocument &doc, const WindowSettings &window, const std::function<void()> &save);

// ---------------------------------------------------------------------------------------------
// What one save did. Each save gives back its own: a save started while another one waits for its
// write never changes what that one reports.
struct SaveOutcome {
    enum class Kind {
        Written,   // the document is in the file
        Failed,    // nothing was written: `reason` says why (a sentence, never empty)
        OtherKept, // the file changed since this program read or wrote it, and the user chose to keep
                   // it as it is: nothing was written (`reason` says so)
    };
    Kind kind = Kind::Failed;
    QString reason;

    bool written() const { return kind == Kind::Written; }
    static SaveOutcome done() { return {Kind::Written, QString()}; }
    static SaveOutcome failed(const QString &why);
};

// A board file that another program changed since this program read or wrote it, as a save finds
// it before writing over it. The save asks the window (`Board::setChangedFileDecider`), which puts
// the question to the user.
struct ChangedBoardFile {
    QString path;
    // Whether the file now holds a board this program can read: one that does not is never offered
    // for re-reading, and its question opens on writing this program's board.
    bool readable = true;
    // Not readable: the name "Oui" keeps the file under, beside it, before the board is written.
    QString aside;
    // The question, naming the file and what each answer does.
    QString question;
};

// The window's answer about a changed board file.
enum class ChangedFileAnswer {
    WriteOver, // "Oui": this program's board is written over the file (an unreadable one kept aside)
    Keep,      // "Non": nothing is written
    Pending,   // a question about the file awaits the user's answer already: this save writes nothing
};
using ChangedFileDecider = std::function<ChangedFileAnswer(const ChangedBoardFile &)>;

// The open board of the run.
class Board {
public:
    // `DocXML`: created empty on first use. Callers may read and change it freely, then call saveFile.
    // Taking it for changes makes the next save write every person anew (see saveTracked).
    QDomDocument &DocXML()
    {
        m_tracked = false;
        ++m_epoch;
        return m_doc;
    }
    // Changes each time the document is taken through DocXML(), replaced, loaded or saved other
    // than by saveTracked: what was worked out from the persons before (an index of them) may
    // no longer hold.
    quint64 epoch() const { return m_epoch; }
    const QDomDocument &DocXML() const { return m_doc; }
    // The document for the person records' own writes, which name every person they change to
    // markPersonChanged() and every person they remove to markPersonsMoved() before the next
    // saveTracked. Any other change goes through DocXML().
    QDomDocument &trackedDoc() { return m_doc; }
    // `person` (or a node inside it) has changed: the next save writes it anew.
    void markPersonChanged(const QDomNode &node) { m_cache.changed(node); }
    // A person (or any other child of the root element) added, removed or moved through trackedDoc().
    // A new person named to markPersonChanged counts as added.
    void markPersonsMoved() { m_cache.childrenChanged(); }

    // `Fichier_Courant`: the path of the board file.
    const QString &Fichier_Courant() const { return m_path; }
    // Naming another file forgets what was read from or written to the previous one.
    void setFichier_Courant(const QString &path);
    // `path` names the board's very file under another name (a link to it, its name written
    // otherwise): the path changes, and what was read from or written to the file stays known.
    void sameFileNamed(const QString &path);
    // The board now stands in `path`, a copy of its file made by this program (Save as): `bytes`
    // were written there and `placed` is what the copy was as it took its name.
    void movedTo(const QString &path, const QByteArray &bytes, const FileIdentity &placed);
    // Told each time the board's file changes to another path (opened, built, saved under another
    // name), with the new path: the main window keeps the board's lock with it. None when empty.
    void setPathWatcher(std::function<void(const QString &path)> watcher) { m_pathWatcher = std::move(watcher); }
    // Told when the user chose to keep a board file that another program changed (the save was not
    // made), with its path: the main window reads it again once no window works on the document.
    void setOtherKeptWatcher(std::function<void(const QString &path)> watcher) { m_otherKept = std::move(watcher); }
    // Answers for the user about a board file another program changed, before a save writes over it
    // (the window asks). With none, such a save writes nothing and says why.
    void setChangedFileDecider(ChangedFileDecider decider) { m_changedFileDecider = std::move(decider); }

    // True when the document holds no element (released, or never loaded or built).
    bool isEmpty() const;
    // Releases the document: DocXML becomes a new, empty document.
    void release();

    // Loads `path`. On success DocXML is the file's document and Fichier_Courant is `path`.
    // On failure (missing file, unreadable, not well-formed) returns false with the parser's
    // reason, code, line and column in `error`, and leaves DocXML and Fichier_Courant unchanged:
    // the unreadable file is never overwritten by this object.
    bool loadFile(const QString &path, XmlDocument::ParseError *error = nullptr);

    // Saves DocXML to Fichier_Courant through a temporary file and a rename. Refuses (returns false)
    // when the document is empty or the path is empty, so that no empty document ever replaces a
    // board file. On failure the previous file is whole and `errorText` says why.
    //
    // No save writes over a file that changed since this object last read or wrote it (another
    // program saved it): its device, inode, size and times of writing and of change, to the
    // nanosecond, are compared with those kept (a look at the file, no read), and when they differ
    // the file is read: a file that still holds the document as it was read or written is no
    // change. Where the times cannot show a change (whole seconds both: a file system without
    // change times), the file is read before every save. Otherwise the changed-file decider is asked, with one question naming the file:
    // "Oui" writes over it; "Non" keeps it as it is, writes nothing, and the watcher of kept files
    // is told (the outcome is OtherKept). A file that is no readable board is never offered for
    // re-reading: the question says it cannot be read and opens on "Oui", which keeps the
    // unreadable file aside (illegibleAsidePath) and writes the board; "Non" writes nothing. The
    // look is taken again just before the new file takes its name: a file changed meanwhile is
    // asked about again before anything is placed. A file gone, or that is no regular file, is not
    // asked about.
    bool saveFile(QString *errorText = nullptr);
    // The same, giving back the save's own outcome.
    SaveOutcome saveWhole();
    // The same, taking the saved bytes of the persons that did not change from the last save. Every
    // person changed since must have been named to markPersonChanged(). The bytes of the last save
    // are trusted only when it was one of these saves and the document was neither taken through
    // DocXML() nor replaced since; otherwise every person is written anew. The bytes written are
    // those of saveFile.
    bool saveTracked(QString *errorText = nullptr);
    SaveOutcome saveChanges();
    // As saveFile, for the end of a job whose window answers: the document's bytes are made here,
    // then written and flushed on a worker while `answer` runs (the progress window's events; a
    // flush waits for the disk, a second on a busy one). A save of the board asked meanwhile (by
    // what `answer` runs) waits for this one's write, then writes the later document.
    bool saveFileAnswering(const std::function<void()> &answer, QString *errorText = nullptr);
    SaveOutcome saveWholeAnswering(const std::function<void()> &answer);
    // As saveFileAnswering, writing nothing when the file holds these very bytes, untouched since
    // this object wrote them or read them in its own form: the outputs' dialogs save the board's
    // settings as they open and before their job, most times unchanged, and a board of megabytes
    // is not written (and waited for) again for that. The user's own saves always write.
    bool saveSettingsAnswering(const std::function<void()> &answer, QString *errorText = nullptr);
    // Of the last save: persons written anew and persons whose bytes were taken again.
    int personsWritten() const { return m_cache.lastWritten(); }
    int personsReused() const { return m_cache.lastReused(); }

    // Whether DocXML differs from the document last read from or written to the board file by this
    // object (loadFile, saveFile, Creation_XML). A document never read nor written counts as
    // changed.
    bool isModified() const;
    // Whether `bytes`, read from the board's file, hold the board as it is open here: the document
    // is unchanged since this object last read or wrote the file, and the bytes hold it still.
    bool holdsOpenBoard(const QByteArray &bytes) const { return !isModified() && fileHoldsStored(bytes); }
    // Saves only when isModified(): start-up and closing never rewrite an unchanged board. True when
    // nothing needed writing or the save succeeded; otherwise as saveFile.
    bool saveIfModified(QString *errorText = nullptr);
    SaveOutcome saveWholeIfModified();

    // Writes `doc` to `path` (checked as every save when `path` is the board's own file), and only
    // once it is written makes it the board's document and path. On any other outcome the board,
    // its document and its path are as they were.
    SaveOutcome installDocument(const QDomDocument &doc, const QString &path);

    // Builds the document of a new board in DocXML and saves it to Fichier_Courant (which the caller
    // sets first). The column titles come from row 0 of the person grid (blank: default titles).
    // Returns the save's result; the document stays in DocXML either way.
    bool Creation_XML(const QStringList &gridTitles, int freeColumnCount, QString *errorText = nullptr);
    // Same, from explicit inputs.
    bool Creation_XML(const NewBoardInputs &inputs, QString *errorText = nullptr);

    // Adds the settings that older boards lack (with the current printer) and saves once when
    // anything was added. Never throws; returns true when the document changed. When that save
    // fails, `saveError` (when given) receives its cause; the additions stay in DocXML.
    bool Completer_Fichier_XML(QString *saveError = nullptr);

    // Shortcuts on DocXML (see the free functions above).
    QDomElement element(const QString &tag, int position = 0) const { return xmlElement(m_doc, tag, position); }
    int count(const QString &tag) const { return xmlCount(m_doc, tag); }
    QString read(const QString &tag, int position = 0) const { return readXml(m_doc, tag, position); }
    QString readAttribute(const QString &tag, const QString &attribute, int position = 0) const
    {
        return readXmlAttribute(m_doc, tag, attribute, position);
    }
    bool write(const QString &tag, const QString &value, int position = 0)
    {
        return writeXml(m_doc, tag, value, position);
    }
    bool writeAttribute(const QString &tag, const QString &attribute, const QString &value, int position = 0)
    {
        return writeXmlAttribute(m_doc, tag, attribute, value, position);
    }
    quint32 readColour(const QString &tag, quint32 defaultValue = 0, int position = 0) const
    {
        return colourOfText(read(tag, position), defaultValue);
    }

private:
    SaveOutcome save(bool trustCache, const std::function<void()> &answer = {}, bool unlessHeld = false);
    // Waits for the write aside under way, if any (running `answer` meanwhile when given), then
    // records what it wrote when no later save started since.
    void awaitWriteAside(const std::function<void()> &answer);
    void settleWriteAside();
    void setPath(const QString &path);
    // Before a save writes over the board's own file: nothing when it may (the file is as this
    // object left it, is gone, or the decider answered "Oui"), else the outcome that stops the save.
    std::optional<SaveOutcome> refuseOverChangedFile();
    // Whether the file at the board's path still holds the document as this object last read or
    // wrote it (its bytes, or a document that this program writes as those bytes).
    bool fileHoldsStored(const QByteArray &bytes) const;
    // Whether the file at the board's path is, untouched since, the one this object last read or
    // wrote, and `bytes` are what it recorded of it then: a save has nothing to write.
    bool fileAlreadyHolds(const XmlDocument::Pieces &bytes) const;
    // What the regular file at `path` is now (not known when there is none).
    static FileIdentity fileLook(const QString &path);
public:
    // Where an unreadable file at `path` is kept aside: "<name>.illisible.obz" beside it, or
    // "<name>.illisible-2.obz" and so on when that name is taken.
    static QString illegibleAsidePath(const QString &path);
    // Whether the file at `path` holds a board this program can read (false when it is gone, cannot
    // be opened, or holds anything else).
    static bool readableBoardFile(const QString &path);
private:
    // The document's saved form in pieces, the persons' bytes from the cache when `trust`.
    XmlDocument::Pieces pieces(bool trust);
    // Records `bytes` as what the file holds, written here, and what the file is since.
    void recordWritten(XmlDocument::Pieces bytes, const FileIdentity &placed);

    QDomDocument m_doc;
    QString m_path;
    // The document as last written, in pieces (empty: none). The pieces share their bytes with the
    // cache, so keeping them costs little.
    XmlDocument::Pieces m_stored;
    // The bytes of the file as last read, while nothing was written since (null: none). A load does
    // not write the document out to remember it: isModified, the changed-file check and the settings
    // saves compare with these bytes, and read them again only for a file that another program wrote
    // in another form.
    QByteArray m_read;
    XmlDocument::SaveCache m_cache{QStringLiteral("UTILISATEUR")};
    // True from a saveTracked while every change of a person since was named to markPersonChanged.
    bool m_tracked = false;
    quint64 m_epoch = 0;
    // What the board file was as this object last read or wrote it (not known: nothing compared).
    FileIdentity m_lastSeenFile;
    // What the board file was when it held m_stored (or m_read) byte for byte, as this object wrote
    // it or read it (not known: nothing is known of it).
    FileIdentity m_heldLook;
    // The write of the last save aside, and the number of saves started: a save records what it
    // wrote only when no later one started meanwhile. Each save keeps its own write's result.
    struct WriteResult {
        bool written = false;
        bool stopped = false; // the file changed while the new one was written: nothing placed
        QString why;
        FileIdentity placed;
    };
    std::shared_future<WriteResult> m_writing;
    XmlDocument::Pieces m_writingBytes;
    quint64 m_writingSave = 0;
    bool m_writingSettled = true;
    quint64 m_saves = 0;
    std::function<void(const QString &)> m_pathWatcher;
    std::function<void(const QString &)> m_otherKept;
    ChangedFileDecider m_changedFileDecider;
};

// The one open board of the run.
Board &board();

} // namespace ombrix
