/*
 * Reads the PDF settings of an open board into a PdfExportSettings, adding to the document what it
 * lacks. PDF_LoadForm checks the document and hands over to Loader, whose run() completes the
 * board, reads the column names, then the shown fields, the sort levels and all the rest. The
 * column count limits most of the later lists, so the names come first. A value that a control
 * could not take throws VbError; outside the few places that catch it locally, this ends the
 * reading, and the settings not yet reached keep the defaults of the struct. Settings created on
 * the way are saved in one write at the end.
 */
#include "outputs/pdf/dialog/PdfSettingsLoad.h"

#include "core/board/BoardDocument.h"

#include "outputs/tabs/ConditionsEditor.h"
#include "outputs/tabs/SortSettings.h"
#include "outputs/tabs/StoredElements.h"
#include "outputs/pdf/dialog/PdfText.h"
#include "platform/files/IniFile.h"
#include "platform/desktop/VbError.h"
#include "platform/xml/Win1252.h"
#include "platform/pictures/UprightPhoto.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace ombrix::pdfdialog {

namespace {

using namespace outputtabs::stored;

// Element texts and attributes are read with the shared readers: a missing one stops the reading.
class Loader : public outputtabs::stored::Reader {
public:
    // Dereferences ctx.doc, so the caller must have checked it, and keeps a reference to ctx,
    // which must outlive the Loader.
    explicit Loader(const PdfBoardContext &ctx) : Reader(*ctx.doc), m_ctx(ctx) {}

    PdfLoadResult run();

private:

    // A created setting is saved with the others the reading creates: the board is written once for
    // them all as the reading ends (also where it stops on an error), not once for each (a board of
    // megabytes written again for each option item a new board lacks).
    void sauve()
    {
        m_created = true;
        // Counts the settings created, not the times the file is written.
        ++m_result.saves;
    }
    void saveCreated()
    {
        // Reads and clears the flag in one step, so a reading that created nothing leaves the
        // board file untouched.
        if (!std::exchange(m_created, false))
            return;
        QString err;
        m_ctx.saveBoard(&err); // a failed save is not fatal to the reading
    }

    // Element text; a missing element is created with `text` under the first `parent` and saved
    // (with no parent, empty).
    QString textOrCreate(const QString &tag, const QString &parent, const QString &text)
    {
        return outputtabs::stored::textOrCreate(m_doc, tag, parent, text, QString(), [this] { sauve(); });
    }

    // Option item i of `PDFOptions`, created with `text` when missing.
    QString optionOrCreate(int i, const QString &text)
    {
        const QString attr = QStringLiteral("PDFOptionValue");
        QDomElement e = item(m_doc, QStringLiteral("PDFOption"), i);
        if (e.isNull()) {
            QDomElement p = item(m_doc, QStringLiteral("PDFOptions"));
            // Without a PDFOptions parent nothing can be created; the empty text makes the caller
            // fall back to its own default.
            if (p.isNull())
                return QString();
            QDomElement created = m_doc.createElement(QStringLiteral("PDFOption"));
            created.setAttribute(attr, text);
            // The new item goes to the end of the parent and is then looked up again by index, so
            // it becomes item i only when items 0 to i - 1 exist. Callers must therefore ask for
            // the items in ascending order.
            p.appendChild(created);
            sauve();
            e = item(m_doc, QStringLiteral("PDFOption"), i);
        }
        // An item that exists without its value attribute is an error, not a reason to use the
        // default.
        if (!e.hasAttribute(attr))
            throw VbError(94, kInvalidNull);
        return e.attribute(attr);
    }

    // A whole element created empty under the first `parent` when missing.
    void elementOrCreate(const QString &tag, const QString &parent)
    {
        // Later textOrCreate calls name this element as their parent and return an empty text
        // without it, so it must be made sure of before its children are read.
        if (!item(m_doc, tag).isNull())
            return;
        QDomElement p = item(m_doc, parent);
        if (p.isNull())
            return;
        p.appendChild(m_doc.createElement(tag));
        sauve();
    }

