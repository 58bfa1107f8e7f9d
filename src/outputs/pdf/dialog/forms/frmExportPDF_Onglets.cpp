// The PDF dialog's tabs "6 - Titres" to "11 - Envoi E-mail".
#include "outputs/pdf/dialog/forms/frmExportPDF.h"

#include "outputs/pdf/dialog/forms/PdfPreviewWidget.h"
#include "outputs/tabs/forms/FormHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrix::pdfdialog {

using outputtabs::form::makeScrollBar;
using outputtabs::form::withName;

// Builds the titles tab: a column of controls on the left, which takes the spare width, and a
// preview frame on the right. Like the other tab builders it returns a page without a parent, so
// the caller has to insert it into the dialog. The widgets made here are adopted by the page once
// their layout is attached to it.
QWidget *frmExportPDF::titlesTab()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *v = new QVBoxLayout;
    v->addWidget(new QLabel(QStringLiteral("Titre image :")));
    auto *hp = new QHBoxLayout;
    picTitre = withName(new QLabel, QStringLiteral("picTitre"));
    picTitre->setToolTip(QStringLiteral("Cliquer pour charger une image"));
    // The box keeps this size whatever picture is loaded, so the tab does not shift when a
    // thumbnail appears or is removed.
    picTitre->setFixedSize(341, 65);
    picTitre->setFrameShape(QFrame::Box);
    cmdKillPicTitre = withName(new QPushButton(QStringLiteral("X")), QStringLiteral("cmdKillPicTitre"));
    cmdKillPicTitre->setToolTip(QStringLiteral("Cliquer ici pour supprimer le logo"));
    hp->addWidget(picTitre);
    hp->addWidget(cmdKillPicTitre);
    v->addLayout(hp);
    auto *hs = new QHBoxLayout;
    hs->addWidget(new QLabel(QStringLiteral("Taux agrandissement")));
    cboPicTitre = withName(new QComboBox, QStringLiteral("cboPicTitre"));
    // Same list as the logo's scale box. Settings store the index, so the order of the entries is
    // part of the saved format.
    cboPicTitre->addItems(scaleList());
    hs->addWidget(cboPicTitre);
    hs->addStretch();
    v->addLayout(hs);
    v->addWidget(new QLabel(QStringLiteral("Titre texte :")));
    // Three boxes share one place in the column and only the middle one starts visible.
    // connectControls keeps their text equal, so whichever box is on show holds the current title.
    for (int i = 0; i < 3; ++i) {
        txtTitre[size_t(i)] = withName(new QPlainTextEdit, QStringLiteral("txtTitre"), i);
        txtTitre[size_t(i)]->setTabChangesFocus(true); // Tab goes to the next control
        txtTitre[size_t(i)]->setMaximumHeight(60);
        v->addWidget(txtTitre[size_t(i)]);
        txtTitre[size_t(i)]->setVisible(i == 1);
    }
    v->addLayout(outputtabs::buildTitlePositionRow(*this));
    // Has to come before the next two lines, which put the chkTitre boxes into the column.
    outputtabs::buildTitleBoxes(*this, true);
    v->addWidget(chkTitre[0]);
    v->addWidget(chkTitre[1]);
    v->addWidget(new QLabel(QStringLiteral("Titre page de garde :")));
    v->addWidget(outputtabs::buildCoverTitle(*this));
    h->addLayout(v, 1);
    h->addWidget(previewFrame(0, 3));
    return w;
}

