/*
 * Fills a settings snapshot from the open board document. loadPrintSettings builds a Loader, whose
 * run first has missing settings created and then calls one reader per group of settings; all of
 * them write through the shared reference s into the result. A VbError that no reader catches
 * itself ends the reading, and the result keeps the values already read together with the error
 * number and text. The order of the readers counts: the orientation is needed for the printer
 * header, and the column names for the condition list.
 */
#include "outputs/print/dialog/PrintSettingsLoad.h"

#include "core/board/BoardDocument.h"

#include "outputs/tabs/ConditionsEditor.h"
#include "outputs/tabs/SortSettings.h"
#include "outputs/tabs/StoredElements.h"
#include "core/routines/PathRoutines.h"
#include "core/routines/StringRoutines.h"
#include "outputs/tabs/ValueOrderLevels.h"
#include "outputs/toolkit/PaperSizes.h"
#include "outputs/toolkit/PrintCanvas.h"
#include "outputs/toolkit/PrintState.h"
#include "outputs/toolkit/PrintText.h"
#include "outputs/toolkit/PrinterFonts.h"
#include "platform/desktop/VbError.h"
#include "platform/xml/Win1252.h"
#include "platform/pictures/UprightPhoto.h"


namespace ombrix::printdialog {

namespace {

using namespace outputtabs::stored;
const QString kNoPrinter = QStringLiteral("Aucune imprimante n'est installée");
const QString kPictureNotRead = QStringLiteral("Image non valide");

// One row per PRINTFont record, in record order. The values are text because each replaces an
// empty stored text before it is compared or copied; the colour alone is already a number.
struct FontDefault {
    const char *name, *size, *bold, *italic;
    quint32 color;
};
constexpr FontDefault kFontDefaults[6] = {
    {"MS Sans Serif", "24", "0", "0", 0x0000FF}, {"Tahoma", "10", "1", "0", 0x000000},
    {"Tahoma", "8", "0", "0", 0x000000},         {"Tahoma", "6", "0", "0", 0x000000},
    {"Tahoma", "14", "0", "0", 0x00C000},        {"Tahoma", "14", "0", "0", 0xFF0000},
};

// The value an option record is created with.
QString optionCreated(int i)
{
    // Records 22 and 23 must be tested before the i >= 16 branch, which would otherwise create
    // them empty. Records 0 to 14 get "1", 15, 22 and 23 get "0", and 16 to 21 get an empty text.
    if (i == 15 || i == 22 || i == 23)
        return QStringLiteral("0");
    if (i >= 16)
        return QString();
    return QStringLiteral("1");
}

// Element texts and attributes are read with the shared readers: a missing one stops the reading.
class Loader : public outputtabs::stored::Reader {
public:
    // The context is kept by reference and its document is dereferenced here, so the context must
    // outlive the loader and ctx.doc must not be null; loadPrintSettings tests the pointer first.
    explicit Loader(const PrintBoardContext &ctx) : Reader(*ctx.doc), m_ctx(ctx) {}
    PrintLoadResult run();

private:
    static double nombre(const QString &text) { return print::leadingNumber(text); }
    // A list position or option index that the control must be able to take.
    static int position(double value, int count)
    {
        // Rounding comes before the range test: with count 3, a value of 2.4 is accepted as 2,
        // while 3 or -1 raises error 380.
        const double p = print::roundHalfEven(value);
        if (p < 0 || p >= count)
            throw VbError(380, kInvalidValue);
        return int(p);
    }
    // Works like position, but both bounds are given and inclusive: borne(15, 1, 15) returns 15
    // and borne(0, 1, 15) raises error 380.
    static int borne(double value, int lo, int hi)
    {
        const double p = print::roundHalfEven(value);
        if (p < lo || p > hi)
            throw VbError(380, kInvalidValue);
        return int(p);
    }
    // Accepts 0, 1 and 2 and folds 2 into 1, so the snapshot holds only 0 or 1. A 3 or a -1 raises
    // error 380.
    static int triState(const QString &text) { return position(nombre(text), 3) == 0 ? 0 : 1; }

