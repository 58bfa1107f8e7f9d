#pragma once
// The page tabs that the print and PDF dialogs both show (format, cells and margins, titles, logo,
// options, category images, comments): their controls under the names the dialogs give them, and
// builders for the rows the two dialogs lay out alike. Each dialog inherits the structures, builds
// the shared rows here and arranges them with its own (the preview frames, its own boxes); a mend
// in a shared row reaches both dialogs.
#include "outputs/tabs/forms/OutputTabPages.h"

#include <QString>
#include <QStringList>
#include <array>
#include <utility>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QTableView;
class QToolButton;
class QWidget;

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::outputtabs {

struct FormatTabWidgets {
    std::array<QRadioButton *, 8> optFormat{};
    std::array<QRadioButton *, 2> optOrientation{};
    QGroupBox *fraLargPic = nullptr;
    QLabel *lblLargPic = nullptr;
    QComboBox *cboLargPic = nullptr;
    QGroupBox *fraEnteteBadge = nullptr;
    std::array<QRadioButton *, 2> optEnteteBadge{};
};

// The frame "Format du visagerie : " with the eight layout buttons (`captions`), one over the other
// in `order`.
QGroupBox *buildFormatFrame(FormatTabWidgets &c, const QStringList &captions, const std::array<int, 8> &order);
// The frame "Orientation : " (named "fraOnglet1_2") with "Portrait" (checked) and "Paysage", one
// over the other (`sideBySide` false) or side by side.
QGroupBox *buildOrientationFrame(FormatTabWidgets &c, bool sideBySide);
// The frame "Proportion photo/libellés : " with its caption and the list of `items`.
QGroupBox *buildLargPicFrame(FormatTabWidgets &c, const QStringList &items);
// The frame "Case avec entête ... ": the dialog's own `box` over the two kinds of header.
QGroupBox *buildEnteteBadgeFrame(FormatTabWidgets &c, QCheckBox *box);

struct CellsTabWidgets {
    QCheckBox *chkNbr_Etq = nullptr;
    std::array<QLabel *, 2> lblNbr_Etq{};
    std::array<QComboBox *, 2> cboAlign{};
    QFrame *fraSel_Etq = nullptr;
    std::array<QToolButton *, 36> picEtq{};
    std::array<QLineEdit *, 6> txtMarge{};
    std::array<QScrollBar *, 6> vsbMarge{};
    std::array<QLabel *, 6> lblMarge{};
    QPushButton *imgRecentrer = nullptr;
    QGroupBox *fraEspacement = nullptr;
};

// The box "Choisir le nombre de photographies par page" on the first row of `g`, then the width and
// height rows: caption, the number `counts[k]` (named `countName`) and its upward scroll bar
// `bars[k]` (named `barName`, 1 to `max`, `barHeight` high).
void buildCountRows(CellsTabWidgets &c, QGridLayout *g, std::array<QLabel *, 2> &counts, const QString &countName,
                    std::array<QScrollBar *, 2> &bars, const QString &barName, int max, int barHeight);
// The cell picker: 6 x 6 squares of `side` pixels in `fraSel_Etq`, hidden; `filter` watches them.
QFrame *buildCellPicker(CellsTabWidgets &c, QObject *filter, int side);
// The six margin rows (read-only "0 mm" boxes, scroll bars from 0 to 100, `barHeight` high); the
// frame "Marges" it returns holds the four page margins in `order` and the centre button,
// `fraEspacement` the two spacings.
QGroupBox *buildMarginFrames(CellsTabWidgets &c, const std::array<int, 4> &order, int barHeight);

// The cell picker hovered at square `index` (6 a row): the block from the first square to it gives
// the columns and rows shown in `counts`; the spacing frame shows for more than one cell, with its
// vertical row (several rows) and horizontal row (several columns) set to 10 mm and shown, or set
// to 0 and hidden. Returns the block's columns and rows.
std::pair<int, int> showCellBlock(CellsTabWidgets &c, const std::array<QLabel *, 2> &counts, int index);

struct TitlesTabWidgets {
    QLabel *picTitre = nullptr;
    QPushButton *cmdKillPicTitre = nullptr;
    QComboBox *cboPicTitre = nullptr;
    std::array<QRadioButton *, 3> optPosTitre{};
    std::array<QCheckBox *, 2> chkTitre{};
    QPlainTextEdit *txtTitrePageGarde = nullptr;
};

// "Position du titre :" and its three buttons, "Centré" checked.
QHBoxLayout *buildTitlePositionRow(TitlesTabWidgets &c);
// "Encadrer les titres" and "Afficher les titres de tri", ticked when `ticked`.
void buildTitleBoxes(TitlesTabWidgets &c, bool ticked);
// The cover page's title box.
QPlainTextEdit *buildCoverTitle(TitlesTabWidgets &c);

struct LogoTabWidgets {
    std::array<QCheckBox *, 2> chkLogo{};
    QLabel *picLogo = nullptr;
    QPushButton *cmdKillLogo = nullptr;
    QPlainTextEdit *txtAdresse = nullptr;
    QComboBox *cboSizeLogo = nullptr;
};

// "sur page de garde" and "en entête des pages", ticked when `ticked`.
void buildLogoBoxes(LogoTabWidgets &c, bool ticked);
// The address box and the logo's scale list (`scales`).
void buildAddressAndScale(LogoTabWidgets &c, const QStringList &scales);

struct OptionsTabWidgets {
    std::array<QToolButton *, 6> picColor{};
    std::array<QRadioButton *, 6> optColTxt{};
    std::array<QRadioButton *, 2> optPages{};
    QLineEdit *txtPages = nullptr;
    QLabel *lblInfoPages = nullptr;
    QComboBox *cboPagesPaires = nullptr;
    std::array<QCheckBox *, 3> chkCartouche{};
    std::array<QLineEdit *, 3> txtCartouche{};
};

// The frame "Etendue de pages": all or the pages typed in `txtPages` (watched by `filter`), the
// help text, and the odd/even list of `evenOdd`.
QGroupBox *buildPagesFrame(OptionsTabWidgets &c, QObject *filter, const QStringList &evenOdd);
// The frame "Cartouche Edition": its three boxes (clear), then its three texts (empty) with their
// captions, in that order for the Tab key.
QGroupBox *buildCartoucheFrame(OptionsTabWidgets &c);

struct ImagesTabWidgets {
    QComboBox *cboImages = nullptr;
    QTableView *flgImages = nullptr;
    FlexGridModel *flgImagesModel = nullptr;
    QPushButton *cmdRAZ = nullptr;
    QCheckBox *chkIMAGES_View = nullptr;
    QSlider *sldIMAGE_Width = nullptr;
};

// The category row ("Sélectionner la catégorie : " and its list) in the returned layout, the
// images grid (its model belongs to `owner`), the box "Afficher les images de catégorie dans les
// titres-tri" and the size slider (`minimum` to `maximum`).
QHBoxLayout *buildImagesControls(ImagesTabWidgets &c, QObject *owner, int minimum, int maximum);

struct CommentsTabWidgets {
    QPlainTextEdit *txtCommentaires = nullptr;
    std::array<QRadioButton *, 3> optComPos{};
    std::array<QToolButton *, 9> picAlign{};
};

// The comments box (no wrapping), the page-position frame (named `frameName`, the first of
// `positions` checked) and the nine text-position squares of `side` pixels.
QGroupBox *buildCommentPositionFrame(CommentsTabWidgets &c, const QString &frameName, const QStringList &positions);
QPlainTextEdit *buildCommentsBox(CommentsTabWidgets &c);
void buildAlignSquares(CommentsTabWidgets &c, QGridLayout *g, int side);

// The controls of every tab the print and PDF dialogs share.
struct PageDialogWidgets : FilterTabsWidgets,
                           FormatTabWidgets,
                           CellsTabWidgets,
                           TitlesTabWidgets,
                           LogoTabWidgets,
                           OptionsTabWidgets,
                           ImagesTabWidgets,
                           CommentsTabWidgets {
    std::array<QLabel *, 4> lblLargHautCase{}; // the cell size under each preview
};

// The frame "Aperçu" number `box` around the dialog's `preview` (named "picApercu_<box>"), with
// the cell size `lblLargHautCase[label]` under it.
QGroupBox *buildPreviewFrame(PageDialogWidgets &c, QWidget *preview, int box, int label);

} // namespace ombrix::outputtabs
