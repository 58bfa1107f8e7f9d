/*
 * Copies the dialog's settings into the XML document and, when the mirror option is on, into the
 * `OPTIONSDefaults` section of the settings file. `PDF_Enregistrer_Parametres` goes through the
 * settings group by group and hands each value to a `Writer`, which updates the element and
 * mirrors the same value under its own key. Elements are looked up by tag and position and never
 * created; tags that were not found are collected and returned. The document is changed in memory
 * only, while mirrored values go out one by one.
 */
#include "pdfdialog/PdfSettingsStore.h"

#include "pdfdialog/PdfText.h"
#include "platform/IniFile.h"
#include "platform/Win1252.h"

namespace ombrix::pdfdialog {

namespace {

// Gives a null element when the document has fewer such tags than `position` asks for; the callers
// test for that.
QDomElement item(const QDomDocument &doc, const QString &tag, int position = 0)
{
    return doc.elementsByTagName(tag).item(position).toElement();
}

// The element is passed by value but refers to the same node, so the document itself changes. All
// children are removed first, and an empty value leaves the element without a text node.
void fixeTexte(QDomElement e, const QString &value)
{
    while (!e.firstChild().isNull())
        e.removeChild(e.firstChild());
    if (!value.isEmpty())
        e.appendChild(e.ownerDocument().createTextNode(value));
}

// Writes each value to both places. A missing element does not stop the mirror, so the settings
// file gets the full set even when the document lacks some tags. The mirror option is read once,
// at construction, and holds for the whole save.
class Writer {
public:
    Writer(QDomDocument &doc, const QString &iniPath)
        : m_doc(doc), m_ini(iniPath), m_mirror(PDF_Miroir_Actif(iniPath)) {}

