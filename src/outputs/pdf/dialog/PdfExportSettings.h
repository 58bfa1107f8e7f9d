#pragma once
// The settings of a PDF board, as the PDF dialog shows them and the export reads them.
//
// One value per control of the dialog, named after the control and holding what the control holds:
// a list position, a scroll-bar or slider value, a check state (0 clear, 1 ticked, 2 greyed), an
// option index or a text (multi-line texts with CR LF between their lines). The dialog fills it from
// the board document when it opens, the user's changes go into it, and the Create command hands a
// copy to the export: the layouts never read the dialog's widgets.
#include "outputs/tabs/OpenBoardContext.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::pdfdialog {

// The open board and the files around it, as the dialog needs them.
using PdfBoardContext = OpenBoardContext;

// One row of the shown-fields grid `flgNameCol`.
struct PdfFieldRow {
    int pdfCol = 0;     // the `PDFCOL` item this row stands for
    QString label;      // `PDFNameCOL`
    QString intro;      // `PDFTextIntro`
    QString shown;      // `PDFCheckedCOL`: "þ" shown, "q" hidden
};

// Fixed lists of the dialog.
QStringList photoWidthList();   // "10" .. "90" by 5
QStringList fontSizeList();  // "2" .. "26" by 2
QStringList scaleList();   // "90" .. "-90" by -5 (logo and title picture scale)
QStringList paperFormatList();
QStringList formatList();   // the captions of `optFormat(0..7)`
QStringList fontList();
QStringList evenPagesList();
QStringList photoAlignList();
QStringList textAlignList();

struct PdfExportSettings {
    // The board's columns: `NameCOL` of every `COL`, in order (0 name, 1 first name, 4 photo path).
    QStringList columnNames;
    int freeColumnCount() const { return qMax(0, int(columnNames.size()) - 3); }
    // The free columns other than the photo path (items 2..n+2 skipping 4), as the field, link,
    // category and e-mail lists show them.
    QStringList freeColumnNames() const;

    // File area.
    QString txtNamePDF;
    QString dibPDF;              // target folder
    int chkShell = 1;
    int optShell = 0;

    // "1 - Format"
    int optFormat = 0;           // layout format index 0..7 (`PDF_Format_Choisi`)
    int cboFormat = 4;           // paper format (not stored; A4 at every opening)
    int optOrientation = 0;      // 0 portrait, 1 landscape
    int cboLargPic = 12;         // position in photoWidthList()
    int chkEntete = 1;
    int optEnteteBadge = 0;

    // "2 - Cases et Marges"
    std::array<int, 2> vsbNbrPicPDF{3, 4};   // cells across, down (1..12)
    std::array<int, 2> cboAlign{1, 0};       // photo vertical alignment, text horizontal alignment
    std::array<int, 6> vsbMarge{20, 20, 20, 20, 5, 5}; // left, right, top, bottom, vertical, horizontal

    // "3 - Filtres"
    QVector<PdfFieldRow> flgNameCol;
    int chkSousLabel = 1;
    int chkTextIntro = 1;

    // "4 - Conditions"
    QStringList lstConditionsChamps;         // `lstConditions(0)`: every column's `PDFNameCOL`
    QStringList lstListeConditions;          // the condition lines
    QString txtEquaCond;

    // "5 - Tri"
    QStringList cboTriListe() const;         // "" then every column name
    std::array<int, 4> cboTri{0, 0, 0, 0};   // position: 0 none, p = column p - 1
    std::array<int, 4> optTri{0, 0, 0, 0};   // 0 ascending, 1 descending
    std::array<int, 4> chkTri{1, 1, 1, 1};   // 0: new page at a level-1 change; 1..3: new line
    std::array<QStringList, 4> flgTri;       // value-order grid of each level, rows top-down

    // "6 - Titres"
    QString picTitre;            // title picture path ("" none)
    int cboPicTitre = 18;        // position in scaleList()
    QString txtTitre;
    int optPosTitre = 1;
    std::array<int, 2> chkTitre{1, 1};
    QString txtTitrePageGarde;

    // "7 - Logo"
    std::array<int, 2> chkLogo{1, 1};
    QString Chemin_Logo;         // logo path ("" none)
    QString txtAdresse;
    int cboSizeLogo = 18;        // position in scaleList()

    // "8 - Options"
    std::array<int, 9> chkOption{1, 1, 1, 1, 1, 1, 1, 0, 1};
    int cboLink = 0;             // 0 "(Sélectionner colonne)", then freeColumnNames()
    std::array<quint32, 6> picColor{255, 0, 12632256, 0, 49152, 16711680};
    int cboFontSel = 0;          // 0 Arial, 1 Courier, 2 Helvetica, 3 Times New Roman
    std::array<int, 5> cboSizeFont{5, 3, 4, 2, 11}; // positions in fontSizeList()
    int optPages = 0;            // 0 every page, 1 the list
    QString txtPages;
    int cboPagesPaires = 0;      // not stored
    std::array<int, 3> chkCartouche{1, 1, 1};
    std::array<QString, 3> txtCartouche{QString(), QString(), QStringLiteral("Tous")};

    // "9- Images"
    int cboImages = 0;
    int chkIMAGES_View = 0;
    int sldIMAGE_Width = 0;

    // "10 - Commentaires"
    QString txtCommentaires;
    int optComPos = 0;
    int picAlign = 4;            // zone 0..8, -1 when none is marked

    // "11 - Envoi E-mail"
    int chkSendEmail = 0;
    int cboCol_EMail = 0;
    QString txtTitreMsgEmail;
    QString txtCorpsMsgEmail;
    int chkEmail_WithDate = 1;

    // Values behind the positions.
    int tauxPhoto() const { return 10 + 5 * cboLargPic; }
    int titleScale() const { return 90 - 5 * cboPicTitre; }
    int logoScale() const { return 90 - 5 * cboSizeLogo; }
    int fontPoints(int i) const { return 2 * (cboSizeFont[size_t(i)] + 1); }
    bool portrait() const { return optOrientation == 0; }
    // The text of option item i (0..22) of `PDFOptions`, as stored.
    QString optionItem(int i) const;
};

} // namespace ombrix::pdfdialog