    // Saves the board after a creation and counts the attempt whether or not it succeeds. A
    // failure raises error 75 when `fatal` is set; otherwise it is returned, and the created
    // element stays in the document in memory.
    bool sauve(bool fatal)
    {
        QString err;
        const bool ok = m_ctx.saveBoard(&err);
        ++m_result.saves;
        if (!ok && fatal)
            throw VbError(75, QStringLiteral("Erreur d'accès au chemin/fichier"));
        return ok;
    }

    // Element text; a missing element is created with `text` under the first `parent` and saved
    // (with no parent, `text`).
    QString textOrCreate(const QString &tag, const QString &parent, const QString &text)
    {
        return outputtabs::stored::textOrCreate(m_doc, tag, parent, text, text, [this] { sauve(false); });
    }
    // A whole element created empty under the first `parent` when missing; saved at once.
    void elementOrCreate(const QString &tag, const QString &parent)
    {
        if (!item(m_doc, tag).isNull())
            return;
        QDomElement p = item(m_doc, parent);
        if (p.isNull())
            throw VbError(91, kObjectNotSet);
        p.appendChild(m_doc.createElement(tag));
        // A failed save stops the load here, whereas textOrCreate carries on after one.
        sauve(true);
    }

    // Whether a stored picture can be shown: its file exists and reads as a picture. A file that
    // exists but cannot be read is noted and left out.
    bool image(const QString &path)
    {
        // An empty path or a file that is not there gives no warning.
        if (path.isEmpty() || !FileExists(path))
            return false;
        PhotoReader reader(path);
        if (reader.canRead() && reader.size().isValid())
            return true;
        m_result.warnings << QStringLiteral("L'image %1 ne peut être lue : elle n'est pas affichée.").arg(path);
        return false;
    }

    void disposition();
    void fields();
    void sortLevels();
    void fontsAndOptions();
    void conditions();
    void images();
    void comments();

