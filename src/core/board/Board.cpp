// The open board: its document, its file, loading, saving, building and completion.
#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "platform/jobs/WorkAside.h"
#include "platform/files/ProgramFolder.h"

#include <QFile>
#include <QLocale>

namespace ombrix {

namespace {
CurrentPrinterProvider &printerProvider()
{
    static CurrentPrinterProvider p;
    return p;
}

QChar systemDateSeparator()
{
    const QString fmt = QLocale::system().dateFormat(QLocale::ShortFormat);
    for (const QChar c : fmt) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('\''))
            return c;
    }
    return QLatin1Char('/');
}
} // namespace

void setCurrentPrinterProvider(CurrentPrinterProvider provider) { printerProvider() = std::move(provider); }

std::optional<PrinterValues> currentPrinter()
{
    if (!printerProvider())
        return std::nullopt;
    return printerProvider()();
}

NewBoardInputs newBoardInputs(const QStringList &gridTitles, int freeColumnCount)
{
    NewBoardInputs in;
    in.gridTitles = gridTitles;
    in.freeColumnCount = freeColumnCount;
    in.iniPath = appState().Chemin_INI;
    in.dataFolder = appState().Dossier_Donnees;
    in.programFolder = ProgramFolder::path();
    while (in.programFolder.size() > 1 && in.programFolder.endsWith(QLatin1Char('/')))
        in.programFolder.chop(1);
    in.today = QDate::currentDate();
    in.dateSeparator = systemDateSeparator();
    in.printer = currentPrinter();
    return in;
}

SaveOutcome SaveOutcome::failed(const QString &why)
{
    return {Kind::Failed, why.isEmpty() ? QStringLiteral("Erreur d'écriture.") : why};
}

bool Board::isEmpty() const { return m_doc.documentElement().isNull(); }

void Board::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_stored.clear();
    m_read.clear();
    m_lastSeenFile = m_heldLook = FileIdentity();
    m_path = path;
    if (m_pathWatcher)
        m_pathWatcher(path);
}

void Board::setFichier_Courant(const QString &path) { setPath(path); }

void Board::sameFileNamed(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    if (m_pathWatcher)
        m_pathWatcher(path);
}

void Board::recordWritten(XmlDocument::Pieces bytes, const FileIdentity &placed)
{
    m_stored = std::move(bytes);
    m_read.clear();
    m_lastSeenFile = m_heldLook = placed;
}

void Board::movedTo(const QString &path, const QByteArray &bytes, const FileIdentity &placed)
{
    setPath(path);
    recordWritten({bytes}, placed);
    ++m_saves; // a save aside still under way records nothing over the copy
}

void Board::release()
{
    m_doc = QDomDocument();
    m_stored.clear();
    m_read.clear();
    m_lastSeenFile = m_heldLook = FileIdentity();
    m_cache.clear();
    m_tracked = false;
    ++m_epoch;
    ++m_saves;
}

XmlDocument::Pieces Board::pieces(bool trust)
{
    // A document replaced through DocXML() is another document: the cache sees it and starts anew.
    XmlDocument::Pieces p = XmlDocument::serializePieces(m_doc, m_cache, trust && m_tracked);
    // The cache now holds the document as it is. It is trusted from one save of the person records
    // to the next only: after a load or any other save, a window that kept the document from
    // before may still change it, so the next save writes every person again.
    m_tracked = trust;
    if (!trust)
        ++m_epoch;
    return p;
}

bool Board::loadFile(const QString &path, XmlDocument::ParseError *error)
{
    // Looked at before it is read: a file changed while it is read no longer looks so, and the
    // next save reads it again rather than writing over what it does not know.
    const FileIdentity look = fileLook(path);
    QDomDocument loaded;
    QByteArray bytes;
    QList<XmlDocument::ReadLongText> longTexts;
    if (!XmlDocument::load(loaded, path, error, &bytes, &longTexts))
        return false;
    m_doc = loaded;
    ++m_epoch;
    setPath(path);
    m_cache.clear();
    m_cache.keepLongTexts(m_doc, longTexts);
    m_tracked = false;
    // The file's bytes are what the board records of it: the document is not written out as it is
    // read. Whether it changed, whether the file still holds it, and whether a save has anything to
    // write are told against these bytes; a file another program wrote in another form (other
    // spacing, say) is read again for that, and written in this program's form at the next save.
    m_stored.clear();
    m_read = bytes;
    m_lastSeenFile = m_heldLook = look;
    ++m_saves; // a save aside still under way records nothing over the board read
    return true;
}

