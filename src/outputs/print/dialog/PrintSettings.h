#pragma once
// The settings of a printed visagerie, as the print dialog shows them and the print jobs and
// previews read them.
//
// One value per control of the dialog, named after the control and holding what the control
// holds: a list position, a scroll-bar or slider value, a check state (0 clear, 1 ticked), an
// option index or a text (multi-line texts with CR LF between their lines). The dialog fills it
// from the board document when it opens, the user's changes go into it, and the confirmation
// stores it and hands a copy on: nothing downstream reads the dialog's widgets.
#include "outputs/tabs/OpenBoardContext.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

namespace ombrix {
class FlexGridModel;
}
namespace ombrix::print {
class PrintCanvas;
}

namespace ombrix::printdialog {

// The printer the dialog works with: a canvas on it (null when no printer is installed) and its
// paper-size code (0 when the printer's paper is not in the paper table).
struct PrinterLink {
    print::PrintCanvas *canvas = nullptr;
    std::function<int()> paperCode;        // the printer's paper-size code now
    std::function<bool(int)> setPaperCode; // gives the printer a paper size; false when refused
    // Makes the installed printer of that exact device name the current one and gives its link;
    // nothing when no installed printer has that name (the current one stays).
    std::function<std::optional<PrinterLink>(const QString &deviceName)> selectPrinter;

    bool installed() const { return canvas != nullptr; }
};

// The open board and the files around it, as the dialog needs them, with the printer.
struct PrintBoardContext : OpenBoardContext {
    PrinterLink printer;
};

// One row of the printed-fields grid `flgNameCol`.
struct PrintFieldRow {
    int printCol = 0;   // the `PRINTCOL` record this row stands for (2, 3, 5, 6, ...)
    QString label;      // `PRINTNameCOL`
    QString intro;      // `PRINTTextIntro`
    QString shown;      // `PRINTCheckedCOL`: "þ" printed, "q" not printed
};

// One of the six printer fonts, as its label and colour square show it.
struct PrintFontChoice {
    QString name;
    QString size;       // as the label shows it ("10", "10.5")
    bool bold = false;
    bool italic = false;
    quint32 color = 0;  // red in the low byte
};

// Fixed lists of the dialog.
QStringList printFormatList(); // captions of `optFormat(0..7)`
QStringList printPhotoWidthList(); // "10" .. "90" by 5
QStringList printScaleList(); // "90" .. "-90" by -5 (title picture and logo)
QStringList printPhotoAlignList();
QStringList printTextAlignList();
QStringList printEvenPagesList();
QStringList printCommentPositionList();
// The captions of the six font kinds: `lblFont(i)` design captions and `optColTxt(i)`.
QStringList captionsOptColTxt();
// The captions of `chkOption(0..9)`.
QStringList captionsChkOption();

struct PrintSettings {
    // The board's columns: `NameCOL` of every `COL`, in order (0 name, 1 first name, 4 photo path).
    QStringList columnNames;
    // `PRINTNameCOL` of every `PRINTCOL`, in order.
    QStringList printColumnNames;
    int freeColumnCount() const { return qMax(0, int(columnNames.size()) - 3); }

    // Header: the printer, its paper and the printable area (not stored).
    QString lblImprimante;
    QString lblFormat;
    double printableWidth = 0;
    double printableHeight = 0;
    double paperWidth = 0;    // paper in the chosen orientation (mm)
    double paperHeight = 0;

    // "1 - Format"
    int optFormat = 0;           // layout format index 0..7; -1 when the stored value selects none
    int optOrientation = 0;      // 0 portrait, 1 landscape
    int cboLargPic = 12;         // position in printPhotoWidthList()
    int optEnteteBadge = 0;

    // "2 - Cases et Marges"
    std::array<int, 2> vsbNbrEtq{3, 4};               // cells across, down (1..15)
    std::array<int, 2> cboAlign{1, 0};                // photo vertical, text horizontal
    std::array<int, 6> vsbMarge{20, 20, 20, 20, 5, 5}; // left, right, top, bottom, vertical, horizontal

    // "3 - Filtres"
    QVector<PrintFieldRow> flgNameCol;
    int chkSousLabel = 1;
    int chkTextIntro = 1;

    // "4 - Conditions"
    QStringList lstConditionsChamps;   // "Nom", "Prénom", then `PRINTNameCOL` of records 2..n+2
    QStringList lstListeConditions;
    QString txtEquaCond;

    // "5 - Tri"
    QStringList cboTriListe() const;   // "" , "Nom", "Prénom", then `PRINTNameCOL` of records 2..n+2
    std::array<int, 4> cboTri{0, 0, 0, 0};
    std::array<int, 4> optTri{0, 0, 0, 0};   // 0 ascending, 1 descending
    std::array<int, 4> chkTri{1, 0, 0, 0};   // 0: new page at a level-1 change; 1..3: new line
    std::array<QStringList, 4> flgTri;       // value-order grid of each level, rows top-down

    // "6 - Titres"
    QString picTitre;            // `PRINTPicTitle` ("" none)
    int cboPicTitre = 18;        // position in printScaleList()
    QString txtTitre;
    int optPosTitre = 1;
    std::array<int, 2> chkTitre{1, 1};       // option records 8, 9
    QString txtTitrePageGarde;

    // "7 - Logo"
    QString Chemin_Logo;         // `PRINTLogo_Path` ("" none)
    QString txtAdresse;
    int cboSizeLogo = 18;
    std::array<int, 2> chkLogo{1, 1};        // option records 10, 11

    // "8 - Options"
    // chkOption(0..6): records 0..6; (7): record 22; (8): `PRINTBadgeEntete_AAfficher`; (9): record 23
    std::array<int, 10> chkOption{1, 1, 1, 1, 1, 1, 1, 0, 1, 0};
    std::array<PrintFontChoice, 6> fonts;
    int optColor = 1;            // 0 "Niveau de gris", 1 "Couleur"
    QString txtCopies = QStringLiteral("1");
    int vscCopies = -1;          // minus the number of copies
    std::array<int, 3> chkCartouche{1, 1, 1}; // records 12..14
    std::array<QString, 3> txtCartouche;      // records 17..19
    int optPages = 0;            // record 15
    QString txtPages;            // record 16
    int cboPagesPaires = 0;      // not stored

    // "9 - Images"
    int cboImages = 0;
    int chkIMAGES_View = 1;
    int sldIMAGE_Width = 0;

    // "10 - Commentaires"
    int optComPos = 0;
    QString txtCommentaires;
    int picAlign = 4;            // zone 0..8, -1 when none is marked
    int sldSizeFont_Comment = 14;

    // Values behind the positions.
    int tauxPhoto() const { return 10 + 5 * cboLargPic; }
    int titleScale() const { return 90 - 5 * cboPicTitre; }
    int logoScale() const { return 90 - 5 * cboSizeLogo; }
    bool portrait() const { return optOrientation == 0; }
    bool niveauxDeGris() const { return optColor == 0; }
    // The number of copies the printer receives: the copies text read as a number, at least 1.
    int copiesImprimante() const;
    // The free columns other than the photo path, as the category list shows them.
    QStringList imageColumns() const;
};

} // namespace ombrix::printdialog