    // A list position or option index that the control must be able to take.
    static int position(double value, int count)
    {
        // Rounds first and checks afterwards; count itself is already out of range. A value of 2.2
        // with count 3 gives 2, while 3 or -1 throws error 380.
        const int p = ArrondiPair(value);
        if (p < 0 || p >= count)
            throw VbError(380, kInvalidValue);
        return p;
    }
    static int triState(const QString &text) { return position(Val(text), 3); }

    void sortLevels();
    void fields();
    void disposition();
    void conditions();

    const PdfBoardContext &m_ctx;
    PdfLoadResult m_result;
    // Refers into m_result, which must therefore be declared before it. A copied Loader would go
    // on filling the settings of the one it was copied from.
    PdfExportSettings &s = m_result.settings;
    // Progress mark raised before a group of settings is read; when the reading stops, its last
    // value tells which group failed.
    int m_section = 1;
    bool m_created = false; // settings created since the board was last saved
};

void Loader::fields()
{
    const int n = s.freeColumnCount();
    // Visits the same columns as freeColumnNames(), so grid rows and list positions correspond.
    // Seven columns give n = 4 and the items 2, 3, 5 and 6.
    for (int i = 2; i <= n + 2; ++i) {
        if (i == 4)
            continue;
        const QDomElement col = item(m_doc, QStringLiteral("PDFCOL"), i);
        // A column without its PDFCOL counterpart stops the whole reading, unlike an empty text
        // inside it.
        if (col.isNull())
            throw VbError(91, kObjectNotSet);
        PdfFieldRow row;
        row.pdfCol = i;
        if (!col.hasAttribute(QStringLiteral("PDFNameCOL")))
            throw VbError(94, kInvalidNull);
        row.label = col.attribute(QStringLiteral("PDFNameCOL"));
        row.intro = childLeafText(col, QStringLiteral("PDFTextIntro"));
        // A row without a stored mark counts as shown.
        row.shown = orIfEmpty(childLeafText(col, QStringLiteral("PDFCheckedCOL")), QStringLiteral("þ"));
        s.flgNameCol.append(row);
    }
}

void Loader::sortLevels()
{
    // The sort lists start with an empty entry, so n columns fill positions 0 to n and the last
    // position equals the column count.
    const int last = int(s.columnNames.size()); // last position of the sort lists
    for (int l = 0; l < 4; ++l) {
        const QString v = leafAttribute(QStringLiteral("PDFTri"), QStringLiteral("PDFTriValue"), l);
        int p = ArrondiPair(Val(v));
        // A level pointing at a column the board does not have is reset to "no sort" instead of
        // stopping the reading.
        if (p < 0 || p > last)
            p = 0;
        s.cboTri[size_t(l)] = p;
        // Comes before the other levels and the break boxes are read, so the stored values have
        // the last word over anything it sets.
        if (l == 0)
            outputtabs::levelOneChosen(s, p); // as the level-1 handler does
        const QDomElement tri = item(m_doc, QStringLiteral("PDFTri"), l);
        // An order other than 0 or 1 does stop the reading. It must be known before the value list
        // below, which is reversed for a descending level.
        s.optTri[size_t(l)] = position(Val(orIfEmpty(childLeafText(tri, QStringLiteral("PDFTriOrdre")), QStringLiteral("0"))), 2);
        s.flgTri[size_t(l)] = sortLevelValues(m_doc, p, s.optTri[size_t(l)] == 1);
    }
    outputtabs::readBreakBoxes(m_doc, QStringLiteral("PDF"), s, [](const QString &text) { return triState(text); });
}

void Loader::conditions()
{
    s.lstConditionsChamps.clear();
    const int n = s.freeColumnCount();
    // Runs over every column of a board with at least three, photo path included, so a position in
    // this list is the column number itself; fields() skips column 4.
    for (int i = 0; i <= n + 2; ++i)
        s.lstConditionsChamps << leafAttribute(QStringLiteral("PDFCOL"), QStringLiteral("PDFNameCOL"), i);
    const QString list = leafAttribute(QStringLiteral("PDFConditions"), QStringLiteral("LIST_CONDITIONS"));
    s.lstListeConditions = outputtabs::ConditionsEditor::storedLines(list);
    s.txtEquaCond = textOrCreate(QStringLiteral("PDFConditions_Equation"), QStringLiteral("PDFConditions"), QString());
}

// Reports failure in the result instead of throwing VbError: ok turns false, and everything read
// before the error stays in the settings.
PdfLoadResult Loader::run()
{
    try {
        // What the board lacks of the settings read here is added first, with a new board's values.
        // The cell header is shown when an older board gains it, as the completion of older boards does.
        completeWindowSettings(m_doc,
                              {{QStringLiteral("PDF"), QStringLiteral("IMAGES"), QStringLiteral("HIERARCHIE"),
                                QStringLiteral("EMAIL")},
                               SettingsDefaults::ofProgram(m_ctx.dataFolder),
                               {{QStringLiteral("PDFBadgeEntete_AAfficher"), QStringLiteral("1")}}},
                              [this] { sauve(); });
        // Taken after the completion above and before the calls below, which size their loops and
        // ranges from these names.
        const QDomNodeList cols = m_doc.elementsByTagName(QStringLiteral("COL"));
        for (int i = 0; i < cols.size(); ++i)
            s.columnNames << cols.item(i).toElement().attribute(QStringLiteral("NameCOL"));

        m_section = 1;
        fields();
        sortLevels();
        s.chkSousLabel = triState(orIfEmpty(leafText(QStringLiteral("PDFViewLabel")), QStringLiteral("1")));
        s.chkTextIntro = triState(orIfEmpty(leafText(QStringLiteral("PDFViewText")), QStringLiteral("1")));
        s.cboLink = position(Val(orIfEmpty(leafAttribute(QStringLiteral("PDFOption_LinkWeb"), QStringLiteral("PDFOptionValue_LinkWeb")),
                                          QStringLiteral("0"))),
                             int(s.freeColumnNames().size()) + 1);
        disposition();
    } catch (const VbError &e) {
        m_result.ok = false;
        m_result.section = m_section;
        m_result.errorNumber = e.number();
        m_result.errorDescription = e.description();
    }
    saveCreated();
    return m_result;
}

// Reads the remaining settings in a fixed order, raising m_section along the way. Two kinds of
// default occur: the text a missing element is created with, and the text orIfEmpty puts in place
// of an empty one. They can differ for the same setting.
void Loader::disposition()
{
    const QChar sepLignes = Win1252::sepCondition();
    s.cboFormat = 4;
    s.cboAlign[0] = position(Val(orIfEmpty(leafText(QStringLiteral("PDFPics_Align")), QStringLiteral("1"))), 3);
    s.cboAlign[1] = position(Val(orIfEmpty(leafText(QStringLiteral("PDFTexte_Align")), QStringLiteral("0"))), 2);
    for (int k = 0; k < 2; ++k) {
        const QString tag = k == 0 ? QStringLiteral("PDFPics_X") : QStringLiteral("PDFPics_Y");
        int v = ArrondiPair(Val(orIfEmpty(leafText(tag), k == 0 ? QStringLiteral("3") : QStringLiteral("4"))));
        // A count above 12 is brought down to the most the control takes, but 0 or less stops the
        // reading.
        if (v > 12)
            v = 12;
        if (v < 1)
            throw VbError(380, kInvalidValue);
        s.vsbNbrPicPDF[size_t(k)] = v;
    }
    // Any stored text other than "0" means landscape; an empty one means portrait.
    s.optOrientation = orIfEmpty(leafText(QStringLiteral("PDFOrientation")), QStringLiteral("0")) == QLatin1String("0") ? 0 : 1;
    // A missing element is created with 70, which is position 70 / 5 - 2 = 12, while one that
    // exists but is empty reads as 50, position 8.
    const QString taux = orIfEmpty(textOrCreate(QStringLiteral("PDFBadgeTauxPhoto"), QStringLiteral("PDFDisposition"),
                                            QStringLiteral("70")),
                                  QStringLiteral("50"));
    m_section = 2;
    // The list starts at 10 in steps of 5, so a share of 5 would give position -1 and throw.
    s.cboLargPic = position(Val(taux) / 5 - 2, int(photoWidthList().size()));

    m_section = 3;
    s.optEnteteBadge = position(
        Val(orIfEmpty(textOrCreate(QStringLiteral("PDFBadgeEntete"), QStringLiteral("PDFDisposition"), QStringLiteral("0")),
                     QStringLiteral("0"))),
        2);
    s.chkEntete = triState(orIfEmpty(leafText(QStringLiteral("PDFBadgeEntete_AAfficher")), QStringLiteral("1")));
    s.optPosTitre = position(Val(orIfEmpty(leafText(QStringLiteral("PDFTitre_Position")), QStringLiteral("1"))), 3);

    // Margins, from the horizontal spacing down to the left margin.
    for (int i = 5; i >= 0; --i) {
        const QString v = leafAttribute(QStringLiteral("PDFMarge"), QStringLiteral("PDFMargeValue"), i);
        // Items 0 to 3 are the page margins and default to 20; items 4 and 5 are the spacings and
        // default to 5. A negative value becomes 0, whereas one above 100 stops the reading.
        int m = ArrondiPair(Val(orIfEmpty(v, i < 4 ? QStringLiteral("20") : QStringLiteral("5"))));
        if (m < 0)
            m = 0;
        if (m > 100)
            throw VbError(380, kInvalidValue);
        s.vsbMarge[size_t(i)] = m;
    }

    // Logo.
    // A logo that cannot be read is not shown; it does not stop the reading (the settings read
    // after it would otherwise be replaced by their defaults at the next Create).
    const QString logo = leafAttribute(QStringLiteral("PDFLogo"), QStringLiteral("PDFLogo_Path"));
    // A path to a file that does not exist gives no warning. In either case the path stays in the
    // settings, unlike the title picture further down.
    if (FileExists(logo) && !PhotoReader(logo).canRead())
        m_result.warnings << QStringLiteral("Le logo %1 ne peut pas être lu comme une image : il ne sera pas affiché.\r\n"
                                            "Veuillez choisir un autre logo sur l'onglet \"7 - Logo\".")
                                 .arg(logo);
    s.Chemin_Logo = logo;
    s.txtAdresse = Separateur_to_CRLF(leafText(QStringLiteral("PDFLogo_Adresse")), sepLignes);
    // Inverse of logoScale(): a stored 0 gives (90 - 0) / 5 = position 18, 90 gives position 0 and
    // -90 gives position 36.
    s.cboSizeLogo = position((90 - Val(orIfEmpty(leafText(QStringLiteral("PDFLogo_Size")), QStringLiteral("0")))) / 5,
                             int(scaleList().size()));

    const int nSizes = int(fontSizeList().size());
    s.cboFontSel = position(Val(leafAttribute(QStringLiteral("PDFFont"), QStringLiteral("PDFFontName"))), 4);
    // Inverse of fontPoints(): 12 points give 12 / 2 - 1 = position 5. The list ends at 26 points,
    // position 12, and a larger size stops the reading.
    s.cboSizeFont[0] = position(Val(orIfEmpty(leafText(QStringLiteral("PDFFontSize_Title")), QStringLiteral("12"))) / 2 - 1, nSizes);
    s.cboSizeFont[1] = position(Val(orIfEmpty(leafText(QStringLiteral("PDFFontSize_Label")), QStringLiteral("8"))) / 2 - 1, nSizes);
    m_section = 4;
    // A missing size is created empty, and the 10 points come from the reading itself; the board
    // keeps no number until one is stored.
    s.cboSizeFont[2] = position(
        Val(orIfEmpty(textOrCreate(QStringLiteral("PDFFontSize_UnderTitle"), QStringLiteral("PDFFont"), QString()), QStringLiteral("10"))) / 2 - 1,
        nSizes);
    m_section = 5;
    s.cboSizeFont[3] = position(
        Val(orIfEmpty(textOrCreate(QStringLiteral("PDFFontSize_Adresse"), QStringLiteral("PDFFont"), QString()), QStringLiteral("6"))) / 2 - 1,
        nSizes);
    m_section = 6;
    s.cboSizeFont[4] = position(
        Val(orIfEmpty(textOrCreate(QStringLiteral("PDFFontSize_Commentaires"), QStringLiteral("PDFFont"), QString()), QStringLiteral("24"))) / 2 - 1,
        nSizes);

    // File area: the kept folder when it still exists, else the data folder (written back).
    QString folder = LireINI(m_ctx.iniPath, QStringLiteral("File"), QStringLiteral("Path PDF Files"));
    // The folder may have been moved or deleted since it was kept. Writing the replacement to the
    // INI file means the next opening starts from a folder that was found.
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir()) {
        folder = m_ctx.dataFolder;
        EcrireINI(m_ctx.iniPath, QStringLiteral("File"), QStringLiteral("Path PDF Files"), folder);
    }
    s.dibPDF = folder;
    s.txtNamePDF = Nom_Sans_Extension(m_ctx.boardPath) + QStringLiteral(".pdf");

