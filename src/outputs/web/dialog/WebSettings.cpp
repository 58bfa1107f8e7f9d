/*
 * Moves the web export settings between a board document and the plain structure the window works
 * on. On load, a Loader first has the board completed with defaults, then reads the columns, on
 * which field rows, sort positions and link ranges depend, and after them the groups of settings;
 * numbers out of range are replaced and their names noted. On store, the board's values go back to
 * the elements they came from, and saving the document is left to the caller. Both directions use
 * WebFamily, so either can create elements. A separate check decides whether page creation may
 * start.
 */
#include "outputs/web/dialog/WebSettings.h"

#include "core/board/BoardDocument.h"

#include "outputs/tabs/ConditionsEditor.h"
#include "outputs/tabs/ValueOrderLevels.h"
#include "outputs/pdf/dialog/PdfText.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/Win1252.h"
#include "outputs/toolkit/PrinterFonts.h"
#include "outputs/web/dialog/WebFamily.h"

#include <QFileInfo>
#include <algorithm>

namespace ombrix::web {

using pdfdialog::ArrondiPair;
using pdfdialog::Val;

namespace {

const QString kIniSection = QStringLiteral("File");
const QString kIniKey = QStringLiteral("HTML dir files");

// Serves for one run: column names and field rows are appended, so a second run() would double
// them. The context is held by reference and must outlive the loader, and its document must not be
// null, as the constructor dereferences it.
class Loader {
public:
    Loader(const WebBoardContext &ctx) : m_ctx(ctx), m_family(*ctx.doc) {}
    WebLoadResult run();

private:
    // A whole number in [low, high] read from `text`; an empty text reads `empty`; a value outside
    // the range, or a text that is no number, gives `empty` too and is noted.
    int boundedNumber(const QString &text, const QString &empty, int low, int high, const QString &what)
    {
        if (text.isEmpty())
            return ArrondiPair(Val(empty));
        const int v = ArrondiPair(Val(text));
        if (v < low || v > high) {
            // For HTMLPics_X, with its range 1 to 8 and default 3, a stored 12 is noted and gives
            // 3. The default itself is not checked, so the caller must pass one inside the range.
            m_result.fallbacks << what;
            return ArrondiPair(Val(empty));
        }
        return v;
    }
    // A check box state: "0" clear, anything else read as a number other than 0 ticked.
    int tickValue(const QString &text, const QString &empty, const QString &what)
    {
        // Only 0 and 1 lie in the range: a stored 2 gives the `empty` state and is noted.
        return boundedNumber(text, empty, 0, 1, what);
    }
    // An absent attribute reads as an empty string, which boundedNumber turns into the default
    // without a note. An absent element is created first.
    QString leafAttribute(const QString &tag, const QString &attr, int n = 0)
    {
        return m_family.element(tag, n).attribute(attr);
    }
    QString leafText(const QString &tag, int n = 0) { return m_family.element(tag, n).text(); }

    void fields();
    void folder();
    void sortLevels();
    void appearance();
    void links();
    void conditions();