    const PrintBoardContext &m_ctx;
    PrintLoadResult m_result;
    // Alias of the settings inside m_result, so what was read before an exception is already in
    // the result that run returns. It stays declared after m_result because members are
    // initialised in declaration order.
    PrintSettings &s = m_result.settings;
};

void Loader::disposition()
{
    // Tested before anything is read, because the textOrCreate calls below append their new
    // elements to PRINTDisposition.
    if (item(m_doc, QStringLiteral("PRINTDisposition")).isNull())
        throw VbError(91, kObjectNotSet);
    s.optOrientation = position(nombre(orIfEmpty(leafText(QStringLiteral("PRINTOrientation")), QStringLiteral("0"))), 2);

    // Comes after the orientation has been read, since readPrinterHeader works out the printable
    // area from s.portrait().
    if (!m_ctx.printer.installed())
        throw VbError(484, kNoPrinter);
    readPrinterHeader(m_ctx.printer, s);

    // The stored lines are joined by chr(160). They become CR LF lines first, and the trim then
    // also drops blank lines at either end.
    s.txtTitre = Separateur_to_CRLF(leafText(QStringLiteral("PRINTTitre_Texte")), Win1252::chr(160)).trimmed();
    s.txtTitrePageGarde =
        Separateur_to_CRLF(textOrCreate(QStringLiteral("PRINTTitre_PageGarde"), QStringLiteral("PRINTDisposition"),
                                     QStringLiteral("VISAGERIE")),
                           Win1252::chr(160))
            .trimmed();

    // Empty texts read as 3 and 4. A stored "0" is not replaced by the default: it fails the range
    // 1 to 15 and stops the load.
    s.vsbNbrEtq[0] = borne(nombre(orIfEmpty(leafText(QStringLiteral("PRINTPics_X")), QStringLiteral("3"))), 1, 15);
    s.vsbNbrEtq[1] = borne(nombre(orIfEmpty(leafText(QStringLiteral("PRINTPics_Y")), QStringLiteral("4"))), 1, 15);
    s.cboAlign[0] = position(nombre(orIfEmpty(leafText(QStringLiteral("PRINTPics_Align")), QStringLiteral("1"))), 3);
    s.cboAlign[1] = position(nombre(orIfEmpty(leafText(QStringLiteral("PRINTTexte_Align")), QStringLiteral("0"))), 2);

    // Two defaults apply: a missing element is created with 70, while one that exists but is empty
    // reads as 50.
    const QString taux = orIfEmpty(textOrCreate(QStringLiteral("PRINTBadgeTauxPhoto"), QStringLiteral("PRINTDisposition"),
                                            QStringLiteral("70")),
                                  QStringLiteral("50"));
    // The 17 positions go up in steps of 5 from 10: a rate of 70 gives 70 / 5 - 2 = 12, 10 gives 0
    // and 90 gives 16. A result that rounds outside 0 to 16 stops the load.
    s.cboLargPic = position(nombre(taux) / 5 - 2, 17);
    // Created as "1", but an element that is present and empty reads as "0".
    s.chkOption[8] = triState(orIfEmpty(textOrCreate(QStringLiteral("PRINTBadgeEntete_AAfficher"),
                                             QStringLiteral("PRINTDisposition"), QStringLiteral("1")),
                                   QStringLiteral("0")));
    s.optEnteteBadge = position(nombre(orIfEmpty(textOrCreate(QStringLiteral("PRINTBadgeEntete"),
                                                          QStringLiteral("PRINTDisposition"), QStringLiteral("0")),
                                                QStringLiteral("0"))),
                                2);

    const QString titre = textOrCreate(QStringLiteral("PRINTPicTitle"), QStringLiteral("PRINTDisposition"), QString());
    s.picTitre = image(titre) ? titre : QString();
    const QString largeur =
        textOrCreate(QStringLiteral("PRINTWidthTitle"), QStringLiteral("PRINTDisposition"), QStringLiteral("0"));
    // Positions run down from 90 to -90 in steps of 5: 90 gives 0, 0 gives 90 / 5 = 18 and -90
    // gives 36. An empty text is given 18 too, the position of width 0.
    s.cboPicTitre = largeur.isEmpty() ? 18 : position((90 - nombre(largeur)) / 5, 37);
}

void Loader::fields()
{
    if (item(m_doc, QStringLiteral("PRINTFiltre")).isNull())
        throw VbError(91, kObjectNotSet);
    s.chkSousLabel = triState(orIfEmpty(leafText(QStringLiteral("PRINTViewLabel")), QStringLiteral("1")));
    s.chkTextIntro = triState(orIfEmpty(leafText(QStringLiteral("PRINTViewText")), QStringLiteral("1")));
    const int n = s.freeColumnCount();
    s.printColumnNames.clear();
    // The list index is the PRINTCOL index. It gets n + 3 names, which makes
    // printColumnNames.at(k) valid in the loop below.
    for (int k = 0; k <= n + 2; ++k)
        s.printColumnNames << leafAttribute(QStringLiteral("PRINTCOL"), QStringLiteral("PRINTNameCOL"), k);
    s.flgNameCol.clear();
    for (int k = 2; k <= n + 2; ++k) {
        // Column 4 gets no row, so a row's place in the list does not give its column: with n = 3
        // the rows stand for columns 2, 3 and 5. printCol keeps the real index, and
        // storePrintSettings writes back by it.
        if (k == 4)
            continue;
        const QDomElement col = item(m_doc, QStringLiteral("PRINTCOL"), k);
        PrintFieldRow row;
        row.printCol = k;
        row.label = s.printColumnNames.at(k);
        row.intro = childLeafText(col, QStringLiteral("PRINTTextIntro"));
        row.shown = orIfEmpty(childLeafText(col, QStringLiteral("PRINTCheckedCOL")), QStringLiteral("þ"));
        s.flgNameCol.append(row);
    }
    s.optPosTitre = position(nombre(orIfEmpty(leafText(QStringLiteral("PRINTTitre_Position")), QStringLiteral("1"))), 3);
    // An empty margin reads as 20 for the first four and 5 for the last two. A value outside 0 to
    // 100 stops the load.
    for (int i = 0; i < 6; ++i)
        s.vsbMarge[size_t(i)] = borne(
            nombre(orIfEmpty(leafAttribute(QStringLiteral("PRINTMarge"), QStringLiteral("PRINTMargeValue"), i),
                            i < 4 ? QStringLiteral("20") : QStringLiteral("5"))),
            0, 100);
}

void Loader::sortLevels()
{
    const int last = int(s.cboTriListe().size()) - 1;
    outputtabs::ValueOrderLevels levels(&m_doc);
    for (int l = 0; l < 4; ++l) {
        double v = nombre(leafAttribute(QStringLiteral("PRINTTri"), QStringLiteral("PRINTTriValue"), l));
        // A sort position below 0 or past the end of the list falls back to entry 0 and the load
        // goes on; position() would raise error 380 instead.
        int p = int(print::roundHalfEven(v));
        if (p < 0 || p > last)
            p = 0;
        s.cboTri[size_t(l)] = p;
        // Runs once cboTri[0] is set and before the other three levels are read, so their stored
        // positions are written after anything this call changes.
        if (l == 0)
            outputtabs::levelOneChosen(s, p); // as the level-1 handler does
        const QDomElement tri = item(m_doc, QStringLiteral("PRINTTri"), l);
        s.optTri[size_t(l)] = position(nombre(orIfEmpty(childLeafText(tri, QStringLiteral("PRINTTriOrdre")), QStringLiteral("0"))), 2);
        // The position and direction are handed over before fill, and the level's rows are copied
        // out after it. An optTri of 0 means ascending.
        levels.setPosition(l, p);
        levels.setAscending(l, s.optTri[size_t(l)] == 0);
        levels.fill(l); // an order taken from the assisted input is kept in the document, not saved
        s.flgTri[size_t(l)] = levels.level(l).rows;
    }
    outputtabs::readBreakBoxes(m_doc, QStringLiteral("PRINT"), s, [](const QString &text) { return triState(text); });
}

void Loader::fontsAndOptions()
{
    const QDomElement logo = item(m_doc, QStringLiteral("PRINTLogo"));
    if (logo.isNull())
        throw VbError(91, kObjectNotSet);
    const QString chemin = logo.attribute(QStringLiteral("PRINTLogo_Path"));
    // storePrintSettings does not write Chemin_Logo, so a path left out here because its picture
    // cannot be shown survives a later confirmation in the document.
    s.Chemin_Logo = image(chemin) ? chemin : QString();
    s.txtAdresse = Separateur_to_CRLF(childLeafText(logo, QStringLiteral("PRINTLogo_Adresse")), Win1252::chr(160));
    const QString taille = childLeafText(logo, QStringLiteral("PRINTLogo_Size"));
    // The stored size is turned into a whole number and back into text so that it can match a list
    // entry. A size that is not in the list takes position 18.
    const int pos = printScaleList().indexOf(QString::number(int(print::roundHalfEven(nombre(orIfEmpty(taille, QStringLiteral("0")))))));
    s.cboSizeLogo = pos < 0 ? 18 : pos;

    for (int i = 0; i < 6; ++i) {
        const QDomElement f = item(m_doc, QStringLiteral("PRINTFont"), i);
        // All six PRINTFont elements must exist; the defaults only replace empty values inside
        // them.
        if (f.isNull())
            throw VbError(91, kObjectNotSet);
        const FontDefault &d = kFontDefaults[i];
        PrintFontChoice &c = s.fonts[size_t(i)];
        c.name = orIfEmpty(f.attribute(QStringLiteral("PRINTFontName")), QString::fromUtf8(d.name));
        c.size = orIfEmpty(childLeafText(f, QStringLiteral("PRINTFontSize")), QString::fromUtf8(d.size));
        // Only the exact text "1" turns a style on; any other non-empty text turns it off.
        c.bold = orIfEmpty(childLeafText(f, QStringLiteral("PRINTFontBold")), QString::fromUtf8(d.bold)) == QLatin1String("1");
        c.italic = orIfEmpty(childLeafText(f, QStringLiteral("PRINTFontItalic")), QString::fromUtf8(d.italic)) == QLatin1String("1");
        const QString colour = childLeafText(f, QStringLiteral("PRINTFontColor"));
        // Only the low 24 bits are kept: a stored 16777471 (0x10000FF) becomes 255.
        c.color = colour.isEmpty() ? d.color : quint32(print::leadingNumber(colour)) & 0xFFFFFF;
    }

    // Colour mode (record 20: "1" grey, anything else colour) and copies (record 21: empty or "0"
    // is one copy). Records that do not exist yet read as their defaults.
    s.optColor = item(m_doc, QStringLiteral("PRINTOption"), 20).attribute(QStringLiteral("PRINTOptionValue")) == QLatin1String("1") ? 0 : 1;
    const double copies = print::roundHalfEven(
        nombre(item(m_doc, QStringLiteral("PRINTOption"), 21).attribute(QStringLiteral("PRINTOptionValue"))));
    // The limits are applied to the double before the cast, so a huge stored number becomes 32767
    // and does not overflow int.
    const int n = copies < 1 ? 1 : (copies > 32767 ? 32767 : int(copies));
    // The scroll value is the negated count: 3 copies give -3 here and "3" in the text box.
    s.vscCopies = -n;
    s.txtCopies = QString::number(n);

    for (int i = 0; i < 24; ++i) {
        // The try sits inside the loop so that a bad value costs only its own record: with "3" in
        // record 5, triState throws, chkOption[5] is left alone and record 6 is still read.
        try {
            QDomElement e = item(m_doc, QStringLiteral("PRINTOption"), i);
            if (e.isNull()) {
                QDomElement p = item(m_doc, QStringLiteral("PRINTOptions"));
                // With no PRINTOptions to hold a new record, the record is skipped and its box
                // keeps its value.
                if (p.isNull())
                    continue;
                QDomElement created = m_doc.createElement(QStringLiteral("PRINTOption"));
                created.setAttribute(QStringLiteral("PRINTOptionValue"), optionCreated(i));
                // The loop rises, so when record i is missing the earlier ones have already been
                // found or added, and one append gives the new record index i.
                p.appendChild(created);
                sauve(false);
                e = item(m_doc, QStringLiteral("PRINTOption"), i);
            }
            const QString v = e.attribute(QStringLiteral("PRINTOptionValue"));
            // Serves a record that exists with an empty value, such as one padded in by
            // writePrinterSetup. For the flag records it agrees with optionCreated, so an empty
            // record reads like a new one.
            const QString flagDefault = (i == 15 || i == 22 || i == 23) ? QStringLiteral("0") : QStringLiteral("1");
            // Records 22 and 23 feed chkOption 7 and 9, because chkOption 8 comes from
            // PRINTBadgeEntete_AAfficher. Record 7 matches no branch, nor do 20 and 21, which were
            // read above. storePrintSettings holds the same mapping in the other direction, and
            // the two must change together.
            if (i <= 6)
                s.chkOption[size_t(i)] = triState(orIfEmpty(v, flagDefault));
            else if (i == 8 || i == 9)
                s.chkTitre[size_t(i - 8)] = triState(orIfEmpty(v, flagDefault));
            else if (i == 10 || i == 11)
                s.chkLogo[size_t(i - 10)] = triState(orIfEmpty(v, flagDefault));
            else if (i >= 12 && i <= 14)
                s.chkCartouche[size_t(i - 12)] = triState(orIfEmpty(v, flagDefault));
            else if (i == 15)
                s.optPages = orIfEmpty(v, flagDefault) == QLatin1String("0") ? 0 : 1;
            else if (i == 16)
                s.txtPages = v;
            else if (i >= 17 && i <= 19)
                s.txtCartouche[size_t(i - 17)] = v;
            else if (i == 22)
                s.chkOption[7] = triState(orIfEmpty(v, flagDefault));
            else if (i == 23)
                s.chkOption[9] = triState(orIfEmpty(v, flagDefault));
        } catch (const VbError &) {
            // a value its box cannot take leaves the box as it was
        }
    }
    s.cboPagesPaires = 0;
}

void Loader::conditions()
{
    // The first two fields have fixed names; the rest come from printColumnNames, which fields()
    // must have filled. Column 4 is listed here although it has no row in flgNameCol.
    s.lstConditionsChamps = QStringList{QStringLiteral("Nom"), QStringLiteral("Prénom")};
    for (int k = 2; k < s.printColumnNames.size(); ++k)
        s.lstConditionsChamps << s.printColumnNames.at(k);
    const QString list = leafAttribute(QStringLiteral("PRINTConditions"), QStringLiteral("LIST_CONDITIONS"));
    s.lstListeConditions = outputtabs::ConditionsEditor::storedLines(list);
    s.txtEquaCond = textOrCreate(QStringLiteral("PRINTConditions_Equation"), QStringLiteral("PRINTConditions"), QString());
}

void Loader::images()
{
    // IMAGES must exist before the two texts below, which are created inside it.
    elementOrCreate(QStringLiteral("IMAGES"), QStringLiteral("PARAMETRES"));
    s.cboImages = 0;
    const QString width = textOrCreate(QStringLiteral("IMAGE_Width"), QStringLiteral("IMAGES"), QStringLiteral("0"));
    // A width that is not a number, or is outside -90 to 90, leaves the slider as it was and does
    // not stop the load.
    if (print::isNumericText(width)) {
        const double v = print::roundHalfEven(print::numericValue(width));
        if (v >= -90 && v <= 90)
            s.sldIMAGE_Width = int(v);
    }
    // A missing element is created as "1", but an empty one reads as "0".
    const QString view = orIfEmpty(textOrCreate(QStringLiteral("IMAGE_View"), QStringLiteral("IMAGES"), QStringLiteral("1")),
                                  QStringLiteral("0"));
    try {
        s.chkIMAGES_View = triState(view);
    } catch (const VbError &) {
    }
}

void Loader::comments()
{
    elementOrCreate(QStringLiteral("PRINTCommentaires"), QStringLiteral("PRINT"));
    const QString parent = QStringLiteral("PRINTCommentaires");
    // Any VbError raised while reading the position is dropped here, so optComPos keeps its value
    // and the remaining comment settings are still read.
    try {
        s.optComPos = position(
            nombre(orIfEmpty(textOrCreate(QStringLiteral("PRINTCommentaires_Position"), parent, QStringLiteral("0")),
                            QStringLiteral("0"))),
            3);
    } catch (const VbError &) {
    }
    s.txtCommentaires =
        Separateur_to_CRLF(textOrCreate(QStringLiteral("PRINTCommentaires_Texte"), parent, QString()), Win1252::chr(160));
    // The zones are numbered 0 to 8, and both a missing and an empty element give 4.
    const QString zone =
        orIfEmpty(textOrCreate(QStringLiteral("PRINTCommentaires_Alignment"), parent, QStringLiteral("4")), QStringLiteral("4"));
    const double z = print::roundHalfEven(nombre(zone));
    s.picAlign = (z >= 0 && z <= 8) ? int(z) : -1; // a zone with no box marks none
    const double size = nombre(textOrCreate(QStringLiteral("PRINTCommentaires_SizeFont"), parent, QStringLiteral("14")));
    // The range is tested before rounding, so 32.4 is refused and gives 6, not 32.
    if (size >= 6 && size <= 32)
        s.sldSizeFont_Comment = int(print::roundHalfEven(size));
    else
        s.sldSizeFont_Comment = 6; // the slider keeps its design value
}

PrintLoadResult Loader::run()
{
    // The completion of the settings is inside the try as well, so a VbError from it is reported
    // like one from a reader.
    try {
        // What the board lacks of the settings read here is added first, with a new board's values.
        // The cell header is shown when an older board gains it, as the completion of older boards does.
        completeWindowSettings(m_doc,
                              {{QStringLiteral("PRINT"), QStringLiteral("IMAGES"), QStringLiteral("HIERARCHIE")},
                               SettingsDefaults::ofProgram(m_ctx.dataFolder),
                               {{QStringLiteral("PRINTBadgeEntete_AAfficher"), QStringLiteral("1")}}},
                              [this] { sauve(false); });
        // Filled before the readers run, so the names are complete when fields() asks the settings
        // for their column count.
        s.columnNames.clear();
        const QDomNodeList cols = m_doc.elementsByTagName(QStringLiteral("COL"));
        for (int i = 0; i < cols.count(); ++i)
            s.columnNames << cols.item(i).toElement().attribute(QStringLiteral("NameCOL"));
        // Each reader may stop the whole sequence: after an error in fields(), for example, the
        // sorting, fonts and everything later keep their design values.
        disposition();
        fields();
        sortLevels();
        fontsAndOptions();
        conditions();
        images();
        comments();
        // The stored format: a text that is not a number, or an index with no button, selects none.
        const QString type = orIfEmpty(item(m_doc, QStringLiteral("PRINTType")).text(), QStringLiteral("0"));
        const double t = print::isNumericText(type) ? print::numericValue(type) : -1;
        // The range test comes first, so the cast to int is applied only to 0 to 7. A value of 2.5
        // fails the comparison with its whole part and 8 fails the range; both give -1.
        s.optFormat = (t >= 0 && t <= 7 && t == int(t)) ? int(t) : -1;
    } catch (const VbError &e) {
        m_result.ok = false;
        m_result.errorNumber = e.number();
        m_result.errorDescription = e.description();
    }
    return m_result;
}

} // namespace

QString PrintLoadResult::message() const
{
    return QStringLiteral("Erreur d'exécution lors du chargement de frmPrint.\r\nErreur n°%1 : %2")
        .arg(errorNumber)
        .arg(errorDescription);
}

QString loadErrorTitle() { return QStringLiteral("OMBRIX - Erreur d'exécution"); }

void readPrinterHeader(const PrinterLink &printer, PrintSettings &s)
{
    // Without a canvas the header values in s stay as they were.
    if (!printer.canvas)
        return;
    s.lblImprimante = printer.canvas->deviceName();
    print::PrintState state;
    QString label;
    // Both print calls share one state: the paper call comes first, then the printable area for
    // the current orientation, and the sizes are copied out after both. A printer with no
    // paperCode function is given code 0.
    print::PRINT_Format_Papier(state, printer.paperCode ? printer.paperCode() : 0, label);
    s.lblFormat = label;
    print::PRINT_Zone_Imprimable(state, printer.canvas, s.portrait());
    s.printableWidth = state.Largeur_Imprimable;
    s.printableHeight = state.Hauteur_Imprimable;
    s.paperWidth = state.Largeur_Papier;
    s.paperHeight = state.Hauteur_Papier;
}

PrintLoadResult loadPrintSettings(const PrintBoardContext &ctx)
{
    // Tested here because the Loader constructor dereferences the pointer. The caller gets the
    // same error 91 as for a missing element, with design values in the settings.
    if (!ctx.doc) {
        PrintLoadResult r;
        r.ok = false;
        r.errorNumber = 91;
        r.errorDescription = kObjectNotSet;
        return r;
    }
    return Loader(ctx).run();
}

} // namespace ombrix::printdialog