    static const char *colourTags[4] = {"PDFColorTitle", "PDFColorLabel", "PDFColorFrame", "PDFColorAdresse"};
    // Used when the stored text is empty. In this red-in-the-low-byte packing, 255 is red and
    // 12632256 is a mid grey with 192 in each channel.
    static const quint32 colourEmpty[4] = {255, 0, 12632256, 12632256};
    for (int i = 0; i < 4; ++i) {
        const QString t = leafText(QString::fromLatin1(colourTags[i]));
        // Goes through a signed 64-bit integer because converting a negative double straight to an
        // unsigned type is undefined. The mask keeps the low 32 bits, so -1 becomes 0xFFFFFFFF.
        s.picColor[size_t(i)] = t.isEmpty() ? colourEmpty[i] : quint32(qint64(Val(t)) & 0xFFFFFFFF);
    }
    m_section = 7;
    {
        const QString t = textOrCreate(QStringLiteral("PDFColorTitleTri1"), QStringLiteral("PDFColors"), QString());
        // An empty text gives green at 192; the second sort title below falls back to pure blue.
        s.picColor[4] = t.isEmpty() ? 49152u : quint32(qint64(Val(t)) & 0xFFFFFFFF);
    }
    m_section = 8;
    {
        const QString t = textOrCreate(QStringLiteral("PDFColorTitleTri2"), QStringLiteral("PDFColors"), QString());
        s.picColor[5] = t.isEmpty() ? 16711680u : quint32(qint64(Val(t)) & 0xFFFFFFFF);
    }