// Builds the logo tab: the company's references in one group on the left and a preview frame on
// the right. The check boxes, the address and the scale list come from shared builders; this
// method decides where they stand.
QWidget *frmExportPDF::logoTab()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *fraLogo = withName(new QGroupBox(QStringLiteral("Références de la société :")), QStringLiteral("fraLogo"));
    auto *v = new QVBoxLayout(fraLogo);
    outputtabs::buildLogoBoxes(*this, true);
    v->addWidget(chkLogo[0]);
    v->addWidget(chkLogo[1]);
    v->addWidget(new QLabel(QStringLiteral("Logo société :")));
    auto *hl = new QHBoxLayout;
    picLogo = withName(new QLabel, QStringLiteral("picLogo"));
    picLogo->setToolTip(QStringLiteral("Cliquer pour charger une image"));
    // The fixed width must be set before PicturesTabController is constructed, since the small
    // delete button is positioned from it.
    picLogo->setFixedSize(133, 69);
    picLogo->setFrameShape(QFrame::Box);
    cmdKillLogo = withName(new QPushButton(QStringLiteral("X")), QStringLiteral("cmdKillLogo"));
    cmdKillLogo->setToolTip(QStringLiteral("Cliquer ici pour supprimer le logo"));
    hl->addWidget(picLogo);
    hl->addWidget(cmdKillLogo);
    hl->addStretch();
    v->addLayout(hl);
    v->addWidget(new QLabel(QStringLiteral("Adresse société :")));
    // Creates both the address box and the scale list, so it precedes the lines that place
    // txtAdresse and cboSizeLogo.
    outputtabs::buildAddressAndScale(*this, scaleList());
    v->addWidget(txtAdresse);
    v->addWidget(new QLabel(QStringLiteral("Taux agrandissement du logo (en %) :")));
    v->addWidget(cboSizeLogo);
    h->addWidget(fraLogo, 1);
    h->addWidget(previewFrame(2, 2));
    return w;
}

