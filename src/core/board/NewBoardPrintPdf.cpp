// The print and PDF settings families of a new board, leaf by leaf in document order.
#include "core/board/NewBoardBuild.h"

namespace ombrix::newboard {

namespace {

// Makes the number at the end of numbered template keys: margin 3 is read from MargeValue3.
QString n(int i) { return QString::number(i); }

// The disposition leaves shared by both families: key (without family prefix) and built-in value.
struct Leaf {
    // Serves twice: as it stands it is the template key, and with PRINT or PDF in front it is the
    // element's tag.
    const char *key;
    // An empty string is a valid built-in value and still produces an element.
    const char *value;
};
// The order of the rows is the order of the leaves in both families. The size must follow the
// rows: with a row removed and 14 left in place, the last entry would hold null pointers and the
// loops would still visit it. fillPdf also compares two of these keys by name, so renaming
// Titre_Texte or PicTitle means changing it there too.
constexpr Leaf kDisposition[14] = {
    {"Titre_Texte", ""},          {"Titre_PageGarde", "VISAGERIE"}, {"Titre_Position", "1"},
    {"Type", "0"},                {"Pics_X", "3"},                  {"Pics_Y", "4"},
    {"Pics_Align", "1"},          {"Texte_Align", "0"},             {"Orientation", "0"},
    {"BadgeTauxPhoto", "70"},     {"BadgeEntete_AAfficher", "0"},   {"BadgeEntete", "0"},
    {"PicTitle", ""},             {"WidthTitle", "0"},
};
// The position is the number in the template key, so the fifth value is the built-in one for
// MargeValue4.
constexpr const char *kMargins[6] = {"20", "20", "20", "20", "5", "5"};

// Held as text because the values are written to the document unchanged.
struct PrintFont {
    const char *name, *size, *bold, *italic, *color;
};
// Row i supplies the built-in values for FontName, FontSize, FontBold, FontItalic and FontColor
// followed by i, so reordering the rows would pair them with other stored keys.
constexpr PrintFont kPrintFonts[6] = {
    {"MS Sans Serif", "24", "0", "0", "&H000000FF&"}, {"Tahoma", "10", "1", "0", "&H00000000&"},
    {"Tahoma", "8", "0", "0", "&H00000000&"},         {"Tahoma", "6", "0", "0", "&H00000000&"},
    {"Tahoma", "14", "0", "0", "&H0000C000&"},        {"Tahoma", "14", "0", "0", "&H00FF0000&"},
};

// Options 0..23 of the print family; the PDF family has the first 20 with the same values.
QString optionValue(int i)
{
    // Options are known by position alone. Inserting one in the middle would shift the built-in
    // values and the stored OptionValue keys of those after it, in both families.
    if (i <= 14)
        return QStringLiteral("1");
    if (i == 15 || i == 20 || i == 22 || i == 23)
        return QStringLiteral("0");
    // Option 21 is the only one above 14 that starts at "1".
    if (i == 21)
        return QStringLiteral("1");
    return QString(); // 16 to 19: page list and cartouche texts
}

} // namespace

// Since a template in use wins even when a key is missing, a template without Pics_X gives an
// empty PRINTPics_X; the built-in "3" appears only when the option is "0". The groups must already
// exist, as they are looked up by name.
void fillPrint(QDomDocument &doc, const SettingsTemplate &t, const std::optional<PrinterValues> &printer)
{
    // Every print leaf is "template as stored".
    auto v = [&t](const QString &key, const QString &builtin) { return t.asStored(key, builtin); };

    QDomElement disp = group(doc, QStringLiteral("PRINTDisposition"));
    // For the row Pics_X, the key Pics_X is read and the result goes into the element PRINTPics_X.
    for (const Leaf &l : kDisposition)
        appendElement(disp, QStringLiteral("PRINT") + QLatin1String(l.key),
                       v(QLatin1String(l.key), QLatin1String(l.value)));

    QDomElement filtre = group(doc, QStringLiteral("PRINTFiltre"));
    appendElement(filtre, QStringLiteral("PRINTViewLabel"), v(QStringLiteral("ViewLabel"), QStringLiteral("1")));
    appendElement(filtre, QStringLiteral("PRINTViewText"), v(QStringLiteral("ViewText"), QStringLiteral("1")));

    QDomElement cond = group(doc, QStringLiteral("PRINTConditions"));
    // The list of conditions is an attribute of the group itself, while the equation is a child
    // element.
    cond.setAttribute(QStringLiteral("LIST_CONDITIONS"), v(QStringLiteral("LIST_CONDITIONS"), QString()));
    appendElement(cond, QStringLiteral("PRINTConditions_Equation"), v(QStringLiteral("Conditions_Equation"), QString()));

    QDomElement marges = group(doc, QStringLiteral("PRINTMarges"));
    // The six margins share one tag and keep their value in an attribute, so their order is what
    // identifies them.
    for (int i = 0; i < 6; ++i)
        appendElementWithAttribute(marges, QStringLiteral("PRINTMarge"), QStringLiteral("PRINTMargeValue"),
                                v(QStringLiteral("MargeValue") + n(i), QLatin1String(kMargins[i])));

    QDomElement tris = group(doc, QStringLiteral("PRINTTris"));
    // Each level takes two numbered keys: level 2 reads TriValue2 for its attribute and TriOrdre2
    // for its child element.
    for (int i = 0; i < 4; ++i) {
        QDomElement tri = appendElementWithAttribute(tris, QStringLiteral("PRINTTri"), QStringLiteral("PRINTTriValue"),
                                                  v(QStringLiteral("TriValue") + n(i), QStringLiteral("0")));
        appendElement(tri, QStringLiteral("PRINTTriOrdre"), v(QStringLiteral("TriOrdre") + n(i), QStringLiteral("0")));
    }
    // There is a single page-change entry and its key has no number, unlike the three line-break
    // entries after it.
    appendElementWithAttribute(tris, QStringLiteral("PRINTTri_ChangePage"), QStringLiteral("PRINTTriValue_ChangePage"),
                            v(QStringLiteral("TriValue_ChangePage"), QStringLiteral("1")));
    for (int i = 0; i < 3; ++i)
        appendElementWithAttribute(tris, QStringLiteral("PRINTTri_SautLigne"), QStringLiteral("PRINTTriValue_SautLigne"),
                                v(QStringLiteral("TriValue_SautLigne") + n(i), QStringLiteral("1")));

    QDomElement options = group(doc, QStringLiteral("PRINTOptions"));
    // The path is the logo element's attribute; the address and size are placed inside that
    // element.
    QDomElement logo = appendElementWithAttribute(options, QStringLiteral("PRINTLogo"), QStringLiteral("PRINTLogo_Path"),
                                               v(QStringLiteral("Logo_Path"), QString()));
    appendElement(logo, QStringLiteral("PRINTLogo_Adresse"), v(QStringLiteral("Logo_Adresse"), QString()));
    appendElement(logo, QStringLiteral("PRINTLogo_Size"), v(QStringLiteral("Logo_Size"), QStringLiteral("0")));
    // The loop index links the table row and the stored keys: font 4 starts from Tahoma 14 and
    // reads FontName4, FontSize4 and so on.
    for (int i = 0; i < 6; ++i) {
        const PrintFont &f = kPrintFonts[i];
        QDomElement font = appendElementWithAttribute(options, QStringLiteral("PRINTFont"), QStringLiteral("PRINTFontName"),
                                                   v(QStringLiteral("FontName") + n(i), QLatin1String(f.name)));
        appendElement(font, QStringLiteral("PRINTFontSize"), v(QStringLiteral("FontSize") + n(i), QLatin1String(f.size)));
        appendElement(font, QStringLiteral("PRINTFontBold"), v(QStringLiteral("FontBold") + n(i), QLatin1String(f.bold)));
        appendElement(font, QStringLiteral("PRINTFontItalic"),
                       v(QStringLiteral("FontItalic") + n(i), QLatin1String(f.italic)));
        appendElement(font, QStringLiteral("PRINTFontColor"),
                       v(QStringLiteral("FontColor") + n(i), QLatin1String(f.color)));
    }
    // Writes all 24 options, including those whose built-in value is empty, so that each later
    // option keeps its position.
    for (int i = 0; i < 24; ++i)
        appendElementWithAttribute(options, QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"),
                                v(QStringLiteral("OptionValue") + n(i), optionValue(i)));

    // Printer set-up: the template as stored, otherwise the current printer (empty when none).
    const PrinterValues p = printer.value_or(PrinterValues{});
    // The printer's values serve only as built-in values: with a template in use, a missing
    // DeviceName leaves the name empty even when a printer was given.
    QDomElement conf = group(doc, QStringLiteral("PRINTConfiguration"));
    appendElement(conf, QStringLiteral("PRINTDeviceName"), v(QStringLiteral("DeviceName"), p.deviceName));
    appendElement(conf, QStringLiteral("PRINTQuality"), v(QStringLiteral("Quality"), p.quality));
    appendElement(conf, QStringLiteral("PRINTPaperSize"), v(QStringLiteral("PaperSize"), p.paperSize));
    appendElement(conf, QStringLiteral("PRINTCopies"), v(QStringLiteral("Copies"), p.copies));

    // The key keeps the capitals of the tag after PRINT, Commentaires_Position for example,
    // whereas the PDF family spells the same word in capitals in both its tags and its keys.
    QDomElement comm = group(doc, QStringLiteral("PRINTCommentaires"));
    appendElement(comm, QStringLiteral("PRINTCommentaires_Position"),
                   v(QStringLiteral("Commentaires_Position"), QStringLiteral("0")));
    appendElement(comm, QStringLiteral("PRINTCommentaires_Texte"), v(QStringLiteral("Commentaires_Texte"), QString()));
    appendElement(comm, QStringLiteral("PRINTCommentaires_Alignment"),
                   v(QStringLiteral("Commentaires_Alignment"), QStringLiteral("4")));
}

// Reads the same template section as fillPrint, often under the same keys, but a missing value is
// treated differently: without a stored Pics_X, PDFPics_X becomes "3" where the print leaf stays
// empty.
void fillPdf(QDomDocument &doc, const SettingsTemplate &t)
{
    // The family's rule is "template or default"; the few "as stored" leaves say so.
    auto d = [&t](const QString &key, const QString &builtin) { return t.orDefault(key, builtin); };
    // Beside an empty built-in value this rule gives the same text as the one above. In this
    // function the two differ only for the numbered options, which have built-in values that are
    // not empty.
    auto s = [&t](const QString &key, const QString &builtin) { return t.asStored(key, builtin); };

    QDomElement disp = group(doc, QStringLiteral("PDFDisposition"));
    for (const Leaf &l : kDisposition) {
        const QString key = QLatin1String(l.key);
        // Both of these rows have an empty built-in value, so a title the template leaves empty
        // remains empty.
        const bool asStored = key == QLatin1String("Titre_Texte") || key == QLatin1String("PicTitle");
        appendElement(disp, QStringLiteral("PDF") + key,
                       asStored ? s(key, QLatin1String(l.value)) : d(key, QLatin1String(l.value)));
    }

    QDomElement filtre = group(doc, QStringLiteral("PDFFiltre"));
    // ViewLabel and ViewText are also read by the print family, so one stored choice applies to
    // both.
    appendElement(filtre, QStringLiteral("PDFViewLabel"), d(QStringLiteral("ViewLabel"), QStringLiteral("1")));
    appendElement(filtre, QStringLiteral("PDFViewText"), d(QStringLiteral("ViewText"), QStringLiteral("1")));

    QDomElement cond = group(doc, QStringLiteral("PDFConditions"));
    // As in the print family, the list is an attribute of the group and may be empty.
    cond.setAttribute(QStringLiteral("LIST_CONDITIONS"), s(QStringLiteral("LIST_CONDITIONS"), QString()));
    appendElement(cond, QStringLiteral("PDFConditions_Equation"), s(QStringLiteral("Conditions_Equation"), QString()));

    QDomElement marges = group(doc, QStringLiteral("PDFMarges"));
    // Shares kMargins and the MargeValue keys with the print family. A stored "0" is kept as a
    // margin, because only empty text falls back.
    for (int i = 0; i < 6; ++i)
        appendElementWithAttribute(marges, QStringLiteral("PDFMarge"), QStringLiteral("PDFMargeValue"),
                                d(QStringLiteral("MargeValue") + n(i), QLatin1String(kMargins[i])));

    QDomElement tris = group(doc, QStringLiteral("PDFTris"));
    // The level's value falls back to "0" when nothing is stored, unlike its direction below.
    for (int i = 0; i < 4; ++i) {
        QDomElement tri = appendElementWithAttribute(tris, QStringLiteral("PDFTri"), QStringLiteral("PDFTriValue"),
                                                  d(QStringLiteral("TriValue") + n(i), QStringLiteral("0")));
        // The direction of a new board's PDF sort levels is empty.
        appendElement(tri, QStringLiteral("PDFTriOrdre"), s(QStringLiteral("TriOrdre") + n(i), QString()));
    }
    appendElementWithAttribute(tris, QStringLiteral("PDFTri_ChangePage"), QStringLiteral("PDFTriValue_ChangePage"),
                            d(QStringLiteral("TriValue_ChangePage"), QStringLiteral("1")));
    // Three entries read TriValue_SautLigne0 to TriValue_SautLigne2, each falling back to "1" on
    // its own.
    for (int i = 0; i < 3; ++i)
        appendElementWithAttribute(tris, QStringLiteral("PDFTri_SautLigne"), QStringLiteral("PDFTriValue_SautLigne"),
                                d(QStringLiteral("TriValue_SautLigne") + n(i), QStringLiteral("1")));

    QDomElement options = group(doc, QStringLiteral("PDFOptions"));
    // The path and address may stay empty, while the size falls back to "0".
    QDomElement logo = appendElementWithAttribute(options, QStringLiteral("PDFLogo"), QStringLiteral("PDFLogo_Path"),
                                               s(QStringLiteral("Logo_Path"), QString()));
    appendElement(logo, QStringLiteral("PDFLogo_Adresse"), s(QStringLiteral("Logo_Adresse"), QString()));
    appendElement(logo, QStringLiteral("PDFLogo_Size"), d(QStringLiteral("Logo_Size"), QStringLiteral("0")));

    // This family has one font element, read from FontName without a number, so the print family's
    // FontName0 to FontName5 have no effect on it.
    QDomElement font = appendElementWithAttribute(options, QStringLiteral("PDFFont"), QStringLiteral("PDFFontName"),
                                               d(QStringLiteral("FontName"), QStringLiteral("0")));
    // One size for each kind of text, instead of one font element for each as in the print family.
    static const Leaf sizes[5] = {{"FontSize_Title", "12"}, {"FontSize_Label", "8"}, {"FontSize_UnderTitle", "10"},
                                  {"FontSize_Adresse", "6"}, {"FontSize_Commentaires", "24"}};
    // The leaves go inside the font element: FontSize_Title becomes PDFFontSize_Title, with "12"
    // when nothing is stored.
    for (const Leaf &l : sizes)
        appendElement(font, QStringLiteral("PDF") + QLatin1String(l.key), d(QLatin1String(l.key), QLatin1String(l.value)));

    // The colours get an element of their own beside the font, not inside it.
    QDomElement colors = appendElement(options, QStringLiteral("PDFColors"));
    // The texts are written as they stand here; their form differs from the padded one in
    // kPrintFonts, and nothing converts between the two.
    static const Leaf colorLeaves[6] = {{"ColorTitle", "&HFF"},       {"ColorLabel", "&H0"},
                                        {"ColorFrame", "&HC0C0C0"},   {"ColorAdresse", "&H0"},
                                        {"ColorTitleTri1", "&HC000&"}, {"ColorTitleTri2", "&HFF0000"}};
    for (const Leaf &l : colorLeaves)
        appendElement(colors, QStringLiteral("PDF") + QLatin1String(l.key), d(QLatin1String(l.key), QLatin1String(l.value)));

    // Here the stored rule matters: with a template in use, a missing OptionValue3 gives an empty
    // option, not the built-in "1". The keys are the print family's, so options 0 to 19 have the
    // same stored value in both.
    for (int i = 0; i < 20; ++i)
        appendElementWithAttribute(options, QStringLiteral("PDFOption"), QStringLiteral("PDFOptionValue"),
                                s(QStringLiteral("OptionValue") + n(i), optionValue(i)));
    // This option and the next have named keys and tags of their own, so they stay outside the
    // numbering of the twenty above.
    appendElementWithAttribute(options, QStringLiteral("PDFOption_LinkWeb"), QStringLiteral("PDFOptionValue_LinkWeb"),
                            d(QStringLiteral("OptionValue_LinkWeb"), QStringLiteral("0")));
    // The handle is kept because the page setting is placed inside this element.
    QDomElement open = appendElementWithAttribute(options, QStringLiteral("PDFOption_Open"),
                                               QStringLiteral("PDFOptionValue_Open"),
                                               d(QStringLiteral("OptionValue_Open"), QStringLiteral("1")));
    appendElement(open, QStringLiteral("PDFOption_OpenPage"), d(QStringLiteral("Option_OpenPage"), QStringLiteral("0")));

    // The group's name is in capitals here and must match the one created by buildBoardDocument
    // exactly, since XML names are case-sensitive.
    QDomElement comm = group(doc, QStringLiteral("PDFCOMMENTAIRES"));
    appendElement(comm, QStringLiteral("PDFCOMMENTAIRES_Position"),
                   d(QStringLiteral("COMMENTAIRES_Position"), QStringLiteral("0")));
    // The comment's text may be empty, while its position and alignment fall back to "0" and "4".
    appendElement(comm, QStringLiteral("PDFCOMMENTAIRES_Texte"), s(QStringLiteral("COMMENTAIRES_Texte"), QString()));
    appendElement(comm, QStringLiteral("PDFCOMMENTAIRES_Alignment"),
                   d(QStringLiteral("COMMENTAIRES_Alignment"), QStringLiteral("4")));
}

} // namespace ombrix::newboard
