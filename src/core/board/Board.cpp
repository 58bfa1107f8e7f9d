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

NewBoardInputs Entrees_Nouveau_Visagerie(const QStringList &gridTitles, int nbrColonnesLibres)
{
    NewBoardInputs in;
    in.gridTitles = gridTitles;
    in.nbrColonnesLibres = nbrColonnesLibres;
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

bool Board::estVide() const { return m_doc.documentElement().isNull(); }

void Board::Libere()
{
    m_doc = QDomDocument();
    m_stored.clear();
    m_cache.clear();
    m_suivi = false;
    ++m_epoch;
}

XmlDocument::Pieces Board::pieces(bool trust)
{
    // A document replaced through DocXML() is another document: the cache sees it and starts anew.
    XmlDocument::Pieces p = XmlDocument::serializePieces(m_doc, m_cache, trust && m_suivi);
    // The cache now holds the document as it is. It is trusted from one save of the person records
    // to the next only: after a load or any other save, a window that kept the document from
    // before may still change it, so the next save writes every person again.
    m_suivi = trust;
    if (!trust)
        ++m_epoch;
    return p;
}

bool Board::Charge_XML(const QString &path, XmlDocument::ParseError *error)
{
    QDomDocument loaded;
    if (!XmlDocument::load(loaded, path, error))
        return false;
    m_doc = loaded;
    ++m_epoch;
    m_path = path;
    // The document as the program would write it: a file written by another program (other
    // spacing, say) is not rewritten for that alone.
    m_cache.clear();
    m_stored = pieces(false);
    return true;
}

bool Board::estModifie() const
{
    return m_stored.isEmpty() || !XmlDocument::sameBytes({XmlDocument::serialize(m_doc)}, m_stored);
}

bool Board::Sauve_XML_Si_Modifie(QString *errorText)
{
    if (!estVide() && !m_path.isEmpty() && !estModifie())
        return true;
    return Sauve_XML(errorText);
}

bool Board::Sauve_XML(QString *errorText) { return save(false, errorText); }

bool Board::Sauve_XML_Suivi(QString *errorText) { return save(true, errorText); }

bool Board::Sauve_XML_Repondant(const std::function<void()> &answer, QString *errorText)
{
    return save(false, errorText, answer);
}

bool Board::save(bool trustCache, QString *errorText, const std::function<void()> &answer)
{
    if (m_path.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("Aucun fichier de visagerie n'est ouvert.");
        return false;
    }
    if (estVide()) {
        if (errorText)
            *errorText = QStringLiteral("Le document du visagerie est vide : le fichier n'a pas été modifié.");
        return false;
    }
    XmlDocument::Pieces bytes = pieces(trustCache);
    bool written = false;
    if (answer) {
        QString why;
        written = runAside([&bytes, path = m_path, &why] { return XmlDocument::savePieces(bytes, path, &why); }, answer);
        if (!written && errorText)
            *errorText = why;
    } else {
        written = XmlDocument::savePieces(bytes, m_path, errorText);
    }
    if (!written)
        return false;
    m_stored = std::move(bytes);
    return true;
}

bool Board::Creation_XML(const QStringList &gridTitles, int nbrColonnesLibres, QString *errorText)
{
    return Creation_XML(Entrees_Nouveau_Visagerie(gridTitles, nbrColonnesLibres), errorText);
}

bool Board::Creation_XML(const NewBoardInputs &inputs, QString *errorText)
{
    m_doc = Construit_Document_XML(inputs);
    ++m_epoch;
    m_cache.clear();
    return Sauve_XML(errorText);
}

bool Board::Completer_Fichier_XML(QString *saveError)
{
    // The printer is asked only when its set-up is what is missing.
    if (!Complete_Document_XML_Selon(m_doc, [] { return currentPrinter(); }))
        return false;
    m_suivi = false; // the completion names nothing it adds
    ++m_epoch;
    QString why;
    if (!Sauve_XML(&why) && saveError)
        *saveError = why.isEmpty() ? QStringLiteral("Erreur d'écriture.") : why;
    return true;
}

Board &board()
{
    static Board b;
    return b;
}

} // namespace ombrix
