/*
 * Writes a settings snapshot into the board document, one element or attribute at a time, through
 * a single Writer that also receives the template key of each value. It is the counterpart of
 * loadPrintSettings: element names, record indexes and text forms must match what the load
 * expects. Multi-line texts go through storedText, and list positions that stand for a scale are
 * written as the scale. Nothing is rolled back when the Writer throws, so a caller must not assume
 * the document is unchanged after a failure.
 */
#include "outputs/print/dialog/PrintSettingsStore.h"

#include "core/routines/StringRoutines.h"
#include "outputs/tabs/StoredElements.h"
#include "platform/xml/Win1252.h"

namespace ombrix::printdialog {

namespace {

QString n(int i) { return QString::number(i); }

using outputtabs::stored::flag;

// Strips plain spaces only. QString::trimmed would also take line breaks and chr(160), the line
// separator of stored texts, and so lose blank lines at the ends. A text made of spaces alone
// gives an empty one.
QString trimSpaces(const QString &t)
{
    qsizetype b = 0, e = t.size();
    while (b < e && t.at(b) == u' ')
        ++b;
    while (e > b && t.at(e - 1) == u' ')
        --e;
    return t.mid(b, e - b);
}

} // namespace

bool printDefaultsMirrored(const QString &iniPath)
{
    return outputtabs::stored::mirrorWanted(iniPath);
}

QString storedText(const QString &text)
{
    QString t = text;
    // This must come before the lines are joined; afterwards it would turn the separators
    // themselves into spaces. A text "A", chr(160), "B", CR LF, "C" is stored as "A B", chr(160),
    // "C".
    t.replace(Win1252::chr(160), QLatin1Char(' '));
    return CRLF_to_Separateur(t, QString(Win1252::chr(160)));
}

void storePrintSettings(QDomDocument &doc, const PrintSettings &s, const QString &iniPath)
{
    outputtabs::stored::Writer w(doc, iniPath, outputtabs::stored::Writer::Missing::Stop);
    w.text(QStringLiteral("PRINTTitre_Texte"), trimSpaces(storedText(s.txtTitre)), QStringLiteral("Titre_Texte"));
    w.text(QStringLiteral("PRINTTitre_PageGarde"), trimSpaces(storedText(s.txtTitrePageGarde)),
           QStringLiteral("Titre_PageGarde"));
    // The load computes the list position from this number, so the scale is written and not
    // cboPicTitre.
    w.text(QStringLiteral("PRINTWidthTitle"), n(s.titleScale()), QStringLiteral("WidthTitle"));
    // The load uses -1 for no format selected; it is stored as 0, so the next load selects format
    // 0.
    w.text(QStringLiteral("PRINTType"), n(qMax(0, s.optFormat)), QStringLiteral("Type"));
    w.text(QStringLiteral("PRINTPics_X"), n(s.vsbNbrEtq[0]), QStringLiteral("Pics_X"));
    w.text(QStringLiteral("PRINTPics_Y"), n(s.vsbNbrEtq[1]), QStringLiteral("Pics_Y"));
    w.text(QStringLiteral("PRINTPics_Align"), n(s.cboAlign[0]), QStringLiteral("Pics_Align"));
    w.text(QStringLiteral("PRINTTexte_Align"), n(s.cboAlign[1]), QStringLiteral("Texte_Align"));
    w.text(QStringLiteral("PRINTOrientation"), s.portrait() ? QStringLiteral("0") : QStringLiteral("1"),
           QStringLiteral("Orientation"));
    w.text(QStringLiteral("PRINTBadgeTauxPhoto"), n(s.tauxPhoto()), QStringLiteral("BadgeTauxPhoto"));
    // chkOption 8 has its own element and is therefore absent from the option records below.
    w.text(QStringLiteral("PRINTBadgeEntete_AAfficher"), flag(s.chkOption[8]), QStringLiteral("BadgeEntete_AAfficher"));
    w.text(QStringLiteral("PRINTBadgeEntete"), s.optEnteteBadge == 0 ? QStringLiteral("0") : QStringLiteral("1"),
           QStringLiteral("BadgeEntete"));
    w.text(QStringLiteral("PRINTViewLabel"), flag(s.chkSousLabel), QStringLiteral("ViewLabel"));
    w.text(QStringLiteral("PRINTViewText"), flag(s.chkTextIntro), QStringLiteral("ViewText"));

    for (const PrintFieldRow &row : s.flgNameCol) {
        // Addressed by printCol and not by the row's place in the list, because column 4 has no
        // row. The same index ends the template key, as in TextIntro5.
        const QDomElement col = w.element(QStringLiteral("PRINTCOL"), row.printCol);
        w.child(col, QStringLiteral("PRINTTextIntro"), trimSpaces(row.intro), QStringLiteral("TextIntro") + n(row.printCol));
        w.child(col, QStringLiteral("PRINTCheckedCOL"), trimSpaces(row.shown), QStringLiteral("CheckedCOL") + n(row.printCol));
    }

    // The members are filled by position, so their order here must follow the struct. The title
    // position is held to 0 to 2, the range the load accepts.
    const outputtabs::stored::TitleMarginsAndSort sort{qBound(0, s.optPosTitre, 2), s.vsbMarge, s.chkTri, s.cboTri,
                                                      s.optTri};
    outputtabs::stored::writeTitleMarginsAndSort(w, QStringLiteral("PRINT"), sort);
    outputtabs::stored::writeValueOrders(w, sort, s.flgTri, outputtabs::stored::ValueOrderKey::Column);

    // The path is only copied from the document to the template. Chemin_Logo is not used because
    // the load empties it when the picture cannot be shown, and writing it would erase the stored
    // path.
    w.mirror(QStringLiteral("Logo_Path"), w.element(QStringLiteral("PRINTLogo")).attribute(QStringLiteral("PRINTLogo_Path")));
    const QDomElement logo = w.element(QStringLiteral("PRINTLogo"));
    // Trimming comes before the conversion here, the reverse of the titles: a no-break space typed
    // at either end is kept and stored as a plain space.
    w.child(logo, QStringLiteral("PRINTLogo_Adresse"), storedText(trimSpaces(s.txtAdresse)), QStringLiteral("Logo_Adresse"));
    w.child(logo, QStringLiteral("PRINTLogo_Size"), n(s.logoScale()), QStringLiteral("Logo_Size"));
    for (int i = 0; i < 6; ++i) {
        const PrintFontChoice &f = s.fonts[size_t(i)];
        // The font name is an attribute of PRINTFont, while size, styles and colour are child
        // elements.
        w.attr(QStringLiteral("PRINTFont"), QStringLiteral("PRINTFontName"), f.name, QStringLiteral("FontName") + n(i), i);
        const QDomElement font = w.element(QStringLiteral("PRINTFont"), i);
        w.child(font, QStringLiteral("PRINTFontSize"), f.size.trimmed(), QStringLiteral("FontSize") + n(i));
        w.child(font, QStringLiteral("PRINTFontBold"), flag(f.bold), QStringLiteral("FontBold") + n(i));
        w.child(font, QStringLiteral("PRINTFontItalic"), flag(f.italic), QStringLiteral("FontItalic") + n(i));
        w.child(font, QStringLiteral("PRINTFontColor"), n(int(f.color)), QStringLiteral("FontColor") + n(i));
    }
    // The load takes "1" as grey and anything else as colour, so "2" reads back as colour.
    w.attr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"),
           s.niveauxDeGris() ? QStringLiteral("1") : QStringLiteral("2"), QStringLiteral("OptionValue20"), 20);
    w.attr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), s.txtCopies.trimmed(),
           QStringLiteral("OptionValue21"), 21);

    // Every option record but 7, and 20 and 21 (the colour and copies, written above).
    for (int i = 0; i <= 23; ++i) {
        // Mirrors the chain in Loader::fontsAndOptions, including 22 and 23 for chkOption 7 and 9.
        // The final continue leaves record 7 untouched and keeps 20 and 21 from being overwritten.
        QString v;
        if (i <= 6)
            v = flag(s.chkOption[size_t(i)]);
        else if (i == 8 || i == 9)
            v = flag(s.chkTitre[size_t(i - 8)]);
        else if (i == 10 || i == 11)
            v = flag(s.chkLogo[size_t(i - 10)]);
        else if (i >= 12 && i <= 14)
            v = flag(s.chkCartouche[size_t(i - 12)]);
        else if (i == 15)
            v = s.optPages == 0 ? QStringLiteral("0") : QStringLiteral("1");
        else if (i == 16)
            v = trimSpaces(s.txtPages);
        else if (i >= 17 && i <= 19)
            v = trimSpaces(s.txtCartouche[size_t(i - 17)]);
        else if (i == 22)
            v = flag(s.chkOption[7]);
        else if (i == 23)
            v = flag(s.chkOption[9]);
        else
            continue;
        w.attr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), v, QStringLiteral("OptionValue") + n(i), i);
    }

    w.attr(QStringLiteral("PRINTConditions"), QStringLiteral("LIST_CONDITIONS"), s.lstListeConditions.join(Win1252::sepList()),
           QStringLiteral("LIST_CONDITIONS"));
    w.text(QStringLiteral("PRINTConditions_Equation"), s.txtEquaCond, QStringLiteral("Conditions_Equation"));
    w.text(QStringLiteral("IMAGE_Width"), n(s.sldIMAGE_Width), QStringLiteral("IMAGE_Width"));
    w.text(QStringLiteral("IMAGE_View"), flag(s.chkIMAGES_View), QStringLiteral("IMAGE_View"));
    // The categories are not part of the snapshot. They are read from the document and copied to
    // the template only, so there is nothing to do without a settings file.
    if (!iniPath.isEmpty()) {
        const QDomNodeList cats = doc.elementsByTagName(QStringLiteral("IMAGECat"));
        for (int k = 0; k < cats.count(); ++k) {
            const QDomElement cat = cats.item(k).toElement();
            w.mirror(QStringLiteral("IMAGE_NameCol") + n(k), cat.attribute(QStringLiteral("IMAGE_NameCol")));
            w.mirror(QStringLiteral("IMAGE_List") + n(k), cat.firstChildElement(QStringLiteral("IMAGE_List")).text());
        }
        // Holds the index of the last category, matching the numbered keys above: three categories
        // give 2 and none gives -1.
        w.mirror(QStringLiteral("IMAGE_NbrCat"), n(cats.count() - 1));
    }
    w.text(QStringLiteral("PRINTCommentaires_Position"), n(qBound(0, s.optComPos, 2)), QStringLiteral("Commentaires_Position"));
    w.text(QStringLiteral("PRINTCommentaires_Texte"), storedText(s.txtCommentaires), QStringLiteral("Commentaires_Texte"));
    // With no zone marked (-1), the element keeps the alignment it had.
    if (s.picAlign >= 0 && s.picAlign <= 8)
        w.text(QStringLiteral("PRINTCommentaires_Alignment"), n(s.picAlign), QStringLiteral("Commentaires_Alignment"));
    w.text(QStringLiteral("PRINTCommentaires_SizeFont"), n(s.sldSizeFont_Comment), QStringLiteral("Commentaires_SizeFont"));
}

} // namespace ombrix::printdialog
