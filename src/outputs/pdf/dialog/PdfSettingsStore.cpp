/*
 * Copies the dialog's settings snapshot into the board document, value by value, through one
 * writer that also feeds the template section when mirroring is on. Multi-line texts are flattened
 * to one line first, and several choices are reduced to the numbers the document keeps. The logo
 * path and the category images run the other way: they are read from the document, then mirrored.
 * The writer gathers the names of settings it could not place, and that list is the result.
 */
#include "outputs/pdf/dialog/PdfSettingsStore.h"

#include "outputs/tabs/StoredElements.h"
#include "outputs/pdf/dialog/PdfText.h"
#include "platform/xml/Win1252.h"

namespace ombrix::pdfdialog {

namespace {

using outputtabs::stored::flag;
using outputtabs::stored::item;

QString n(int v) { return QString::number(v); }

} // namespace

bool pdfDefaultsMirrored(const QString &iniPath)
{
    return outputtabs::stored::mirrorWanted(iniPath);
}

QStringList storePdfSettings(QDomDocument &doc, PdfExportSettings &s, const QString &iniPath)
{
    const QChar sepLignes = Win1252::sepCondition();
    const QChar sepListe = Win1252::sepList();
    // An empty path turns mirroring off, so the calls below stay the same either way.
    // Missing::Note makes absent elements show up in missing() at the end.
    outputtabs::stored::Writer w(doc, pdfDefaultsMirrored(iniPath) ? iniPath : QString(),
                                 outputtabs::stored::Writer::Missing::Note);

    // toCrLf must come first, because CRLF_to_Separateur cuts only at CR LF and an edited text may
    // hold bare line feeds. With "|" standing for the separator, "A\nB\n" is stored as "A|B".
    w.text(QStringLiteral("PDFTitre_Texte"), CRLF_to_Separateur(toCrLf(s.txtTitre), sepLignes), QStringLiteral("Titre_Texte"));
    w.text(QStringLiteral("PDFTitre_PageGarde"), CRLF_to_Separateur(toCrLf(s.txtTitrePageGarde), sepLignes),
            QStringLiteral("Titre_PageGarde"));
    w.text(QStringLiteral("PDFWidthTitle"), n(s.titleScale()), QStringLiteral("WidthTitle"));
    w.text(QStringLiteral("PDFType"), n(s.optFormat), QStringLiteral("Type"));
    w.text(QStringLiteral("PDFPics_X"), n(s.vsbNbrPicPDF[0]), QStringLiteral("Pics_X"));
    w.text(QStringLiteral("PDFPics_Y"), n(s.vsbNbrPicPDF[1]), QStringLiteral("Pics_Y"));
    w.text(QStringLiteral("PDFPics_Align"), n(s.cboAlign[0]), QStringLiteral("Pics_Align"));
    w.text(QStringLiteral("PDFTexte_Align"), n(s.cboAlign[1]), QStringLiteral("Texte_Align"));
    // Anything other than 0 is stored as 1, so no third value can reach the document.
    w.text(QStringLiteral("PDFOrientation"), s.optOrientation == 0 ? QStringLiteral("0") : QStringLiteral("1"),
            QStringLiteral("Orientation"));
    w.text(QStringLiteral("PDFBadgeTauxPhoto"), n(s.tauxPhoto()), QStringLiteral("BadgeTauxPhoto"));
    w.text(QStringLiteral("PDFBadgeEntete_AAfficher"), n(s.chkEntete), QStringLiteral("BadgeEntete_AAfficher"));
    w.text(QStringLiteral("PDFBadgeEntete"), s.optEnteteBadge == 0 ? QStringLiteral("0") : QStringLiteral("1"),
            QStringLiteral("BadgeEntete"));
    w.text(QStringLiteral("PDFViewLabel"), n(s.chkSousLabel), QStringLiteral("ViewLabel"));
    w.text(QStringLiteral("PDFViewText"), n(s.chkTextIntro), QStringLiteral("ViewText"));

    for (int r = 1; r <= s.flgNameCol.size(); ++r) {
        const PdfFieldRow &row = s.flgNameCol.at(r - 1);
        // Row and PDFCOL numbers differ: rows 1 and 2 go to 2 and 3, rows 3 and 4 to 5 and 6, so
        // numbers 1 and 4 are skipped. The template keys use the same k: row 3 gives TextIntro5.
        const int k = r <= 2 ? r + 1 : r + 2;
        const QDomElement col = item(doc, QStringLiteral("PDFCOL"), k);
        if (col.isNull()) {
            // Without the column element the row can still go to the template.
            w.mirror(QStringLiteral("TextIntro") + n(k), row.intro.trimmed());
            w.mirror(QStringLiteral("CheckedCOL") + n(k), row.shown.trimmed());
            continue;
        }
        w.child(col, QStringLiteral("PDFTextIntro"), row.intro.trimmed(), QStringLiteral("TextIntro") + n(k));
        w.child(col, QStringLiteral("PDFCheckedCOL"), row.shown.trimmed(), QStringLiteral("CheckedCOL") + n(k));
    }

    // A title position other than 0 or 2 counts as 1. Both calls below work from this one set of
    // sort choices.
    const outputtabs::stored::TitleMarginsAndSort sort{s.optPosTitre == 0 ? 0 : (s.optPosTitre == 2 ? 2 : 1),
                                                      s.vsbMarge, s.chkTri, s.cboTri, s.optTri};
    outputtabs::stored::writeTitleMarginsAndSort(w, QStringLiteral("PDF"), sort);
    outputtabs::stored::writeValueOrders(w, sort, s.flgTri, outputtabs::stored::ValueOrderKey::Level);

    // The document wins over the snapshot here, which is why s is not const. Without a PDFLogo
    // element the attribute reads as empty, and so does the path.
    s.Chemin_Logo = item(doc, QStringLiteral("PDFLogo")).attribute(QStringLiteral("PDFLogo_Path"));
    w.mirror(QStringLiteral("Logo_Path"), s.Chemin_Logo);
    w.text(QStringLiteral("PDFLogo_Adresse"), CRLF_to_Separateur(toCrLf(s.txtAdresse), sepLignes).trimmed(),
            QStringLiteral("Logo_Adresse"));
    w.text(QStringLiteral("PDFLogo_Size"), n(s.logoScale()), QStringLiteral("Logo_Size"));

    // The order must follow picColor. One name serves both places: i = 0 writes element
    // PDFColorTitle and template key ColorTitle.
    static const char *colours[6] = {"ColorTitle", "ColorLabel", "ColorFrame", "ColorAdresse", "ColorTitleTri1", "ColorTitleTri2"};
    for (int i = 0; i < 6; ++i) {
        const QString key = QString::fromLatin1(colours[i]);
        w.text(QStringLiteral("PDF") + key, QString::number(s.picColor[size_t(i)]), key);
    }
    w.attr(QStringLiteral("PDFFont"), QStringLiteral("PDFFontName"), n(s.cboFontSel), QStringLiteral("FontName"));
    static const char *sizes[5] = {"FontSize_Title", "FontSize_Label", "FontSize_UnderTitle", "FontSize_Adresse",
                                   "FontSize_Commentaires"};
    for (int i = 0; i < 5; ++i) {
        const QString key = QString::fromLatin1(sizes[i]);
        w.text(QStringLiteral("PDF") + key, n(s.fontPoints(i)), key);
    }
    for (int i = 0; i <= 22; ++i)
        w.attr(QStringLiteral("PDFOption"), QStringLiteral("PDFOptionValue"), s.optionItem(i),
                   QStringLiteral("OptionValue") + n(i), i);
    w.attr(QStringLiteral("PDFOption_LinkWeb"), QStringLiteral("PDFOptionValue_LinkWeb"), n(s.cboLink),
               QStringLiteral("OptionValue_LinkWeb"));
    w.attr(QStringLiteral("PDFOption_Open"), QStringLiteral("PDFOptionValue_Open"), n(s.chkShell),
               QStringLiteral("OptionValue_Open"));
    w.text(QStringLiteral("PDFOption_OpenPage"), s.optShell == 0 ? QStringLiteral("0") : QStringLiteral("1"),
            QStringLiteral("Option_OpenPage"));
    w.attr(QStringLiteral("PDFConditions"), QStringLiteral("LIST_CONDITIONS"), s.lstListeConditions.join(sepListe),
               QStringLiteral("LIST_CONDITIONS"));
    w.text(QStringLiteral("PDFConditions_Equation"), s.txtEquaCond, QStringLiteral("Conditions_Equation"));
    w.text(QStringLiteral("IMAGE_Width"), n(s.sldIMAGE_Width), QStringLiteral("IMAGE_Width"));
    w.text(QStringLiteral("IMAGE_View"), n(s.chkIMAGES_View), QStringLiteral("IMAGE_View"));

    // Category images: mirrored only (their own handlers keep them in the document).
    const QDomNodeList cats = doc.elementsByTagName(QStringLiteral("IMAGECat"));
    for (int c = 0; c < cats.size(); ++c) {
        const QDomElement cat = cats.item(c).toElement();
        w.mirror(QStringLiteral("IMAGE_NameCol") + n(c), cat.attribute(QStringLiteral("IMAGE_NameCol")));
        w.mirror(QStringLiteral("IMAGE_List") + n(c), cat.firstChildElement(QStringLiteral("IMAGE_List")).text());
    }
    // Holds the highest category index, not the count: three categories give 2, none gives -1.
    w.mirror(QStringLiteral("IMAGE_NbrCat"), n(int(cats.size()) - 1));

    w.text(QStringLiteral("PDFCOMMENTAIRES_Position"), n(qBound(0, s.optComPos, 2)), QStringLiteral("COMMENTAIRES_Position"));
    w.text(QStringLiteral("PDFCOMMENTAIRES_Texte"), CRLF_to_Separateur(toCrLf(s.txtCommentaires), sepLignes),
            QStringLiteral("COMMENTAIRES_Texte"));
    // Outside 0 to 8 nothing is written, so the stored alignment stays as it was.
    if (s.picAlign >= 0 && s.picAlign <= 8)
        w.text(QStringLiteral("PDFCOMMENTAIRES_Alignment"), n(s.picAlign), QStringLiteral("COMMENTAIRES_Alignment"));

    w.text(QStringLiteral("EMAIL_send"), n(s.chkSendEmail), QStringLiteral("EMAIL_send"));
    w.text(QStringLiteral("EMAIL_colonne"), n(s.cboCol_EMail), QStringLiteral("EMAIL_colonne"));
    w.text(QStringLiteral("EMAIL_title"), s.txtTitreMsgEmail, QStringLiteral("EMAIL_title"));
    QString body = toCrLf(s.txtCorpsMsgEmail);
    // Replaced directly because CRLF_to_Separateur would drop a final line break: "A\r\nB\r\n" is
    // kept here as "A|B|".
    body.replace(QLatin1String("\r\n"), QString(sepLignes));
    w.text(QStringLiteral("EMAIL_body"), body, QStringLiteral("EMAIL_body"));
    w.text(QStringLiteral("EMAIL_date"), n(s.chkEmail_WithDate), QStringLiteral("EMAIL_date"));
    return w.missing();
}

} // namespace ombrix::pdfdialog