    const WebBoardContext &m_ctx;
    WebFamily m_family;
    WebLoadResult m_result;
    // Another name for the settings inside m_result, so whatever the steps write is already part
    // of the result. It stays declared after m_result because members are initialised in that
    // order.
    WebExportSettings &s = m_result.settings;
    int m_free = 0;
};

// Rows 1, 2, 3 and 4 come from HTMLCOL positions 2, 3, 5 and 6. storeWebSettings writes them back
// by the same rule, so the order of the rows must not change in between.
void Loader::fields()
{
    for (int r = 1; r <= m_free; ++r) {
        const QDomElement col = m_family.element(QStringLiteral("HTMLCOL"), freeColumnPosition(r));
        WebFieldRow row;
        row.label = col.attribute(QStringLiteral("HTMLNameCOL"));
        row.intro = m_family.childText(col, QStringLiteral("HTMLTextIntro"));
        row.shown = m_family.childText(col, QStringLiteral("HTMLCheckedCOL"), QStringLiteral("þ"));
        // The default passed above serves only a missing child; one that exists but is empty is
        // caught here.
        if (row.shown.isEmpty())
            row.shown = QStringLiteral("þ");
        s.flgNameCol.append(row);
    }
}

void Loader::folder()
{
    QString dir = LireINI(m_ctx.iniPath, kIniSection, kIniKey);
    if (dir.endsWith(QLatin1Char('\\')))
        dir.chop(1);
    // A blank entry, or a path that is not an existing folder, gives way to the data folder. The
    // INI file is rewritten at once, so loading alone can change it.
    if (dir.trimmed().isEmpty() || !QFileInfo(dir).isDir()) {
        dir = m_ctx.dataFolder;
        EcrireINI(m_ctx.iniPath, kIniSection, kIniKey, dir);
    }
    s.txtDirWWW = dir;
}

void Loader::sortLevels()
{
    // The value-order grids are filled with each level's stored direction already set, so that a
    // reading followed by "Créer" writes every order back as it was.
    outputtabs::ValueOrderLevels levels(m_ctx.doc);
    const int count = int(s.columnNames.size()) + 1; // entries of a level's list
    for (int l = 0; l < 4; ++l) {
        const QString v = leafAttribute(QStringLiteral("HTMLTri"), QStringLiteral("HTMLTriValue"), l);
        int p = ArrondiPair(Val(v));
        // Position 0 stands for no column and columns count from 1. With 8 columns `count` is 9
        // and 0 to 8 are accepted; a stored 9 becomes 0 and is noted, while a stored -1 becomes 0
        // without a note.
        if (v == QLatin1String("-1") || p < 0 || p > count - 1) {
            if (v != QLatin1String("-1") && !v.isEmpty() && p != 0)
                m_result.fallbacks << QStringLiteral("HTMLTriValue");
            p = 0;
        }
        s.cboTri[size_t(l)] = p;
        const QDomElement tri = m_family.element(QStringLiteral("HTMLTri"), l);
        s.optTri[size_t(l)] = boundedNumber(m_family.childText(tri, QStringLiteral("HTMLTriOrdre"), QStringLiteral("0")),
                                     QStringLiteral("0"), 0, 1, QStringLiteral("HTMLTriOrdre"));
        // The position and the direction must be set before fill(), since the rows are copied from
        // the level right after it.
        levels.setPosition(l, p);
        levels.setAscending(l, s.optTri[size_t(l)] == 0);
        levels.fill(l);
        s.flgTri[size_t(l)] = levels.level(l).rows;
    }
    s.chkTri[0] = tickValue(leafAttribute(QStringLiteral("HTMLTri_ChangePage"), QStringLiteral("HTMLTriValue_ChangePage")),
                        QStringLiteral("1"), QStringLiteral("HTMLTriValue_ChangePage"));
    // Elements 0 to 2 feed boxes 1 to 3, box 0 being the one read from HTMLTri_ChangePage. An
    // empty attribute reads as 0 here, although a newly created element holds 1.
    for (int k = 1; k <= 3; ++k)
        s.chkTri[size_t(k)] = tickValue(
            leafAttribute(QStringLiteral("HTMLTri_SautLigne"), QStringLiteral("HTMLTriValue_SautLigne"), k - 1),
            QStringLiteral("0"), QStringLiteral("HTMLTriValue_SautLigne"));
}

void Loader::appearance()
{
    // Colours for an element that exists but is empty. They differ from the new-board values for
    // the third font only.
    static const char *emptyColours[3] = {"&H000000FF&", "&H00000000&", "&H00FF0000&"};
    for (int i = 0; i < 3; ++i) {
        const QDomElement font = m_family.element(QStringLiteral("HTMLFont"), i);
        // The font name is an attribute, the other four values are children. A missing child is
        // created with its new-board value; an empty one reads as `empty` and stays empty in the
        // document.
        auto value = [&](const QString &tag, const QString &empty) {
            const QString t = tag == QLatin1String("HTMLFontName")
                                  ? font.attribute(tag)
                                  : m_family.childText(font, tag, WebFamily::newBoardValue(tag, i));
            return t.isEmpty() ? empty : t;
        };
        const QString name = value(QStringLiteral("HTMLFontName"), WebFamily::newBoardValue(QStringLiteral("HTMLFontName"), i));
        const QString size = value(QStringLiteral("HTMLFontSize"), WebFamily::newBoardValue(QStringLiteral("HTMLFontSize"), i));
        const QString bold = value(QStringLiteral("HTMLFontBold"), WebFamily::newBoardValue(QStringLiteral("HTMLFontBold"), i));
        const QString italic = value(QStringLiteral("HTMLFontItalic"), WebFamily::newBoardValue(QStringLiteral("HTMLFontItalic"), i));
        const QString colour = value(QStringLiteral("HTMLFontColor"), QString::fromLatin1(emptyColours[i]));
        s.lblFont[size_t(i)] = print::fontLabel(name, size, bold == QLatin1String("1"), italic == QLatin1String("1"));
        // Keeps the low 32 bits as a signed number, so a colour written as 4294967295 and one
        // written as -1 both give -1.
        s.lblFontColor[size_t(i)] = qint32(qint64(Val(colour)) & 0xFFFFFFFF);
    }
    s.optColor = boundedNumber(leafAttribute(QStringLiteral("HTMLPicsColor"), QStringLiteral("HTMLPicsColor_Value")), QStringLiteral("0"), 0, 1,
                        QStringLiteral("HTMLPicsColor_Value"));
    s.cboBorder = boundedNumber(leafAttribute(QStringLiteral("HTMLFrame"), QStringLiteral("HTMLFrame_Value")), QStringLiteral("0"), 0, 3,
                         QStringLiteral("HTMLFrame_Value"));
    const QDomElement bg = m_family.element(QStringLiteral("HTMLBackGround"));
    QString back = m_family.childText(bg, QStringLiteral("HTMLBackGround_Color"), QStringLiteral("&H00FFFFFF&"));
    if (back.isEmpty())
        back = QStringLiteral("&H00FFFFFF&");
    s.picColor3 = qint32(qint64(Val(back)) & 0xFFFFFFFF);
    s.txtBkg = m_family.childText(bg, QStringLiteral("HTMLBackGround_Pic"));
}

void Loader::links()
{
    const QDomElement www = m_family.element(QStringLiteral("HTMLwww"));
    s.optLink = boundedNumber(www.attribute(QStringLiteral("HTMLwwwTypeLink")), QStringLiteral("0"), 0, 1,
                       QStringLiteral("HTMLwwwTypeLink"));
    // Accepts 0 to the number of free columns. On a board with 8 columns that is 0 to 5, so a
    // stored 6 falls back to 0 and is noted.
    s.cboLink[0] = boundedNumber(m_family.childText(www, QStringLiteral("HTMLwwwAdresseHTTP"), QStringLiteral("0")),
                          QStringLiteral("0"), 0, m_free, QStringLiteral("HTMLwwwAdresseHTTP"));
    s.cboLink[1] = boundedNumber(m_family.childText(www, QStringLiteral("HTMLwwwAdresseMAILTO"), QStringLiteral("0")),
                          QStringLiteral("0"), 0, m_free, QStringLiteral("HTMLwwwAdresseMAILTO"));
    s.txtSujet = m_family.childText(www, QStringLiteral("HTMLwwwSujet"));
    for (int i = 0; i < 5; ++i)
        s.chkRef[size_t(i)] = tickValue(leafAttribute(QStringLiteral("HTMLOption"), QStringLiteral("HTMLOptionValue"), i),
                                    QStringLiteral("0"), QStringLiteral("HTMLOptionValue"));
    // Set at every load: no element of the board is read for it, and storeWebSettings does not
    // write it.
    s.chkInfoBulle = 1;
}

void Loader::conditions()
{
    s.lstConditionsChamps = QStringList{QStringLiteral("Nom"), QStringLiteral("Prénom")};
    // Unlike the field rows, this list skips no position: with 8 columns m_free is 5 and positions
    // 2 to 7 are read, the photo path at 4 included. The entries thus stand in column order after
    // the two fixed names.
    for (int i = 2; i <= m_free + 2; ++i)
        s.lstConditionsChamps << leafAttribute(QStringLiteral("HTMLCOL"), QStringLiteral("HTMLNameCOL"), i);
    const QString list = leafAttribute(QStringLiteral("HTMLConditions"), QStringLiteral("LIST_CONDITIONS"));
    s.lstListeConditions = outputtabs::ConditionsEditor::storedLines(list);
    s.txtEquaCond = leafText(QStringLiteral("HTMLConditions_Equation"));
}

WebLoadResult Loader::run()
{
    // What the board lacks of the settings read here is added first, with a new board's values.
    const int completed =
        completeWindowSettings(*m_ctx.doc,
                              {{QStringLiteral("HTML"), QStringLiteral("HIERARCHIE")}, SettingsDefaults::ofProgram(m_ctx.dataFolder)},
                              [this] { m_result.saved = m_ctx.saveBoard(); });
    // The column names and m_free must be known before the steps below: sortLevels() takes its
    // range from the names, while fields(), links() and conditions() count with m_free.
    const QDomNodeList cols = m_ctx.doc->elementsByTagName(QStringLiteral("COL"));
    for (int i = 0; i < cols.size(); ++i)
        s.columnNames << cols.item(i).toElement().attribute(QStringLiteral("NameCOL"));
    // Two name columns and the photo path are not free, so 8 columns leave 5. A board with fewer
    // than three columns gives 0 instead of a negative count.
    m_free = qMax(0, int(s.columnNames.size()) - 3);

    fields();
    folder();
    s.txtTitre = pdfdialog::Separateur_to_CRLF(leafText(QStringLiteral("HTMLTitre_Texte")), Win1252::sepCondition());
    // An element that is present but empty reads as 0, while a missing one is created with 1.
    s.sldTaux = boundedNumber(leafText(QStringLiteral("HTMLTaux_Agrandissement")), QStringLiteral("0"), -50, 100,
                       QStringLiteral("HTMLTaux_Agrandissement"));
    s.lblNbrEtq = boundedNumber(leafText(QStringLiteral("HTMLPics_X")), QStringLiteral("3"), 1, 8, QStringLiteral("HTMLPics_X"));
    s.chkSousLabel = tickValue(leafText(QStringLiteral("HTMLViewLabel")), QStringLiteral("1"), QStringLiteral("HTMLViewLabel"));
    s.chkTextIntro = tickValue(leafText(QStringLiteral("HTMLViewText")), QStringLiteral("1"), QStringLiteral("HTMLViewText"));
    sortLevels();
    appearance();
    links();
    conditions();

    // An element the reading still had to create (one that a new board does not hold) is saved too.
    m_result.created = completed + m_family.created();
    // The completion step has its own save, so only elements created since then call for another.
    // `saved` then holds the outcome of this later save.
    if (m_family.created() > 0)
        m_result.saved = m_ctx.saveBoard();
    return m_result;
}

// Colours are stored as signed decimals: &H000000FF& goes back as 255, and a colour with its top
// bit set as a negative number, from which the mask used in loading restores the same 32 bits.
QString decimal(qint32 colour)
{
    return QString::number(colour);
}

} // namespace

// Without a document the default result is returned, and neither the board nor the INI file is
// touched.
WebLoadResult HTML_LoadForm(const WebBoardContext &ctx)
{
    if (!ctx.doc)
        return {};
    Loader loader(ctx);
    return loader.run();
}

// Changes the document in memory only. Values are written without the range checks made on
// loading, and the folder is not among them, as it belongs to the INI file.
void storeWebSettings(QDomDocument &doc, const WebExportSettings &s)
{
    WebFamily f(doc);
    // Empties the element before writing, which would also remove child elements, so it is used
    // for tags that hold only text. An empty text leaves the element without content.
    auto setText = [&](const QString &tag, const QString &text, int n = 0) {
        QDomElement e = f.element(tag, n);
        while (e.hasChildNodes())
            e.removeChild(e.firstChild());
        if (!text.isEmpty())
            e.appendChild(doc.createTextNode(text));
    };
    auto setAttr = [&](const QString &tag, const QString &attr, const QString &value, int n = 0) {
        f.element(tag, n).setAttribute(attr, value);
    };
    const QString one = QStringLiteral("1"), zero = QStringLiteral("0");

    setText(QStringLiteral("HTMLTitre_Texte"), pdfdialog::CRLF_to_Separateur(s.txtTitre, Win1252::sepCondition()));
    setText(QStringLiteral("HTMLPics_X"), QString::number(s.lblNbrEtq));
    setText(QStringLiteral("HTMLTaux_Agrandissement"), QString::number(s.sldTaux));
    setText(QStringLiteral("HTMLViewLabel"), QString::number(s.chkSousLabel));
    setText(QStringLiteral("HTMLViewText"), QString::number(s.chkTextIntro));
    // Row r returns to the position fields() read it from, so row 3 goes to HTMLCOL 5. The label
    // is not written, as it only repeats the column's name.
    for (int r = 1; r <= s.flgNameCol.size(); ++r) {
        const QDomElement col = f.element(QStringLiteral("HTMLCOL"), freeColumnPosition(r));
        f.setChildText(col, QStringLiteral("HTMLTextIntro"), s.flgNameCol[r - 1].intro.trimmed());
        f.setChildText(col, QStringLiteral("HTMLCheckedCOL"), s.flgNameCol[r - 1].shown.trimmed());
    }
    // All the condition lines share one attribute, joined by the list separator; loading splits
    // them again through storedLines().
    setAttr(QStringLiteral("HTMLConditions"), QStringLiteral("LIST_CONDITIONS"), s.lstListeConditions.join(Win1252::sepList()));
    setText(QStringLiteral("HTMLConditions_Equation"), s.txtEquaCond);
    setAttr(QStringLiteral("HTMLTri_ChangePage"), QStringLiteral("HTMLTriValue_ChangePage"), QString::number(s.chkTri[0]));
    for (int k = 1; k <= 3; ++k)
        setAttr(QStringLiteral("HTMLTri_SautLigne"), QStringLiteral("HTMLTriValue_SautLigne"), QString::number(s.chkTri[size_t(k)]),
                k - 1);
    for (int l = 0; l < 4; ++l) {
        const QDomElement tri = f.element(QStringLiteral("HTMLTri"), l);
        // `tri` is const and setAttribute needs a handle that is not, so the element is fetched
        // again. Both handles refer to the same node.
        f.element(QStringLiteral("HTMLTri"), l).setAttribute(QStringLiteral("HTMLTriValue"), QString::number(s.cboTri[size_t(l)]));
        f.setChildText(tri, QStringLiteral("HTMLTriOrdre"), s.optTri[size_t(l)] == 0 ? zero : one);
    }

    // Value orders: a level on a data column writes its grid, first value first; a level on the
    // name or the first name, or with an empty grid, leaves the column's order as it is.
    for (int l = 0; l < 4; ++l) {
        // Positions count from 1, with 0 for no column and 1 and 2 for the name and first name.
        // Position 5 therefore writes HIERARCol item 4. When two levels use the same column, the
        // later level's order replaces the earlier one's.
        const int k = s.cboTri[size_t(l)];
        if (k < 3 || s.flgTri[size_t(l)].isEmpty())
            continue;
        // A missing HIERARCol is skipped and not created, since WebFamily is not used for this
        // lookup.
        QDomElement hierar = doc.elementsByTagName(QStringLiteral("HIERARCol")).item(k - 1).toElement();
        if (hierar.isNull())
            continue;
        // The rows stand in the direction they were filled with, so the same flag goes along for
        // the stored order to come out right.
        hierar.setAttribute(QStringLiteral("HIERARValue"),
                            storedOrderOfRows(s.flgTri[size_t(l)], s.optTri[size_t(l)] == 0).join(Win1252::sepList()));
    }

    for (int i = 0; i < 3; ++i) {
        QString name, size, bold, italic;
        // The label made by fontLabel() on loading is taken apart again into the four texts the
        // board keeps separately. The colour is not part of the label and is written from its own
        // field.
        print::Decoder_Police(s.lblFont[size_t(i)], name, size, bold, italic);
        const QDomElement font = f.element(QStringLiteral("HTMLFont"), i);
        f.element(QStringLiteral("HTMLFont"), i).setAttribute(QStringLiteral("HTMLFontName"), name);
        f.setChildText(font, QStringLiteral("HTMLFontSize"), size);
        f.setChildText(font, QStringLiteral("HTMLFontBold"), bold);
        f.setChildText(font, QStringLiteral("HTMLFontItalic"), italic);
        f.setChildText(font, QStringLiteral("HTMLFontColor"), decimal(s.lblFontColor[size_t(i)]));
    }
    // Any value other than 0 is stored as 1, which keeps the attribute within the range accepted
    // on loading.
    setAttr(QStringLiteral("HTMLPicsColor"), QStringLiteral("HTMLPicsColor_Value"), s.optColor == 0 ? zero : one);
    setAttr(QStringLiteral("HTMLFrame"), QStringLiteral("HTMLFrame_Value"), QString::number(s.cboBorder));
    const QDomElement bg = f.element(QStringLiteral("HTMLBackGround"));
    f.setChildText(bg, QStringLiteral("HTMLBackGround_Color"), decimal(s.picColor3));
    f.setChildText(bg, QStringLiteral("HTMLBackGround_Pic"), s.txtBkg);
    QDomElement www = f.element(QStringLiteral("HTMLwww"));
    www.setAttribute(QStringLiteral("HTMLwwwTypeLink"), s.optLink == 0 ? zero : one);
    f.setChildText(www, QStringLiteral("HTMLwwwAdresseHTTP"), QString::number(s.cboLink[0]));
    f.setChildText(www, QStringLiteral("HTMLwwwAdresseMAILTO"), QString::number(s.cboLink[1]));
    f.setChildText(www, QStringLiteral("HTMLwwwSujet"), s.txtSujet);
    for (int i = 0; i < 5; ++i)
        setAttr(QStringLiteral("HTMLOption"), QStringLiteral("HTMLOptionValue"), QString::number(s.chkRef[size_t(i)]), i);
}

// Gives at most one refusal. The sort column is checked first, so its message is the one shown
// when both conditions hold; when neither does, the result is returned as constructed.
WebCreateRefusal webCreateRefusal(const WebExportSettings &s, int rows, const QString &name, const QString &firstName)
{
    WebCreateRefusal r;
    // 0 means that level 1 has no column, and a negative position is refused with it. Later levels
    // are not looked at.
    if (s.cboTri[0] <= 0) {
        r.refused = true;
        r.message = QStringLiteral("Vous devez sélectionner au minimum une colonne pour le tri.");
        r.title = QStringLiteral("OMBRIX - Tri");
        r.style = vbInformation;
        r.tab = 3;
    } else if (rows == 2 && name.isEmpty() && firstName.isEmpty()) {
        // This applies only when the count is exactly 2 and both names are empty; one filled name
        // is enough to pass. No tab is set here, unlike in the sort refusal.
        r.refused = true;
        r.message = QStringLiteral("La création de pages ne peut être lancée.\r\nVotre grille de données est incomplète.");
        r.title = QStringLiteral("OMBRIX - Echec création pages web");
        r.style = vbExclamation;
    }
    return r;
}

} // namespace ombrix::web