bool Board::isModified() const
{
    if (!m_stored.isEmpty())
        return !XmlDocument::sameBytes({XmlDocument::serialize(m_doc)}, m_stored);
    if (m_read.isNull())
        return true;
    const QByteArray now = XmlDocument::serialize(m_doc);
    if (now == m_read)
        return false;
    // The document as the program would have written the file read: a file written by another
    // program (other spacing, say) is not rewritten for that alone.
    QDomDocument read;
    return !XmlDocument::parse(read, m_read, m_path) || XmlDocument::serialize(read) != now;
}

namespace {
bool told(const SaveOutcome &outcome, QString *errorText)
{
    if (!outcome.written() && errorText)
        *errorText = outcome.reason;
    return outcome.written();
}
} // namespace

SaveOutcome Board::saveWholeIfModified()
{
    if (!isEmpty() && !m_path.isEmpty() && !isModified()) {
        // Unchanged here, but the file may have been replaced since by something that is no
        // readable board (a copy cut short): the board would be lost with the program. The save
        // then asks, as for an edit, opening on keeping this board.
        const FileIdentity now = fileLook(m_path);
        if (!m_lastSeenFile.known() || !now.known() || now == m_lastSeenFile)
            return SaveOutcome::done();
        QFile f(m_path);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        QDomDocument onDisk;
        if (fileHoldsStored(bytes) || (XmlDocument::parse(onDisk, bytes, m_path) && !onDisk.documentElement().isNull()))
            return SaveOutcome::done();
    }
    return save(false);
}

bool Board::saveIfModified(QString *errorText) { return told(saveWholeIfModified(), errorText); }

bool Board::saveFile(QString *errorText) { return told(save(false), errorText); }
SaveOutcome Board::saveWhole() { return save(false); }

bool Board::saveTracked(QString *errorText) { return told(save(true), errorText); }
SaveOutcome Board::saveChanges() { return save(true); }

bool Board::saveFileAnswering(const std::function<void()> &answer, QString *errorText)
{
    return told(save(false, answer), errorText);
}
SaveOutcome Board::saveWholeAnswering(const std::function<void()> &answer) { return save(false, answer); }

bool Board::saveSettingsAnswering(const std::function<void()> &answer, QString *errorText)
{
    return told(save(false, answer, true), errorText);
}

void Board::awaitWriteAside(const std::function<void()> &answer)
{
    if (!m_writing.valid())
        return;
    const std::shared_future<WriteResult> writing = m_writing;
    const auto ended = [&writing](std::chrono::milliseconds wait) {
        return writing.wait_for(wait) == std::future_status::ready;
    };
    if (answer)
        waitAnsweringUntil(ended, answer);
    else
        writing.wait();
    settleWriteAside();
}

void Board::settleWriteAside()
{
    // Only the last write aside is kept here, and it has ended when this runs.
    if (m_writingSettled || !m_writing.valid())
        return;
    m_writingSettled = true;
    const WriteResult &r = m_writing.get();
    // A save that came while this one wrote aside has recorded the later document already.
    if (r.written && m_writingSave == m_saves) {
        recordWritten(std::move(m_writingBytes), r.placed);
    }
    m_writingBytes.clear();
}