    // Titles.
    m_section = 9;
    const QString picTitle = textOrCreate(QStringLiteral("PDFPicTitle"), QStringLiteral("PDFDisposition"), QString());
    s.picTitre.clear();
    // The path is kept only for a file that exists and can be read as an image. A file that is
    // gone leaves no title picture and gives no warning.
    if (!picTitle.isEmpty() && FileExists(picTitle)) {
        if (PhotoReader(picTitle).canRead())
            s.picTitre = picTitle;
        else
            m_result.warnings << QStringLiteral("L'image de titre %1 ne peut pas être lue : elle ne sera pas affichée.\r\n"
                                                "Veuillez choisir une autre image sur l'onglet \"6 - Titres\".")
                                     .arg(picTitle);
    }
    m_section = 10;
    // Same inversion as for the logo size, with titleScale() as its counterpart.
    s.cboPicTitre = position(
        (90 - Val(orIfEmpty(textOrCreate(QStringLiteral("PDFWidthTitle"), QStringLiteral("PDFDisposition"), QStringLiteral("0")),
                           QStringLiteral("0")))) / 5,
        int(scaleList().size()));
    s.txtTitre = Separateur_to_CRLF(leafText(QStringLiteral("PDFTitre_Texte")), sepLignes);
    m_section = 11;
    s.txtTitrePageGarde = Separateur_to_CRLF(
        textOrCreate(QStringLiteral("PDFTitre_PageGarde"), QStringLiteral("PDFDisposition"), QStringLiteral("VISAGERIE")), sepLignes);