    void texte(const QString &tag, const QString &value, const QString &key, int position = 0)
    {
        QDomElement e = item(m_doc, tag, position);
        if (e.isNull())
            m_missing << tag;
        else
            fixeTexte(e, value);
        miroir(key, value);
    }
    void enfant(const QDomElement &parent, const QString &tag, const QString &value, const QString &key)
    {
        // A null parent has no children, so it ends up here as a missing tag; the sort-order calls
        // rely on this when their `PDFTri` element is absent.
        QDomElement e = parent.firstChildElement(tag);
        if (e.isNull())
            m_missing << tag;
        else
            fixeTexte(e, value);
        miroir(key, value);
    }
    void attribut(const QString &tag, const QString &attr, const QString &value, const QString &key, int position = 0)
    {
        QDomElement e = item(m_doc, tag, position);
        if (e.isNull())
            m_missing << tag;
        else
            e.setAttribute(attr, value);
        miroir(key, value);
    }
    void miroir(const QString &key, const QString &value)
    {
        if (m_mirror)
            EcrireINI(m_ini, QStringLiteral("OPTIONSDefaults"), key, value);
    }
    QDomDocument &doc() { return m_doc; }
    QStringList missing() const { return m_missing; }

private:
    QDomDocument &m_doc;
    QString m_ini;
    bool m_mirror;
    QStringList m_missing;
};

QString n(int v) { return QString::number(v); }

} // namespace

bool PDF_Miroir_Actif(const QString &iniPath)
{
    // Only the exact text "1" turns the mirror on; an absent or different value leaves it off.
    return LireINI(iniPath, QStringLiteral("Options"), QStringLiteral("Configuration identique")) == QLatin1String("1");
}

// Runs to the end whatever is missing, so one absent tag does not keep the other settings from
// being stored. `s` is not const because the logo path is refreshed from the document on the way.
QStringList PDF_Enregistrer_Parametres(QDomDocument &doc, PdfExportSettings &s, const QString &iniPath)
{
    const QChar sepLignes = Win1252::sepCondition();
    const QChar sepListe = Win1252::sepList();
    Writer w(doc, iniPath);

    w.texte(QStringLiteral("PDFTitre_Texte"), CRLF_to_Separateur(Normalise_CRLF(s.txtTitre), sepLignes), QStringLiteral("Titre_Texte"));
    w.texte(QStringLiteral("PDFTitre_PageGarde"), CRLF_to_Separateur(Normalise_CRLF(s.txtTitrePageGarde), sepLignes),
            QStringLiteral("Titre_PageGarde"));
    w.texte(QStringLiteral("PDFWidthTitle"), n(s.echelleTitre()), QStringLiteral("WidthTitle"));
    w.texte(QStringLiteral("PDFType"), n(s.optFormat), QStringLiteral("Type"));
    w.texte(QStringLiteral("PDFPics_X"), n(s.vsbNbrPicPDF[0]), QStringLiteral("Pics_X"));
    w.texte(QStringLiteral("PDFPics_Y"), n(s.vsbNbrPicPDF[1]), QStringLiteral("Pics_Y"));
    w.texte(QStringLiteral("PDFPics_Align"), n(s.cboAlign[0]), QStringLiteral("Pics_Align"));
    w.texte(QStringLiteral("PDFTexte_Align"), n(s.cboAlign[1]), QStringLiteral("Texte_Align"));
    // Two-way choices are reduced to "0" or "1": any value other than 0 is stored as "1".
    w.texte(QStringLiteral("PDFOrientation"), s.optOrientation == 0 ? QStringLiteral("0") : QStringLiteral("1"),
            QStringLiteral("Orientation"));
    w.texte(QStringLiteral("PDFBadgeTauxPhoto"), n(s.tauxPhoto()), QStringLiteral("BadgeTauxPhoto"));
    w.texte(QStringLiteral("PDFBadgeEntete_AAfficher"), n(s.chkEntete), QStringLiteral("BadgeEntete_AAfficher"));
    w.texte(QStringLiteral("PDFBadgeEntete"), s.optEnteteBadge == 0 ? QStringLiteral("0") : QStringLiteral("1"),
            QStringLiteral("BadgeEntete"));
    w.texte(QStringLiteral("PDFViewLabel"), n(s.chkSousLabel), QStringLiteral("ViewLabel"));
    w.texte(QStringLiteral("PDFViewText"), n(s.chkTextIntro), QStringLiteral("ViewText"));

    for (int r = 1; r <= s.flgNameCol.size(); ++r) {
        const PdfFieldRow &row = s.flgNameCol.at(r - 1);
        // Rows 1 and 2 go to `PDFCOL` items 2 and 3, and row 3 goes to item 5: item 4 is passed
        // over. The mirror keys carry the same number.
        const int k = r <= 2 ? r + 1 : r + 2;
        const QDomElement col = item(doc, QStringLiteral("PDFCOL"), k);
        // A field without its `PDFCOL` element is mirrored but not reported as missing.
        if (col.isNull()) {
            w.miroir(QStringLiteral("TextIntro") + n(k), row.intro.trimmed());
            w.miroir(QStringLiteral("CheckedCOL") + n(k), row.shown.trimmed());
            continue;
        }
        w.enfant(col, QStringLiteral("PDFTextIntro"), row.intro.trimmed(), QStringLiteral("TextIntro") + n(k));
        w.enfant(col, QStringLiteral("PDFCheckedCOL"), row.shown.trimmed(), QStringLiteral("CheckedCOL") + n(k));
    }

    // Any value other than 0 and 2 is stored as 1, which the preview draws as centred.
    w.texte(QStringLiteral("PDFTitre_Position"), n(s.optPosTitre == 0 ? 0 : (s.optPosTitre == 2 ? 2 : 1)),
            QStringLiteral("Titre_Position"));
    // The position selects the element and also ends the key. The preview reads the six values as
    // left, right, top and bottom margins, then the vertical and horizontal gaps.
    for (int i = 0; i < 6; ++i)
        w.attribut(QStringLiteral("PDFMarge"), QStringLiteral("PDFMargeValue"), n(s.vsbMarge[size_t(i)]),
                   QStringLiteral("MargeValue") + n(i), i);
    w.attribut(QStringLiteral("PDFTri_ChangePage"), QStringLiteral("PDFTriValue_ChangePage"), n(s.chkTri[0]),
               QStringLiteral("TriValue_ChangePage"));
    // `chkTri[0]` is the page change stored above, so entries 1 to 3 go to elements 0 to 2.
    for (int i = 0; i < 3; ++i)
        w.attribut(QStringLiteral("PDFTri_SautLigne"), QStringLiteral("PDFTriValue_SautLigne"), n(s.chkTri[size_t(i + 1)]),
                   QStringLiteral("TriValue_SautLigne") + n(i), i);
    for (int l = 0; l < 4; ++l) {
        w.attribut(QStringLiteral("PDFTri"), QStringLiteral("PDFTriValue"), n(s.cboTri[size_t(l)]),
                   QStringLiteral("TriValue") + n(l), l);
        const QDomElement tri = item(doc, QStringLiteral("PDFTri"), l);
        w.enfant(tri, QStringLiteral("PDFTriOrdre"), s.optTri[size_t(l)] == 0 ? QStringLiteral("0") : QStringLiteral("1"),
                 QStringLiteral("TriOrdre") + n(l));
    }
    // The custom value order of each level with a data column, always stored in ascending order.
    // The name and first-name columns have no value grid and keep their stored order.
    for (int l = 0; l < 4; ++l) {
        const int p = s.cboTri[size_t(l)];
        if (p < 3)
            continue;
        QStringList values = s.flgTri[size_t(l)];
        // The values are reversed in a copy: a descending grid C, B, A is stored as A, B, C, and
        // the settings keep the order on screen.
        if (s.optTri[size_t(l)] != 0)
            std::reverse(values.begin(), values.end());
        // The element is chosen by column (position 3 is item 2) but the key by sort level. If two
        // levels name the same column, the later one overwrites the element, while each keeps its
        // own key in the mirror.
        w.attribut(QStringLiteral("HIERARCol"), QStringLiteral("HIERARValue"), values.join(sepListe),
                   QStringLiteral("HIERARValue") + n(l), p - 1);
    }

    // Here the value flows the other way: the document's logo path replaces the one in the
    // settings and is then mirrored. A path changed only in `s` is lost at this point.
    s.Chemin_Logo = item(doc, QStringLiteral("PDFLogo")).attribute(QStringLiteral("PDFLogo_Path"));
    w.miroir(QStringLiteral("Logo_Path"), s.Chemin_Logo);
    w.texte(QStringLiteral("PDFLogo_Adresse"), CRLF_to_Separateur(Normalise_CRLF(s.txtAdresse), sepLignes).trimmed(),
            QStringLiteral("Logo_Adresse"));
    w.texte(QStringLiteral("PDFLogo_Size"), n(s.echelleLogo()), QStringLiteral("Logo_Size"));

    // The order must match the indexes of `picColor`; the preview, for one, takes entry 3 for the
    // address. Each name is the mirror key, and with "PDF" in front it is the tag.
    static const char *colours[6] = {"ColorTitle", "ColorLabel", "ColorFrame", "ColorAdresse", "ColorTitleTri1", "ColorTitleTri2"};
    for (int i = 0; i < 6; ++i) {
        const QString key = QString::fromLatin1(colours[i]);
        w.texte(QStringLiteral("PDF") + key, QString::number(s.picColor[size_t(i)]), key);
    }
    w.attribut(QStringLiteral("PDFFont"), QStringLiteral("PDFFontName"), n(s.cboFontSel), QStringLiteral("FontName"));
    static const char *sizes[5] = {"FontSize_Title", "FontSize_Label", "FontSize_UnderTitle", "FontSize_Adresse",
                                   "FontSize_Commentaires"};
    // Names and indexes go together here as well: `tailleFont(0)` is stored under the first name.
    for (int i = 0; i < 5; ++i) {
        const QString key = QString::fromLatin1(sizes[i]);
        w.texte(QStringLiteral("PDF") + key, n(s.tailleFont(i)), key);
    }
    for (int i = 0; i <= 22; ++i)
        w.attribut(QStringLiteral("PDFOption"), QStringLiteral("PDFOptionValue"), s.optionItem(i),
                   QStringLiteral("OptionValue") + n(i), i);
    w.attribut(QStringLiteral("PDFOption_LinkWeb"), QStringLiteral("PDFOptionValue_LinkWeb"), n(s.cboLink),
               QStringLiteral("OptionValue_LinkWeb"));
    w.attribut(QStringLiteral("PDFOption_Open"), QStringLiteral("PDFOptionValue_Open"), n(s.chkShell),
               QStringLiteral("OptionValue_Open"));
    w.texte(QStringLiteral("PDFOption_OpenPage"), s.optShell == 0 ? QStringLiteral("0") : QStringLiteral("1"),
            QStringLiteral("Option_OpenPage"));
    w.attribut(QStringLiteral("PDFConditions"), QStringLiteral("LIST_CONDITIONS"), s.lstListeConditions.join(sepListe),
               QStringLiteral("LIST_CONDITIONS"));
    w.texte(QStringLiteral("PDFConditions_Equation"), s.txtEquaCond, QStringLiteral("Conditions_Equation"));
    w.texte(QStringLiteral("IMAGE_Width"), n(s.sldIMAGE_Width), QStringLiteral("IMAGE_Width"));
    w.texte(QStringLiteral("IMAGE_View"), n(s.chkIMAGES_View), QStringLiteral("IMAGE_View"));

    // Category images: mirrored only (their own handlers keep them in the document).
    const QDomNodeList cats = doc.elementsByTagName(QStringLiteral("IMAGECat"));
    for (int c = 0; c < cats.size(); ++c) {
        const QDomElement cat = cats.item(c).toElement();
        w.miroir(QStringLiteral("IMAGE_NameCol") + n(c), cat.attribute(QStringLiteral("IMAGE_NameCol")));
        w.miroir(QStringLiteral("IMAGE_List") + n(c), cat.firstChildElement(QStringLiteral("IMAGE_List")).text());
    }
    // Stores the index of the last category rather than their number: three categories give 2,
    // none gives -1.
    w.miroir(QStringLiteral("IMAGE_NbrCat"), n(int(cats.size()) - 1));

    w.texte(QStringLiteral("PDFCOMMENTAIRES_Position"), n(qBound(0, s.optComPos, 2)), QStringLiteral("COMMENTAIRES_Position"));
    w.texte(QStringLiteral("PDFCOMMENTAIRES_Texte"), CRLF_to_Separateur(Normalise_CRLF(s.txtCommentaires), sepLignes),
            QStringLiteral("COMMENTAIRES_Texte"));
    // Outside 0 to 8 nothing is written, so the document and the mirror keep their previous
    // alignment.
    if (s.picAlign >= 0 && s.picAlign <= 8)
        w.texte(QStringLiteral("PDFCOMMENTAIRES_Alignment"), n(s.picAlign), QStringLiteral("COMMENTAIRES_Alignment"));

    w.texte(QStringLiteral("EMAIL_send"), n(s.chkSendEmail), QStringLiteral("EMAIL_send"));
    w.texte(QStringLiteral("EMAIL_colonne"), n(s.cboCol_EMail), QStringLiteral("EMAIL_colonne"));
    w.texte(QStringLiteral("EMAIL_title"), s.txtTitreMsgEmail, QStringLiteral("EMAIL_title"));
    // Line ends are brought to CR LF first so that this single replacement catches them all and
    // the body is stored on one line.
    QString body = Normalise_CRLF(s.txtCorpsMsgEmail);
    body.replace(QLatin1String("\r\n"), QString(sepLignes));
    w.texte(QStringLiteral("EMAIL_body"), body, QStringLiteral("EMAIL_body"));
    w.texte(QStringLiteral("EMAIL_date"), n(s.chkEmail_WithDate), QStringLiteral("EMAIL_date"));
    // Tags appear in the order of the failed writes, and one tag can appear several times, once
    // for each position or row that was missing.
    return w.missing();
}

} // namespace ombrix::pdfdialog
