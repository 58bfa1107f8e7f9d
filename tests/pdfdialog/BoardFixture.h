/*
 * Builds the board XML as text, parses it into a DOM document and saves it through Board, so that
 * a test starts from known values on disk. A test that wants other values changes doc and calls
 * writeFile again before it opens a dialog, since a change to the DOM stays in memory until then.
 * The free functions find an element by tag name and by its place in document order, counted from
 * 0. A lookup that matches nothing gives a null element: reads then return an empty string and
 * edits change nothing.
 */
#pragma once
// A small board document holding the PDF settings of a new board, three persons' worth of columns,
// and helpers to save it to a temporary folder and read it back.
#include "../support/BoardFile.h"
#include "outputs/pdf/dialog/PdfExportSettings.h"

#include <QDomDocument>
#include <QString>

namespace fixture {

inline QString boardXml()
{
    // Makes 23 entries that are told apart by their place alone, 0 to 22. Places 0 to 14 hold 1,
    // places 15 and 22 hold 0, and 16 to 21 are empty. Adding one in the middle would shift the
    // numbers the tests read, such as 15 and 16 for the page choice.
    const QString optionItems = [] {
        QString s;
        for (int i = 0; i <= 22; ++i)
            s += QStringLiteral("<PDFOption PDFOptionValue=\"%1\"/>")
                     .arg(i <= 14 ? QStringLiteral("1") : (i == 15 || i == 22 ? QStringLiteral("0") : QString()));
        return s;
    }();
    // The names and their order must match the COLONNES block below. Two of the checks on sorting
    // rest on it: Classe is third, so it is choice 3 in a sort list.
    const QString pdfCols = [] {
        const char *names[6] = {"Nom", "Prénom", "Classe", "Ville", "Photo", "Email"};
        QString s;
        // The names are plain char arrays holding an accent, so they go through fromUtf8 before
        // they are inserted.
        for (const char *n : names)
            s += QStringLiteral("<PDFCOL PDFNameCOL=\"%1\"><PDFCheckedCOL>þ</PDFCheckedCOL><PDFTextIntro/></PDFCOL>")
                     .arg(QString::fromUtf8(n));
        return s;
    }();
    // Separates the values inside one field: SaisieCOL of Classe becomes Sixième, this character,
    // then Cinquième.
    const QChar s159(0x0178);
    // The three texts are inserted in one pass, so a percent sign inside an inserted text would
    // not be taken for a marker. A marker may have two digits: %3 must not be followed by a digit.
    return QStringLiteral(
               "<?xml version=\"1.0\"?><DONNEES><PARAMETRES>"
               "<PDF><PDFDisposition><PDFTitre_Texte/><PDFTitre_PageGarde>VISAGERIE</PDFTitre_PageGarde>"
               "<PDFTitre_Position>1</PDFTitre_Position><PDFType>0</PDFType><PDFPics_X>3</PDFPics_X>"
               "<PDFPics_Y>4</PDFPics_Y><PDFPics_Align>1</PDFPics_Align><PDFTexte_Align>0</PDFTexte_Align>"
               "<PDFOrientation>0</PDFOrientation><PDFBadgeTauxPhoto>70</PDFBadgeTauxPhoto>"
               "<PDFBadgeEntete_AAfficher>0</PDFBadgeEntete_AAfficher><PDFBadgeEntete>0</PDFBadgeEntete>"
               "<PDFPicTitle/><PDFWidthTitle>0</PDFWidthTitle></PDFDisposition>"
               "<PDFFiltre><PDFViewLabel>1</PDFViewLabel><PDFViewText>1</PDFViewText>%1</PDFFiltre>"
               "<PDFConditions LIST_CONDITIONS=\"\"><PDFConditions_Equation/></PDFConditions>"
               "<PDFMarges><PDFMarge PDFMargeValue=\"20\"/><PDFMarge PDFMargeValue=\"20\"/><PDFMarge PDFMargeValue=\"20\"/>"
               "<PDFMarge PDFMargeValue=\"20\"/><PDFMarge PDFMargeValue=\"5\"/><PDFMarge PDFMargeValue=\"5\"/></PDFMarges>"
               "<PDFTris><PDFTri PDFTriValue=\"0\"><PDFTriOrdre/></PDFTri><PDFTri PDFTriValue=\"0\"><PDFTriOrdre/></PDFTri>"
               "<PDFTri PDFTriValue=\"0\"><PDFTriOrdre/></PDFTri><PDFTri PDFTriValue=\"0\"><PDFTriOrdre/></PDFTri>"
               "<PDFTri_ChangePage PDFTriValue_ChangePage=\"1\"/><PDFTri_SautLigne PDFTriValue_SautLigne=\"1\"/>"
               "<PDFTri_SautLigne PDFTriValue_SautLigne=\"1\"/><PDFTri_SautLigne PDFTriValue_SautLigne=\"1\"/></PDFTris>"
               "<PDFOptions><PDFLogo PDFLogo_Path=\"\"><PDFLogo_Adresse/><PDFLogo_Size>0</PDFLogo_Size></PDFLogo>"
               "<PDFFont PDFFontName=\"0\"><PDFFontSize_Title>12</PDFFontSize_Title><PDFFontSize_Label>8</PDFFontSize_Label>"
               "<PDFFontSize_UnderTitle>10</PDFFontSize_UnderTitle><PDFFontSize_Adresse>6</PDFFontSize_Adresse>"
               "<PDFFontSize_Commentaires>24</PDFFontSize_Commentaires></PDFFont>"
               "<PDFColors><PDFColorTitle>&amp;HFF</PDFColorTitle><PDFColorLabel>&amp;H0</PDFColorLabel>"
               "<PDFColorFrame>&amp;HC0C0C0</PDFColorFrame><PDFColorAdresse>&amp;H0</PDFColorAdresse>"
               "<PDFColorTitleTri1>&amp;HC000&amp;</PDFColorTitleTri1><PDFColorTitleTri2>&amp;HFF0000</PDFColorTitleTri2></PDFColors>"
               "%2<PDFOption_LinkWeb PDFOptionValue_LinkWeb=\"0\"/>"
               "<PDFOption_Open PDFOptionValue_Open=\"1\"><PDFOption_OpenPage>0</PDFOption_OpenPage></PDFOption_Open></PDFOptions>"
               "<PDFCOMMENTAIRES><PDFCOMMENTAIRES_Position>0</PDFCOMMENTAIRES_Position><PDFCOMMENTAIRES_Texte/>"
               "<PDFCOMMENTAIRES_Alignment>4</PDFCOMMENTAIRES_Alignment></PDFCOMMENTAIRES></PDF>"
               "<IMAGES><IMAGE_Width>0</IMAGE_Width><IMAGE_View>1</IMAGE_View></IMAGES>"
               "<EMAIL><EMAIL_send>0</EMAIL_send><EMAIL_colonne>0</EMAIL_colonne><EMAIL_title>Visagerie</EMAIL_title>"
               "<EMAIL_exp/><EMAIL_username/><EMAIL_smtp/><EMAIL_password/><EMAIL_body/><EMAIL_date>1</EMAIL_date></EMAIL>"
               "</PARAMETRES>"
               "<COLONNES><COL NameCOL=\"Nom\"><SaisieCOL/></COL><COL NameCOL=\"Prénom\"><SaisieCOL/></COL>"
               "<COL NameCOL=\"Classe\"><SaisieCOL>Sixième%3Cinquième</SaisieCOL></COL><COL NameCOL=\"Ville\"><SaisieCOL/></COL>"
               "<COL NameCOL=\"Photo\"><SaisieCOL/></COL><COL NameCOL=\"Email\"><SaisieCOL/></COL></COLONNES>"
               "<HIERARCHIE><HIERARCol HIERARValue=\"\"/><HIERARCol HIERARValue=\"\"/><HIERARCol HIERARValue=\"\"/>"
               "<HIERARCol HIERARValue=\"\"/><HIERARCol HIERARValue=\"\"/><HIERARCol HIERARValue=\"\"/></HIERARCHIE>"
               "</DONNEES>")
        .arg(pdfCols, optionItems, QString(s159));
}

inline QDomDocument parse(const QString &xml)
{
    // The outcome of setContent is not handed back, so xml has to be well formed.
    QDomDocument doc;
    doc.setContent(xml);
    return doc;
}

// A board file in a temporary folder, with its settings file and data folder (the folder itself).
struct Board : ombrix::testsupport::BoardFile {
    explicit Board(const QString &xml = boardXml(), const QString &name = QStringLiteral("Classe 6A.obz"))
        : BoardFile(name)
    {
        doc = parse(xml);
        writeFile();
        // Set after the first write, so a test starts counting from zero whatever the setup did.
        saves = 0;
    }
    ombrix::pdfdialog::PdfBoardContext context()
    {
        // The folder is passed with its closing slash, the form in which the settings file is
        // later expected to hold it.
        return contextWith<ombrix::pdfdialog::PdfBoardContext>(dir.path() + QLatin1Char('/'));
    }
};

// Removes the first element named `tag` (at `position`).
inline void removeElement(QDomDocument &doc, const QString &tag, int position = 0)
{
    QDomElement e = doc.elementsByTagName(tag).item(position).toElement();
    // The element goes with all it contains, and later elements of the same name move down one
    // position.
    e.parentNode().removeChild(e);
}

inline void setText(QDomDocument &doc, const QString &tag, const QString &text, int position = 0)
{
    QDomElement e = doc.elementsByTagName(tag).item(position).toElement();
    // All children go, nested elements as well as text, so this suits elements that hold nothing
    // but text.
    while (!e.firstChild().isNull())
        e.removeChild(e.firstChild());
    // An empty text leaves the element in place with no child, like the empty elements of
    // boardXml.
    if (!text.isEmpty())
        e.appendChild(doc.createTextNode(text));
}

inline QString text(const QDomDocument &doc, const QString &tag, int position = 0)
{
    // Text of nested elements is joined in. A missing element and an empty one both give an empty
    // string.
    return doc.elementsByTagName(tag).item(position).toElement().text();
}

inline QString attr(const QDomDocument &doc, const QString &tag, const QString &a, int position = 0)
{
    return doc.elementsByTagName(tag).item(position).toElement().attribute(a);
}

} // namespace fixture