    // Option items: each one that cannot be read or shown leaves its control as it was.
    for (int i = 0; i <= 22; ++i) {
        // Items 16 to 21 are created with an empty text. Items 20 and 21 are read into no setting,
        // but the loop still creates them so that item 22 can be appended at its proper index.
        QString created;
        if (i <= 14)
            created = QStringLiteral("1");
        else if (i == 15 || i == 22)
            created = QStringLiteral("0");
        try {
            const QString v = optionOrCreate(i, created);
            if (i <= 7) {
                s.chkOption[size_t(i)] = triState(orIfEmpty(v, QStringLiteral("1")));
            } else if (i <= 9) {
                s.chkTitre[size_t(i - 8)] = triState(orIfEmpty(v, QStringLiteral("1")));
            } else if (i <= 11) {
                s.chkLogo[size_t(i - 10)] = triState(orIfEmpty(v, QStringLiteral("1")));
            } else if (i <= 14) {
                s.chkCartouche[size_t(i - 12)] = triState(orIfEmpty(v, QStringLiteral("1")));
            } else if (i == 15) {
                s.optPages = position(Val(orIfEmpty(v, QStringLiteral("0"))), 2);
            } else if (i == 16) {
                s.txtPages = v;
            } else if (i <= 19) {
                s.txtCartouche[size_t(i - 17)] = v;
            } else if (i == 22) {
                // Item 22 belongs to the ninth box, out of line with items 0 to 7, as in
                // optionItem(). An empty value clears the box, although the struct starts it
                // ticked.
                s.chkOption[8] = triState(orIfEmpty(v, QStringLiteral("0")));
            }
        } catch (const VbError &) {
        }
    }

