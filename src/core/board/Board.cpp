// The open board: its document, its file, loading, saving, building and completion.
#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "platform/WorkAside.h"
#include "platform/ProgramFolder.h"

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

bool Board::isEmpty() const { return m_doc.documentElement().isNull(); }

void Board::release()
{
    m_doc = QDomDocument();
    m_stored.clear();
    m_read.clear();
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
    QDomDocument loaded;
    QByteArray bytes;
    if (!XmlDocument::load(loaded, path, error, &bytes))
        return false;
    m_doc = loaded;
    ++m_epoch;
    m_path = path;
    m_cache.clear();
    m_tracked = false;
    m_stored.clear();
    m_read = bytes;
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

bool Board::saveIfModified(QString *errorText)
{
    if (!isEmpty() && !m_path.isEmpty() && !isModified())
        return true;
    return saveFile(errorText);
}

bool Board::saveFile(QString *errorText) { return save(false, errorText); }

bool Board::saveTracked(QString *errorText) { return save(true, errorText); }

bool Board::saveFileAnswering(const std::function<void()> &answer, QString *errorText)
{
    return save(false, errorText, answer);
}

void Board::awaitWriteAside(const std::function<void()> &answer)
{
    if (!m_writing.valid())
        return;
    const std::shared_future<bool> writing = m_writing;
    const auto ended = [&writing](std::chrono::milliseconds wait) {
        return writing.wait_for(wait) == std::future_status::ready;
    };
    if (answer)
        waitAnsweringUntil(ended, answer);
    else
        writing.wait();
}

bool Board::save(bool trustCache, QString *errorText, const std::function<void()> &answer)
{
    if (m_path.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("Aucun fichier de visagerie n'est ouvert.");
        return false;
    }
    if (isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("Le document du visagerie est vide : le fichier n'a pas été modifié.");
        return false;
    }
    // One save of the board at a time: a save asked while another one writes aside (from the events
    // that the first lets run) waits for that write, so that the file ends with the later document.
    awaitWriteAside(answer);
    XmlDocument::Pieces bytes = pieces(trustCache);
    const quint64 mine = ++m_saves;
    bool written = false;
    if (answer) {
        auto why = std::make_shared<QString>();
        m_writing = std::async(std::launch::async, [bytes, path = m_path, why] {
                        passAsideGate();
                        return XmlDocument::savePieces(bytes, path, why.get());
                    }).share();
        try {
            awaitWriteAside(answer);
        } catch (...) {
            m_writing.wait(); // no thread outlives its save
            throw;
        }
        written = m_writing.get();
        if (!written && errorText)
            *errorText = *why;
    } else {
        written = XmlDocument::savePieces(bytes, m_path, errorText);
    }
    if (!written)
        return false;
    // A save that came while this one wrote aside has recorded the later document already.
    if (mine == m_saves) {
        m_stored = std::move(bytes);
        m_read.clear();
    }
    return true;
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