SaveOutcome Board::save(bool trustCache, const std::function<void()> &answer, bool unlessHeld)
{
    if (m_path.isEmpty())
        return SaveOutcome::failed(QStringLiteral("Aucun fichier de visagerie n'est ouvert."));
    if (isEmpty())
        return SaveOutcome::failed(QStringLiteral("Le document du visagerie est vide : le fichier n'a pas été modifié."));
    // One save of the board at a time: a save asked while another one writes aside (from the events
    // that the first lets run) waits for that write, so that the file ends with the later document.
    awaitWriteAside(answer);
    XmlDocument::Pieces bytes;
    bool made = false;
    // The file is looked at before the write, and again just before the new file takes its name:
    // another program's save that landed meanwhile is asked about as any other.
    for (int round = 0;; ++round) {
        if (std::optional<SaveOutcome> refused = refuseOverChangedFile())
            return *refused;
        const FileIdentity expected = fileLook(m_path);
        if (!made) {
            bytes = pieces(trustCache);
            made = true;
            if (unlessHeld && fileAlreadyHolds(bytes))
                return SaveOutcome::done();
        }
        const quint64 mine = ++m_saves;
        const auto write = [bytes, path = m_path, expected] {
            WriteResult r;
            r.written = XmlDocument::savePiecesChecked(
                bytes, path, [&path, &expected] { return fileLook(path) == expected; }, &r.stopped, &r.why, &r.placed);
            return r;
        };
        WriteResult result;
        if (answer) {
            // This save's own write: what a later save started from `answer` writes is its own.
            const std::shared_future<WriteResult> writing = std::async(std::launch::async, [write] {
                                                                passAsideGate();
                                                                return write();
                                                            }).share();
            m_writing = writing;
            m_writingBytes = bytes;
            m_writingSave = mine;
            m_writingSettled = false;
            try {
                awaitWriteAside(answer);
            } catch (...) {
                writing.wait(); // no thread outlives its save
                throw;
            }
            result = writing.get();
        } else {
            result = write();
            if (result.written && mine == m_saves) {
                recordWritten(bytes, result.placed);
            }
        }
        if (result.stopped) {
            if (round < 4)
                continue;
            result.why = QStringLiteral("Le fichier ") + m_path
                         + QStringLiteral(" est modifié sans cesse par un autre programme : rien n'y a été enregistré.");
        }
        return result.written ? SaveOutcome::done() : SaveOutcome::failed(result.why);
    }
}

SaveOutcome Board::installDocument(const QDomDocument &doc, const QString &path)
{
    if (doc.documentElement().isNull() || path.isEmpty())
        return SaveOutcome::failed(QStringLiteral("Le document du visagerie est vide : le fichier n'a pas été modifié."));
    awaitWriteAside({});
    if (path == m_path && !m_path.isEmpty())
        if (std::optional<SaveOutcome> refused = refuseOverChangedFile())
            return *refused;
    const QByteArray bytes = XmlDocument::serialize(doc);
    WriteResult r;
    if (!XmlDocument::savePieces({bytes}, path, &r.why, &r.placed))
        return SaveOutcome::failed(r.why);
    m_doc = doc;
    ++m_epoch;
    m_cache.clear();
    m_tracked = false;
    setPath(path);
    recordWritten({bytes}, r.placed);
    ++m_saves;
    return SaveOutcome::done();
}

bool Board::Creation_XML(const QStringList &gridTitles, int freeColumnCount, QString *errorText)
{
    return Creation_XML(newBoardInputs(gridTitles, freeColumnCount), errorText);
}

bool Board::Creation_XML(const NewBoardInputs &inputs, QString *errorText)
{
    m_doc = buildBoardDocument(inputs);
    ++m_epoch;
    m_cache.clear();
    // A new board replaces what stands at its path: the caller chose the path (and asked about it).
    m_stored.clear();
    m_lastSeenFile = m_heldLook = FileIdentity();
    ++m_saves; // a save aside still under way records nothing over the new board
    return saveFile(errorText);
}

bool Board::Completer_Fichier_XML(QString *saveError)
{
    // The printer is asked only when its set-up is what is missing.
    if (!completeBoardDocumentWith(m_doc, [] { return currentPrinter(); }))
        return false;
    m_tracked = false; // the completion names nothing it adds
    ++m_epoch;
    QString why;
    if (!saveFile(&why) && saveError)
        *saveError = why.isEmpty() ? QStringLiteral("Erreur d'écriture.") : why;
    return true;
}

Board &board()
{
    static Board b;
    return b;
}

} // namespace ombrix