// Builds the options tab as a grid: page presentation on the left over two rows, colours and fonts
// stacked beside it, then the page range and the cartouche in the third row. The values set here
// are starting values; applySettings replaces them with the board's own.
QWidget *frmExportPDF::optionsTab()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    auto *fraPres = withName(new QGroupBox(QStringLiteral("Présentation des pages")), QStringLiteral("fraPresentation"));
    auto *vp = new QVBoxLayout(fraPres);
    // The position of a caption is the index of its check box and of the matching entry in the
    // saved settings. A new caption belongs at the end, with the array sizes and loops raised to
    // match; inserting one in the middle would shift the meaning of stored options.
    const QStringList caps = {QStringLiteral("Créer une page de garde"),
                              QStringLiteral("Afficher le prénom avant le nom"),
                              QStringLiteral("Inscrire tout le nom en majuscules"),
                              QStringLiteral("Activer le retour automatique à la ligne"),
                              QStringLiteral("Encadrer photos et libellés"),
                              QStringLiteral("Créer l'Index des catégories de tri"),
                              QStringLiteral("Créer l'Index des noms"),
                              QStringLiteral("Lien URL sur les photos"),
                              QStringLiteral("Ecrire nom/prénom l'un sur l'autre")};
    for (int i = 0; i < 9; ++i) {
        chkOption[size_t(i)] = withName(new QCheckBox(caps.at(i)), QStringLiteral("chkOption"), i);
        // Everything starts ticked except option 7, the URL link on photos.
        chkOption[size_t(i)]->setChecked(i != 7);
    }
    // Display order, separate from index order. Option 8 is shown right after option 1, next to
    // the other choices about names, while keeping its own index.
    for (int i : {0, 1, 8, 2, 3, 4, 5, 6, 7})
        vp->addWidget(chkOption[size_t(i)]);
    cboLink = withName(new QComboBox, QStringLiteral("cboLink"));
    // Added empty. applySettings fills it with the prompt and the free columns.
    vp->addWidget(cboLink);
    g->addWidget(fraPres, 0, 0, 2, 1);

    auto *frame4 = withName(new QGroupBox(QStringLiteral("Couleur du texte")), QStringLiteral("Frame4"));
    auto *gc = new QGridLayout(frame4);
    const QStringList colourCaps = {QStringLiteral("Titre"),           QStringLiteral("Libellés"),
                                    QStringLiteral("Cadre des photos"), QStringLiteral("Adresse société"),
                                    QStringLiteral("Titre de tri de niveau 1"), QStringLiteral("Titre de tri de niveau 2")};
    int row = 0;
    // Swatch i and button i form a pair and share the index used by the saved colours and by
    // paintColour.
    for (int i = 0; i < 6; ++i) {
        picColor[size_t(i)] = withName(new QToolButton, QStringLiteral("picColor"), i);
        picColor[size_t(i)]->setToolTip(QStringLiteral("Cliquer pour changer la couleur"));
        picColor[size_t(i)]->setFixedSize(20, 16);
        // Lets the button paint its own background, which the chosen colour needs in order to
        // show.
        picColor[size_t(i)]->setAutoFillBackground(true);
        optColTxt[size_t(i)] = withName(new QRadioButton(colourCaps.at(i)), QStringLiteral("optColTxt"), i);
    }
    // Again a display order: both sort titles come straight after the main title. Pair 4 lands in
    // row 1 and pair 1 in row 3, with the indexes unchanged.
    for (int i : {0, 4, 5, 1, 2, 3}) {
        gc->addWidget(picColor[size_t(i)], row, 0);
        gc->addWidget(optColTxt[size_t(i)], row, 1);
        ++row;
    }
    optColTxt[0]->setChecked(true);
    g->addWidget(frame4, 0, 1);

    auto *fraPol = withName(new QGroupBox(QStringLiteral("Police et taille du texte")), QStringLiteral("fraPolices"));
    auto *fp = new QFormLayout(fraPol);
    cboFontSel = withName(new QComboBox, QStringLiteral("cboFontSel"));
    // The index in this list is what both the settings and the INI file keep, so its order must
    // stay stable.
    cboFontSel->addItems(fontList());
    fp->addRow(cboFontSel);
    const QStringList sizeCaps = {QStringLiteral("Taille titre"), QStringLiteral("Taille libellés"),
                                  QStringLiteral("Taille titre de tri"), QStringLiteral("Taille adresse"),
                                  QStringLiteral("Taille de la police ")};
    // All five size lists are created here, but only the first four are placed in this form. The
    // fifth belongs to the comments and is placed by commentsTab, so this method must run before
    // that one.
    for (int i = 0; i < 5; ++i) {
        cboSizeFont[size_t(i)] = withName(new QComboBox, QStringLiteral("cboSizeFont"), i);
        cboSizeFont[size_t(i)]->addItems(fontSizeList());
        if (i < 4)
            fp->addRow(sizeCaps.at(i), cboSizeFont[size_t(i)]);
    }
    g->addWidget(fraPol, 1, 1);

    QGroupBox *fraPages = outputtabs::buildPagesFrame(*this, this, evenPagesList());
    // The page text starts disabled along with its hint. applySettings later calls optPages_Click
    // for the stored choice.
    txtPages->setEnabled(false);
    lblInfoPages->setEnabled(false);
    g->addWidget(fraPages, 2, 0);

    QGroupBox *fraCart = outputtabs::buildCartoucheFrame(*this);
    // The cartouche lines start ticked, and the third starts with the text "Tous", until stored
    // values replace them.
    for (QCheckBox *box : chkCartouche)
        box->setChecked(true);
    txtCartouche[2]->setText(QStringLiteral("Tous"));
    g->addWidget(fraCart, 2, 1);
    return w;
}

// Builds the images tab around a grid of category pictures. The shared builder runs first because
// it supplies the column list, the grid, the view check box and the width slider that the
// remaining lines arrange.
QWidget *frmExportPDF::imagesTab()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    auto *h = outputtabs::buildImagesControls(*this, this, 0, 10);
    // Gives the spare width of the top row to the column list.
    h->setStretchFactor(cboImages, 1);
    v->addLayout(h);
    v->addWidget(flgImages, 1);
    cmdRAZ = withName(new QPushButton(QStringLiteral("X")), QStringLiteral("cmdRAZ"));
    cmdRAZ->setToolTip(QStringLiteral("Pour effacer cette référence au répertoire image"));
    // Hidden explicitly, so it stays hidden when the page is shown, until some code shows it.
    // PicturesTabController hides it again when the grid scrolls.
    cmdRAZ->hide();
    auto *hr = new QHBoxLayout;
    hr->addStretch();
    hr->addWidget(cmdRAZ);
    v->addLayout(hr);
    v->addWidget(chkIMAGES_View);
    auto *hs = new QHBoxLayout;
    hs->addWidget(new QLabel(QStringLiteral("Taille des images : ")));
    hs->addWidget(sldIMAGE_Width, 1);
    v->addLayout(hs);
    return w;
}

