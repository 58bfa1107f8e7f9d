/*
 * Opens a workbook with a reader chosen from the file's first bytes, then loads one sheet at a
 * time into a single cell store. A successful open() must come before selectSheet(), and each
 * selection replaces the cells of the previous one. Failures return false and leave a number and a
 * French text in m_error. Separate helpers convert column numbers to letters and back.
 */
#include "platform/xml/Utf8.h"
#include "platform/office/Spreadsheet.h"

#include <QFile>
#include <QFileInfo>

namespace ombrix::office {

namespace {
enum class Kind { Zip, Ole, Other };

Kind sniff(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Kind::Other;
    // A shorter file gives fewer bytes and simply matches no signature it cannot fill; an empty
    // one is Other.
    const QByteArray head = f.read(8);
    if (head.startsWith("PK\x03\x04"))
        return Kind::Zip;
    if (head == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        return Kind::Ole;
    return Kind::Other;
}
} // namespace

namespace detail {
SheetError unreadable(const QString &path, const QString &why)
{
    return {1004, u("Impossible de lire le classeur « ") + QFileInfo(path).fileName() + u(" » : ") + why};
}
SheetError protectedWorkbook(const QString &path)
{
    return {1004, u("Le classeur « ") + QFileInfo(path).fileName()
                      + u(" » est protégé par un mot de passe : il ne peut pas être lu.")};
}
SheetError tooLarge()
{
    return {7, u("Mémoire insuffisante : la feuille est trop grande pour être lue.")};
}
SheetError noSuchSheet()
{
    return {9, u("L'indice n'appartient pas à la sélection.")};
}
} // namespace detail

Spreadsheet::Spreadsheet() = default;
Spreadsheet::~Spreadsheet() = default;

bool Spreadsheet::open(const QString &path)
{
    // The old workbook goes first, so a failed open leaves none open.
    close();
    m_error = {};
    m_cells.setLimit(m_options.maxCells);
    if (!QFileInfo(path).isFile()) {
        m_error = {53, u("Fichier introuvable")};
        return false;
    }
    switch (sniff(path)) {
    case Kind::Zip:
        // Both formats are zip packages, so .ods is tried only when this call gives neither a
        // reader nor an error.
        m_reader = detail::openXlsx(path, m_error);
        if (!m_reader && m_error.number == 0)
            m_reader = detail::openOds(path, m_error);
        break;
    case Kind::Ole:
        m_reader = detail::openXls(path, m_options, m_error);
        break;
    case Kind::Other:
        m_error = detail::unreadable(path, u("ce fichier n'est pas un classeur."));
        break;
    }
    if (!m_reader && m_error.number == 0)
        m_error = detail::unreadable(path, u("ce fichier n'est pas un classeur."));
    return bool(m_reader);
}

void Spreadsheet::close()
{
    m_reader.reset();
    m_cells.clear();
}

int Spreadsheet::sheetCount() const
{
    return m_reader ? m_reader->sheetCount() : 0;
}

bool Spreadsheet::selectSheet(int n)
{
    // Cleared before the checks, so a refused number also leaves no cells of the earlier sheet.
    m_cells.clear();
    if (!m_reader) {
        m_error = {91, u("Variable objet ou variable de bloc With non définie")};
        return false;
    }
    if (n < 1 || n > m_reader->sheetCount()) {
        m_error = detail::noSuchSheet();
        return false;
    }
    m_error = {};
    if (!m_reader->readSheet(n, m_cells, m_error)) {
        m_cells.clear();
        return false;
    }
    return true;
}

QString Lettre_Colonne_XLS(int n)
{
    if (n < 1 || n > 702)
        return {};
    // Subtracting 1 keeps multiples of 26 on Z: 52 gives b = 1 and letter 26, "AZ"; 53 gives b = 2
    // and letter 1, "BA".
    const int b = (n - 1) / 26;
    QString s(QChar(u'A' + (n - 26 * b) - 1));
    if (b != 0)
        s.prepend(QChar(u'A' + b - 1));
    return s;
}

int columnOfLetters(const QString &letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (QChar c : letters) {
        if (c < u'A' || c > u'Z')
            return 0;
        // Base 26 with digits 1 to 26: "AB" gives 1, then 1 * 26 + 2 = 28.
        n = n * 26 + (c.unicode() - u'A' + 1);
    }
    return n > kColumnHorizon ? 0 : n;
}

} // namespace ombrix::office