    // Errors stop the reading again from here on, except in the image and comment settings, which
    // catch their own.
    m_section = 12;
    s.cboPagesPaires = 0;
    s.chkShell = triState(orIfEmpty(leafAttribute(QStringLiteral("PDFOption_Open"), QStringLiteral("PDFOptionValue_Open")), QStringLiteral("1")));
    s.optShell = position(Val(orIfEmpty(leafText(QStringLiteral("PDFOption_OpenPage")), QStringLiteral("0"))), 2);
    conditions();

    // Category images.
    m_section = 13;
    elementOrCreate(QStringLiteral("IMAGES"), QStringLiteral("PARAMETRES"));
    s.cboImages = 0;
    try {
        const QString w = textOrCreate(QStringLiteral("IMAGE_Width"), QStringLiteral("IMAGES"), QStringLiteral("0"));
        bool ok = false;
        // Stricter than Val: a text such as "120 px" is refused and the width stays 0. No range is
        // checked here.
        const int v = w.trimmed().toInt(&ok);
        if (ok)
            s.sldIMAGE_Width = v;
    } catch (const VbError &) {
    }
    try {
        // A board without this element gets it ticked, but an existing empty one reads as cleared.
        s.chkIMAGES_View = triState(orIfEmpty(textOrCreate(QStringLiteral("IMAGE_View"), QStringLiteral("IMAGES"), QStringLiteral("1")),
                                         QStringLiteral("0")));
    } catch (const VbError &) {
    }

    // Comments page.
    m_section = 14;
    elementOrCreate(QStringLiteral("PDFCOMMENTAIRES"), QStringLiteral("PDF"));
    // Each comment setting has its own try, so a bad position does not cost the text or the
    // alignment.
    try {
        s.optComPos = position(Val(textOrCreate(QStringLiteral("PDFCOMMENTAIRES_Position"), QStringLiteral("PDFCOMMENTAIRES"),
                                             QStringLiteral("0"))),
                               3);
    } catch (const VbError &) {
    }
    try {
        s.txtCommentaires = Separateur_to_CRLF(
            textOrCreate(QStringLiteral("PDFCOMMENTAIRES_Texte"), QStringLiteral("PDFCOMMENTAIRES"), QString()), sepLignes);
    } catch (const VbError &) {
    }
    try {
        // The nine zones are 0 to 8. A stored -1, meaning no zone marked, fails the range check
        // and leaves the default 4.
        s.picAlign = position(Val(textOrCreate(QStringLiteral("PDFCOMMENTAIRES_Alignment"), QStringLiteral("PDFCOMMENTAIRES"),
                                            QStringLiteral("4"))),
                              9);
    } catch (const VbError &) {
    }