// Builds the comments tab: the text box across three columns, and below it the position in the
// document, the alignment squares and the font size. It places cboSizeFont[4], which optionsTab
// creates, and so depends on that method having run.
QWidget *frmExportPDF::commentsTab()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    g->addWidget(new QLabel(QStringLiteral("Saisir des phrases de commentaires sur une ou plusieurs lignes avec des retours à "
                                           "la ligne :")),
                 0, 0, 1, 3);
    g->addWidget(outputtabs::buildCommentsBox(*this), 1, 0, 1, 3);
    // The order gives the index of optComPos: 0 after the cover page, 1 before the category index,
    // 2 at the end. The saved setting holds this number.
    const QStringList pos = {QStringLiteral("Après la page de garde"), QStringLiteral("Avant l'index des catégories"),
                             QStringLiteral("A la fin du visagerie")};
    g->addWidget(outputtabs::buildCommentPositionFrame(*this, QStringLiteral("fraEmplacement"), pos), 2, 0);
    auto *fraAlign = withName(new QGroupBox(QStringLiteral("Position du texte ")), QStringLiteral("fraAlignTxt"));
    auto *ga = new QGridLayout(fraAlign);
    outputtabs::buildAlignSquares(*this, ga, 22);
    // Runs after buildAlignSquares, which fills picAlign. The automatic background lets the red
    // mark set by paintZones show on a square.
    for (QToolButton *square : picAlign) {
        square->setToolTip(QStringLiteral("Cliquer pour sélectionner la zone"));
        square->setAutoFillBackground(true);
    }
    g->addWidget(fraAlign, 2, 1);
    // The layout installs itself on the group box through its constructor, which also hands over
    // ownership, so no variable is needed. Adding the size list to it gives that list its parent.
    auto *fraSize = withName(new QGroupBox(QStringLiteral("Taille de la police ")), QStringLiteral("fraSizeComment"));
    (new QVBoxLayout(fraSize))->addWidget(cboSizeFont[4]);
    g->addWidget(fraSize, 2, 2);
    return w;
}

// Builds the e-mail tab: the switch for sending, the address column, the title, the date option
// and the body, which takes the remaining height. The column list is left empty here and filled by
// applySettings with the board's free columns.
QWidget *frmExportPDF::emailTab()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    chkSendEmail = withName(new QCheckBox(QStringLiteral("A la fin de la création du visagerie PDF, l'envoyer automatiquement à "
                                                      "l'ensemble des personnes")),
                         QStringLiteral("chkSendEmail"));
    v->addWidget(chkSendEmail);
    auto *f = new QFormLayout;
    cboCol_EMail = withName(new QComboBox, QStringLiteral("cboCol_EMail"));
    f->addRow(QStringLiteral("Colonne avec adresses e-mail : "), cboCol_EMail);
    txtTitreMsgEmail = withName(new QLineEdit, QStringLiteral("txtTitreMsgEmail"));
    f->addRow(QStringLiteral("Titre du message :"), txtTitreMsgEmail);
    v->addLayout(f);
    chkEmail_WithDate = withName(new QCheckBox(QStringLiteral("Rajouter la date et l'heure de l'envoi au titre")),
                              QStringLiteral("chkEmail_WithDate"));
    v->addWidget(chkEmail_WithDate);
    v->addWidget(new QLabel(QStringLiteral("Corps du message :")));
    txtCorpsMsgEmail = withName(new QPlainTextEdit, QStringLiteral("txtCorpsMsgEmail"));
    txtCorpsMsgEmail->setTabChangesFocus(true); // Tab goes to the next control
    v->addWidget(txtCorpsMsgEmail, 1);
    return w;
}

} // namespace ombrix::pdfdialog
