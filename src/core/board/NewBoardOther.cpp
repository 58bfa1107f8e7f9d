// The web-page, photo-search, category-image and mailing settings of a new board, and the template.
#include "core/board/NewBoardBuild.h"

#include "platform/files/IniFile.h"
#include "platform/xml/Win1252.h"

namespace ombrix::newboard {

namespace {
// Makes the number at the end of numbered template keys and tags, such as IMAGE_List2.
QString n(int i) { return QString::number(i); }
// Records of category images beyond this count are not read from the template: the count is a
// setting that can be edited by hand, and a runaway number must not stall the build.
constexpr int kMaxImageRecords = 1000;
} // namespace

// With builtInOnly the option is forced to "0" and the path is dropped, so built-in values are
// used throughout. An empty path without builtInOnly is different: the option is empty, which
// inUse() counts as in use, so asStored() then gives empty text while orDefault() still gives the
// built-in value.
SettingsTemplate::SettingsTemplate(const QString &iniPath, bool builtInOnly)
    : m_iniPath(builtInOnly ? QString() : iniPath),
      m_option(builtInOnly ? QStringLiteral("0")
               : iniPath.isEmpty()
                   ? QString()
                   : LireINI(iniPath, QStringLiteral("Options"), QStringLiteral("Configuration identique")))
{
}

// Does not test inUse(), so a caller that reads directly must check the option first, as
// fillImages does. The value is read again at each call; nothing is kept between calls.
QString SettingsTemplate::stored(const QString &key) const
{
    return m_iniPath.isEmpty() ? QString() : LireINI(m_iniPath, QStringLiteral("OPTIONSDefaults"), key);
}

// The option alone decides: when the template is in use, a missing key gives empty text and the
// built-in value is not considered.
QString SettingsTemplate::asStored(const QString &key, const QString &builtin) const
{
    return inUse() ? stored(key) : builtin;
}

// Only empty text falls back, so a stored "0" is kept. When the built-in value is itself empty,
// this gives the same text as asStored().
QString SettingsTemplate::orDefault(const QString &key, const QString &builtin) const
{
    const QString v = inUse() ? stored(key) : QString();
    return v.isEmpty() ? builtin : v;
}

// Used by fillEmail as the built-in message body, when the template supplies none.
QString defaultEmailBody()
{
    return QStringLiteral("Bonjour,") + Win1252::chrS(160)
        + QStringLiteral("je vous prie de trouver ci-joint le visagerie ...");
}

// Takes no template, so a new board's web-page settings start from the fixed values below. The
// HTML groups must already be in the document.
void fillHtml(QDomDocument &doc)
{
    QDomElement disp = group(doc, QStringLiteral("HTMLDisposition"));
    appendElement(disp, QStringLiteral("HTMLTitre_Texte"));
    appendElement(disp, QStringLiteral("HTMLPics_X"), QStringLiteral("3"));
    appendElement(disp, QStringLiteral("HTMLTaux_Agrandissement"), QStringLiteral("1"));

    QDomElement filtre = group(doc, QStringLiteral("HTMLFiltre"));
    appendElement(filtre, QStringLiteral("HTMLViewLabel"), QStringLiteral("1"));
    appendElement(filtre, QStringLiteral("HTMLViewText"), QStringLiteral("1"));

    QDomElement cond = group(doc, QStringLiteral("HTMLConditions"));
    // The attribute is set even though it is empty, so the element carries it from the start.
    cond.setAttribute(QStringLiteral("LIST_CONDITIONS"), QString());
    appendElement(cond, QStringLiteral("HTMLConditions_Equation"));

    QDomElement tris = group(doc, QStringLiteral("HTMLTris"));
    // The sort levels share one tag and carry no number; only their position tells them apart, so
    // their order must be kept.
    for (int i = 0; i < 4; ++i) {
        QDomElement tri = appendElementWithAttribute(tris, QStringLiteral("HTMLTri"), QStringLiteral("HTMLTriValue"),
                                                  QStringLiteral("0"));
        appendElement(tri, QStringLiteral("HTMLTriOrdre"), QStringLiteral("0"));
    }
    appendElementWithAttribute(tris, QStringLiteral("HTMLTri_ChangePage"), QStringLiteral("HTMLTriValue_ChangePage"),
                            QStringLiteral("1"));
    for (int i = 0; i < 3; ++i)
        appendElementWithAttribute(tris, QStringLiteral("HTMLTri_SautLigne"), QStringLiteral("HTMLTriValue_SautLigne"),
                                QStringLiteral("1"));

    // The values stay text from the table to the document; nothing converts or checks them on the
    // way.
    struct Font {
        const char *name, *size, *bold, *italic, *color;
    };
    // These rows repeat the first three of kPrintFonts in the print settings. The two tables are
    // separate, so a change to one does not reach the other.
    static const Font fonts[3] = {{"MS Sans Serif", "24", "0", "0", "&H000000FF&"},
                                  {"Tahoma", "10", "1", "0", "&H00000000&"},
                                  {"Tahoma", "8", "0", "0", "&H00000000&"}};
    QDomElement app = group(doc, QStringLiteral("HTMLApparence"));
    for (const Font &f : fonts) {
        // The font's name goes in an attribute, its other properties in child elements.
        QDomElement font = appendElementWithAttribute(app, QStringLiteral("HTMLFont"), QStringLiteral("HTMLFontName"),
                                                   QLatin1String(f.name));
        appendElement(font, QStringLiteral("HTMLFontSize"), QLatin1String(f.size));
        appendElement(font, QStringLiteral("HTMLFontBold"), QLatin1String(f.bold));
        appendElement(font, QStringLiteral("HTMLFontItalic"), QLatin1String(f.italic));
        appendElement(font, QStringLiteral("HTMLFontColor"), QLatin1String(f.color));
    }
    appendElementWithAttribute(app, QStringLiteral("HTMLPicsColor"), QStringLiteral("HTMLPicsColor_Value"),
                            QStringLiteral("0"));
    appendElementWithAttribute(app, QStringLiteral("HTMLFrame"), QStringLiteral("HTMLFrame_Value"), QStringLiteral("0"));
    // The background's colour and picture are nested one level deeper, under their own element.
    QDomElement bg = appendElement(app, QStringLiteral("HTMLBackGround"));
    appendElement(bg, QStringLiteral("HTMLBackGround_Color"), QStringLiteral("&H00FFFFFF&"));
    appendElement(bg, QStringLiteral("HTMLBackGround_Pic"));

    QDomElement hyper = group(doc, QStringLiteral("HTMLHypertexte"));
    // The addresses and the subject belong to the link element, while the options that follow are
    // its siblings.
    QDomElement www = appendElementWithAttribute(hyper, QStringLiteral("HTMLwww"), QStringLiteral("HTMLwwwTypeLink"),
                                              QStringLiteral("0"));
    appendElement(www, QStringLiteral("HTMLwwwAdresseHTTP"), QStringLiteral("0"));
    appendElement(www, QStringLiteral("HTMLwwwAdresseMAILTO"), QStringLiteral("0"));
    appendElement(www, QStringLiteral("HTMLwwwSujet"));
    for (int i = 0; i < 5; ++i)
        appendElementWithAttribute(hyper, QStringLiteral("HTMLOption"), QStringLiteral("HTMLOptionValue"),
                                QStringLiteral("0"));
}

// Takes no template either: apart from the folders given by the caller, the values are fixed.
void fillSearchPic(QDomDocument &doc, const QString &dataFolder, const QString &programFolder)
{
    QDomElement sp = group(doc, QStringLiteral("SEARCH_PIC"));
    // Captures the element handle by reference, so it is usable only inside this function. Each
    // call appends, so the order of the calls is the order of the leaves.
    auto leaf = [&sp](const char *tag, const QString &value) { appendElement(sp, QLatin1String(tag), value); };
    leaf("TYPE_SEARCH_PIC", QStringLiteral("0"));
    leaf("Sensibility", QStringLiteral("4"));
    leaf("MajMin", QStringLiteral("0"));
    leaf("CarSpec", QStringLiteral("0"));
    leaf("DrivePicDefault", dataFolder);
    leaf("ExtBMP", QStringLiteral("1"));
    leaf("ExtJPEG", QStringLiteral("1"));
    leaf("ExtGIF", QStringLiteral("1"));
    leaf("EraseRefPic", QStringLiteral("1"));
    // Empty settings still get their element.
    leaf("PrefixeFile", QString());
    leaf("CarSeparation", QString());
    // The folder is joined with "/" and must come without a trailing one. The presence of the
    // picture is not checked here.
    leaf("Path_PhotoDefaut_Man", programFolder + QStringLiteral("/silhouette_homme.jpg"));
    leaf("Path_PhotoDefaut_Woman", programFolder + QStringLiteral("/silhouette_femme.jpg"));
    leaf("Path_PhotoDefaut_Unknown", programFolder + QStringLiteral("/silhouette_absent.jpg"));
    // Here the number is part of the tag itself, and the leaves are grouped by number: Checked_0,
    // Colonne_0, Texte_0, then Checked_1 and so on, nine in all.
    for (int p = 0; p < 3; ++p) {
        appendElement(sp, QStringLiteral("PhotoDefaut_Checked_") + n(p), QStringLiteral("0"));
        appendElement(sp, QStringLiteral("PhotoDefaut_Colonne_") + n(p), QStringLiteral("0"));
        appendElement(sp, QStringLiteral("PhotoDefaut_Texte_") + n(p));
    }
    leaf("Search_DIR", QStringLiteral("1"));
    leaf("Files_sorted", QStringLiteral("0"));
}

// The two general leaves follow inUse(), but the records need the stricter imagesInUse(). With an
// empty option the width may thus come from the template while no record is built.
void fillImages(QDomDocument &doc, const SettingsTemplate &t)
{
    QDomElement images = group(doc, QStringLiteral("IMAGES"));
    appendElement(images, QStringLiteral("IMAGE_Width"), t.orDefault(QStringLiteral("IMAGE_Width"), QStringLiteral("0")));
    appendElement(images, QStringLiteral("IMAGE_View"), t.orDefault(QStringLiteral("IMAGE_View"), QStringLiteral("1")));
    if (!t.imagesInUse())
        return;
    const QString nbr = t.stored(QStringLiteral("IMAGE_NbrCat"));
    if (nbr.isEmpty())
        return;
    // The position of the last record; text that is no whole number in range builds no record.
    bool ok = false;
    // The number is the last index, not a count: "3" builds the four records 0 to 3, "0" builds
    // one, and "-1" or "2.5" builds none.
    const int last = nbr.trimmed().toInt(&ok);
    if (!ok || last < 0)
        return;
    // Both limits apply: a last index of 5000 stops after record 999. A record whose keys are
    // missing is still added with empty text, which keeps the later records at their positions.
    for (int g = 0; g <= last && g < kMaxImageRecords; ++g) {
        QDomElement cat = appendElementWithAttribute(images, QStringLiteral("IMAGECat"), QStringLiteral("IMAGE_NameCol"),
                                                  t.stored(QStringLiteral("IMAGE_NameCol") + n(g)));
        appendElement(cat, QStringLiteral("IMAGE_List"), t.stored(QStringLiteral("IMAGE_List") + n(g)));
    }
}

// In this family the tag is also the template key, prefix included, unlike the print and PDF
// families, which drop theirs from the key.
void fillEmail(QDomDocument &doc, const SettingsTemplate &t)
{
    QDomElement email = group(doc, QStringLiteral("EMAIL"));
    auto d = [&](const char *tag, const QString &builtin) {
        appendElement(email, QLatin1String(tag), t.orDefault(QLatin1String(tag), builtin));
    };
    // For leaves with no built-in text: they are empty when the template is off or lacks the key.
    auto s = [&](const char *tag) { appendElement(email, QLatin1String(tag), t.asStored(QLatin1String(tag), QString())); };
    d("EMAIL_colonne", QStringLiteral("0"));
    d("EMAIL_send", QStringLiteral("0"));
    s("EMAIL_exp");
    s("EMAIL_username");
    s("EMAIL_smtp");
    s("EMAIL_password");
    d("EMAIL_title", QStringLiteral("Visagerie"));
    // The built-in body replaces an empty stored one, so a template cannot give a new board an
    // empty message.
    d("EMAIL_body", defaultEmailBody());
    s("EMAIL_date");
}

} // namespace ombrix::newboard