    // Mailing, then the layout format.
    m_section = 15;
    s.chkSendEmail = triState(orIfEmpty(leafText(QStringLiteral("EMAIL_send")), QStringLiteral("0")));
    {
        int p = ArrondiPair(Val(orIfEmpty(leafText(QStringLiteral("EMAIL_colonne")), QStringLiteral("0"))));
        // A column past the end of the free columns falls back to the first: with four names,
        // position 4 becomes 0. A negative one still throws in position().
        if (p > int(s.freeColumnNames().size()) - 1)
            p = 0;
        // Without any free column the count is raised to 1, so that position 0 is accepted instead
        // of throwing.
        s.cboCol_EMail = position(p, qMax(1, int(s.freeColumnNames().size())));
    }
    s.txtTitreMsgEmail = orIfEmpty(leafText(QStringLiteral("EMAIL_title")), QStringLiteral("Visagerie"));
    {
        // The default body is built with the stored separator so that the replacement below breaks
        // it into lines just like a stored one.
        QString body = orIfEmpty(leafText(QStringLiteral("EMAIL_body")),
                                QStringLiteral("Bonjour,") + sepLignes
                                    + QStringLiteral("je vous prie de trouver ci-joint le visagerie ..."));
        body.replace(sepLignes, QStringLiteral("\r\n"));
        s.txtCorpsMsgEmail = body;
    }
    s.chkEmail_WithDate = triState(orIfEmpty(leafText(QStringLiteral("EMAIL_date")), QStringLiteral("1")));
    // Read last, so an error that ends the reading earlier leaves the layout at 0 whatever the
    // board stores.
    s.optFormat = position(Val(orIfEmpty(leafText(QStringLiteral("PDFType")), QStringLiteral("0"))), 8);
}

} // namespace

QString PdfLoadResult::message() const
{
    // The number given as "ligne" is the section mark, which points to a group of settings and not
    // to a line of source.
    return QStringLiteral("Erreur dans le module PDF_LoadForm à la ligne %1\r\nErreur n°%2 : %3")
        .arg(section)
        .arg(errorNumber)
        .arg(errorDescription);
}

PdfLoadResult PDF_LoadForm(const PdfBoardContext &ctx)
{
    // Answers with the same error a missing object raises during the reading, since Loader could
    // not even be built without a document.
    if (!ctx.doc) {
        PdfLoadResult r;
        r.ok = false;
        r.section = 1;
        r.errorNumber = 91;
        r.errorDescription = kObjectNotSet;
        return r;
    }
    Loader loader(ctx);
    return loader.run();
}

QStringList sortLevelValues(QDomDocument &doc, int position, bool descending)
{
    // Position 0 is no sort, and 1 and 2 are the name and first name, for which no value order is
    // kept. Position 3 is column 2, the first one that can have an order.
    if (position < 3)
        return {};
    const int column = position - 1;
    QDomElement hierar = item(doc, QStringLiteral("HIERARCol"), column);
    // A null element gives an empty attribute, so a column without a hierarchy entry goes on to
    // the input values below.
    QString order = hierar.attribute(QStringLiteral("HIERARValue"));
    const QChar sep = Win1252::sepList();
    QStringList values;
    if (!order.isEmpty()) {
        values = order.split(sep);
    } else {
        const QDomElement col = item(doc, QStringLiteral("COL"), column);
        const QString saisie = col.firstChildElement(QStringLiteral("SaisieCOL")).text();
        if (!saisie.isEmpty())
            values = saisie.split(sep);
        // The input values become the stored order for this column. They are written before the
        // reversal, so the document holds the ascending order even when the level is descending.
        // This changes the document without marking it as needing a save.
        if (!hierar.isNull() && !values.isEmpty())
            hierar.setAttribute(QStringLiteral("HIERARValue"), values.join(sep));
    }
    // Affects only the returned list.
    if (descending)
        std::reverse(values.begin(), values.end());
    return values;
}

} // namespace ombrix::pdfdialog
