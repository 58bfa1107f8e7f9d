// The PDF dialog's tabs "6 - Titres" to "11 - Envoi E-mail".
#include "pdfdialog/forms/frmExportPDF.h"

#include "pdfdialog/forms/PdfPreviewWidget.h"
#include "outputtabs/forms/FormHelpers.h"
#include "platform/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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

using outputtabs::form::barre;
using outputtabs::form::nomme;

// Builds the title page and returns it without a parent, as the other tab methods here do, so the
// caller has to place it in the dialog. Controls that come in sets are kept in arrays, where the
// index carries the meaning: position 0 is left, 1 centred and 2 right. Reordering the captions
// would therefore change what a checked index stands for.
QWidget *frmExportPDF::ongletTitres()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *v = new QVBoxLayout;
    v->addWidget(new QLabel(QStringLiteral("Titre image :")));
    auto *hp = new QHBoxLayout;
    // A QLabel emits no clicked signal, so the click announced by the tooltip has to be caught as
    // a mouse event rather than through a connect to clicked.
    picTitre = nomme(new QLabel, QStringLiteral("picTitre"));
    picTitre->setToolTip(QStringLiteral("Cliquer pour charger une image"));
    picTitre->setFixedSize(341, 65);
    picTitre->setFrameShape(QFrame::Box);
    cmdKillPicTitre = nomme(new QPushButton(QStringLiteral("X")), QStringLiteral("cmdKillPicTitre"));
    cmdKillPicTitre->setToolTip(QStringLiteral("Cliquer ici pour supprimer le logo"));
    hp->addWidget(picTitre);
    hp->addWidget(cmdKillPicTitre);
    v->addLayout(hp);
    auto *hs = new QHBoxLayout;
    hs->addWidget(new QLabel(QStringLiteral("Taux agrandissement")));
    cboPicTitre = nomme(new QComboBox, QStringLiteral("cboPicTitre"));
    // The logo tab fills cboSizeLogo from the same list, so a given index means the same scale in
    // both boxes as long as both keep using listeEchelle.
    cboPicTitre->addItems(listeEchelle());
    hs->addWidget(cboPicTitre);
    hs->addStretch();
    v->addLayout(hs);
    v->addWidget(new QLabel(QStringLiteral("Titre texte :")));
    // All three boxes are created and laid out at once, but only index 1 is left visible. A hidden
    // widget takes no room in the layout, so the page shows a single text box in that place.
    for (int i = 0; i < 3; ++i) {
        txtTitre[size_t(i)] = nomme(new QPlainTextEdit, QStringLiteral("txtTitre"), i);
        txtTitre[size_t(i)]->setTabChangesFocus(true); // Tab goes to the next control
        txtTitre[size_t(i)]->setMaximumHeight(60);
        v->addWidget(txtTitre[size_t(i)]);
        txtTitre[size_t(i)]->setVisible(i == 1);
    }
    auto *hpos = new QHBoxLayout;
    hpos->addWidget(new QLabel(QStringLiteral("Position du titre :")));
    const QStringList pos = {QStringLiteral("A gauche"), QStringLiteral("Centré"), QStringLiteral("A droite")};
    // Radio buttons exclude their siblings under one parent by default. These sit directly on the
    // page rather than in a group box, so a second radio set added to the page itself would join
    // them, and checking one there would clear the position.
    for (int i = 0; i < 3; ++i) {
        optPosTitre[size_t(i)] = nomme(new QRadioButton(pos.at(i)), QStringLiteral("optPosTitre"), i);
        hpos->addWidget(optPosTitre[size_t(i)]);
    }
    // Index 1 is also the text box left visible by the loop above; a different default position
    // means changing both places.
    optPosTitre[1]->setChecked(true);
    v->addLayout(hpos);
    chkTitre[0] = nomme(new QCheckBox(QStringLiteral("Encadrer les titres")), QStringLiteral("chkTitre"), 0);
    chkTitre[1] = nomme(new QCheckBox(QStringLiteral("Afficher les titres de tri")), QStringLiteral("chkTitre"), 1);
    chkTitre[0]->setChecked(true);
    chkTitre[1]->setChecked(true);
    v->addWidget(chkTitre[0]);
    v->addWidget(chkTitre[1]);
    v->addWidget(new QLabel(QStringLiteral("Titre page de garde :")));
    txtTitrePageGarde = nomme(new QPlainTextEdit, QStringLiteral("txtTitrePageGarde"));
    txtTitrePageGarde->setTabChangesFocus(true); // Tab goes to the next control
    txtTitrePageGarde->setMaximumHeight(60);
    v->addWidget(txtTitrePageGarde);
    // The stretch of 1 gives the spare width to the form column, while the preview frame beside it
    // gets no stretch.
    h->addLayout(v, 1);
    h->addWidget(cadreApercu(0, 3));
    return w;
}

// Puts the company details in one group box with the preview frame beside it. The two ticks are
// independent: index 0 is for the cover page, index 1 for the page headers, and both start on, so
// the details are asked for in both places unless the user clears one.
QWidget *frmExportPDF::ongletLogo()
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    auto *fraLogo = nomme(new QGroupBox(QStringLiteral("Références de la société :")), QStringLiteral("fraLogo"));
    auto *v = new QVBoxLayout(fraLogo);
    chkLogo[0] = nomme(new QCheckBox(QStringLiteral("sur page de garde")), QStringLiteral("chkLogo"), 0);
    chkLogo[1] = nomme(new QCheckBox(QStringLiteral("en entête des pages")), QStringLiteral("chkLogo"), 1);
    chkLogo[0]->setChecked(true);
    chkLogo[1]->setChecked(true);
    v->addWidget(chkLogo[0]);
    v->addWidget(chkLogo[1]);
    v->addWidget(new QLabel(QStringLiteral("Logo société :")));
    auto *hl = new QHBoxLayout;
    picLogo = nomme(new QLabel, QStringLiteral("picLogo"));
    picLogo->setToolTip(QStringLiteral("Cliquer pour charger une image"));
    picLogo->setFixedSize(133, 69);
    picLogo->setFrameShape(QFrame::Box);
    cmdKillLogo = nomme(new QPushButton(QStringLiteral("X")), QStringLiteral("cmdKillLogo"));
    cmdKillLogo->setToolTip(QStringLiteral("Cliquer ici pour supprimer le logo"));
    hl->addWidget(picLogo);
    hl->addWidget(cmdKillLogo);
    hl->addStretch();
    v->addLayout(hl);
    v->addWidget(new QLabel(QStringLiteral("Adresse société :")));
    // Takes several lines; since Tab moves the focus on, a tab character can't be typed into the
    // address.
    txtAdresse = nomme(new QPlainTextEdit, QStringLiteral("txtAdresse"));
    txtAdresse->setTabChangesFocus(true); // Tab goes to the next control
    txtAdresse->setToolTip(QStringLiteral("Saisir ici sur une ou plusieurs lignes l'adresse"));
    v->addWidget(txtAdresse);
    v->addWidget(new QLabel(QStringLiteral("Taux agrandissement du logo (en %) :")));
    cboSizeLogo = nomme(new QComboBox, QStringLiteral("cboSizeLogo"));
    cboSizeLogo->setToolTip(QStringLiteral("Limitée au 1/10 de la hauteur de la page"));
    cboSizeLogo->addItems(listeEchelle());
    v->addWidget(cboSizeLogo);
    h->addWidget(fraLogo, 1);
    h->addWidget(cadreApercu(2, 2));
    return w;
}

// Lays out five frames on a grid of two columns: page presentation on the left over two rows, with
// text colours and fonts stacked to its right, then page range and edition box side by side on the
// third row. It also creates the font size box that ongletCommentaires places on its own page, so
// it has to run before that method.
QWidget *frmExportPDF::ongletOptions()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    auto *fraPres = nomme(new QGroupBox(QStringLiteral("Présentation des pages")), QStringLiteral("fraPresentation"));
    auto *vp = new QVBoxLayout(fraPres);
    const QStringList caps = {QStringLiteral("Créer une page de garde"),
                              QStringLiteral("Afficher le prénom avant le nom"),
                              QStringLiteral("Inscrire tout le nom en majuscules"),
                              QStringLiteral("Activer le retour automatique à la ligne"),
                              QStringLiteral("Encadrer photos et libellés"),
                              QStringLiteral("Créer l'Index des catégories de tri"),
                              QStringLiteral("Créer l'Index des noms"),
                              QStringLiteral("Lien URL sur les photos"),
                              QStringLiteral("Ecrire nom/prénom l'un sur l'autre")};
    // The index follows the caption list and is what identifies an option, whatever its place on
    // screen. Every box starts ticked except 7, the URL link on the photos.
    for (int i = 0; i < 9; ++i) {
        chkOption[size_t(i)] = nomme(new QCheckBox(caps.at(i)), QStringLiteral("chkOption"), i);
        chkOption[size_t(i)]->setChecked(i != 7);
    }
    // Display order only: box 8, first name and name on two lines, is shown right after box 1,
    // which also concerns the name. A new option has to be added to this list too, or it is
    // created but never placed in the frame.
    for (int i : {0, 1, 8, 2, 3, 4, 5, 6, 7})
        vp->addWidget(chkOption[size_t(i)]);
    // Sits directly under box 7, the URL link option, because that box closes the display order
    // above. It gets no entries here.
    cboLink = nomme(new QComboBox, QStringLiteral("cboLink"));
    vp->addWidget(cboLink);
    g->addWidget(fraPres, 0, 0, 2, 1);

    auto *frame4 = nomme(new QGroupBox(QStringLiteral("Couleur du texte")), QStringLiteral("Frame4"));
    auto *gc = new QGridLayout(frame4);
    const QStringList colourCaps = {QStringLiteral("Titre"),           QStringLiteral("Libellés"),
                                    QStringLiteral("Cadre des photos"), QStringLiteral("Adresse société"),
                                    QStringLiteral("Titre de tri de niveau 1"), QStringLiteral("Titre de tri de niveau 2")};
    // Counts display rows apart from the colour index, since the two differ in the second loop.
    int row = 0;
    for (int i = 0; i < 6; ++i) {
        picColor[size_t(i)] = nomme(new QToolButton, QStringLiteral("picColor"), i);
        picColor[size_t(i)]->setToolTip(QStringLiteral("Cliquer pour changer la couleur"));
        picColor[size_t(i)]->setFixedSize(20, 16);
        // Lets the button paint its own background, which is the area that serves as the colour
        // sample.
        picColor[size_t(i)]->setAutoFillBackground(true);
        optColTxt[size_t(i)] = nomme(new QRadioButton(colourCaps.at(i)), QStringLiteral("optColTxt"), i);
    }
    // Puts the two sort title colours right under the main title. Index 4 thus lands on row 1 and
    // index 1 on row 3, while picColor and optColTxt keep the same index on each row.
    for (int i : {0, 4, 5, 1, 2, 3}) {
        gc->addWidget(picColor[size_t(i)], row, 0);
        gc->addWidget(optColTxt[size_t(i)], row, 1);
        ++row;
    }
    optColTxt[0]->setChecked(true);
    g->addWidget(frame4, 0, 1);

    auto *fraPol = nomme(new QGroupBox(QStringLiteral("Police et taille du texte")), QStringLiteral("fraPolices"));
    auto *fp = new QFormLayout(fraPol);
    cboFontSel = nomme(new QComboBox, QStringLiteral("cboFontSel"));
    cboFontSel->addItems(listePolices());
    fp->addRow(cboFontSel);
    const QStringList sizeCaps = {QStringLiteral("Taille titre"), QStringLiteral("Taille libellés"),
                                  QStringLiteral("Taille titre de tri"), QStringLiteral("Taille adresse"),
                                  QStringLiteral("Taille de la police ")};
    // Five size boxes share one list of sizes, but only 0 to 3 are placed in this frame. Box 4,
    // the size of the comment text, is left without a parent until ongletCommentaires adds it to
    // its own frame.
    for (int i = 0; i < 5; ++i) {
        cboSizeFont[size_t(i)] = nomme(new QComboBox, QStringLiteral("cboSizeFont"), i);
        cboSizeFont[size_t(i)]->addItems(listeSizeFont());
        if (i < 4)
            fp->addRow(sizeCaps.at(i), cboSizeFont[size_t(i)]);
    }
    g->addWidget(fraPol, 1, 1);

    auto *fraPages = nomme(new QGroupBox(QStringLiteral("Etendue de pages")), QStringLiteral("fraEtenduePages"));
    auto *gp = new QGridLayout(fraPages);
    // These two are siblings inside fraPages, apart from the colour radios in Frame4, so checking
    // a page range leaves the selected colour alone.
    optPages[0] = nomme(new QRadioButton(QStringLiteral("Tout")), QStringLiteral("optPages"), 0);
    optPages[1] = nomme(new QRadioButton(QStringLiteral("Pages :")), QStringLiteral("optPages"), 1);
    optPages[0]->setChecked(true);
    txtPages = nomme(new QLineEdit, QStringLiteral("txtPages"));
    // The dialog sees the events of this box before the box does, through its eventFilter.
    txtPages->installEventFilter(this);
    lblInfoPages = nomme(new QLabel(QStringLiteral("Tapez les numéros des pages et/ou étendue de page à imprimer, séparés par "
                                                   "des points- virgules en commençant  par le début du document.  Exemple: "
                                                   "5; 8; 13-19; 21")),
                         QStringLiteral("lblInfoPages"));
    lblInfoPages->setWordWrap(true);
    // Matches the default "Tout" set above: the range box and its help text are greyed while all
    // pages are asked for. Starting with optPages[1] checked would mean enabling both here.
    txtPages->setEnabled(false);
    lblInfoPages->setEnabled(false);
    gp->addWidget(optPages[0], 0, 0);
    gp->addWidget(optPages[1], 1, 0);
    gp->addWidget(txtPages, 1, 1);
    gp->addWidget(lblInfoPages, 2, 0, 1, 2);
    gp->addWidget(new QLabel(QStringLiteral("Pages impaires ou paires :")), 3, 0);
    cboPagesPaires = nomme(new QComboBox, QStringLiteral("cboPagesPaires"));
    cboPagesPaires->addItems(listePagesPaires());
    gp->addWidget(cboPagesPaires, 3, 1);
    g->addWidget(fraPages, 2, 0);

    auto *fraCart = nomme(new QGroupBox(QStringLiteral("Cartouche Edition")), QStringLiteral("fraCartouche"));
    auto *gk = new QGridLayout(fraCart);
    const QStringList cartCaps = {QStringLiteral("Afficher le cartouche"), QStringLiteral("Afficher numéro de page"),
                                  QStringLiteral("Afficher date d'édition")};
    const QStringList txtCaps = {QStringLiteral("Numéro d'édition : "), QStringLiteral("Emis par : "),
                                 QStringLiteral("Diffusion : ")};
    // Ticks take rows 0 to 2 over both columns, and the label and text pairs follow on rows 3 to
    // 5; for i = 2 that is the date tick on row 2 and "Diffusion" on row 5. cartoucheLines uses
    // the same indexes: tick 1 for the page number, tick 2 for the date, and the texts in this
    // order.
    for (int i = 0; i < 3; ++i) {
        chkCartouche[size_t(i)] = nomme(new QCheckBox(cartCaps.at(i)), QStringLiteral("chkCartouche"), i);
        chkCartouche[size_t(i)]->setChecked(true);
        gk->addWidget(chkCartouche[size_t(i)], i, 0, 1, 2);
        gk->addWidget(nomme(new QLabel(txtCaps.at(i)), QStringLiteral("lblCartouche"), i), 3 + i, 0);
        // Only "Diffusion" starts with a text; the other two are empty, and cartoucheLines leaves
        // out a line whose text is empty.
        txtCartouche[size_t(i)] = nomme(new QLineEdit(i == 2 ? QStringLiteral("Tous") : QString()),
                                        QStringLiteral("txtCartouche"), i);
        gk->addWidget(txtCartouche[size_t(i)], 3 + i, 1);
    }
    g->addWidget(fraCart, 2, 1);
    return w;
}

// Builds the page that ties pictures to the sort categories: a category box on top, the grid below
// it, then the display options. The category box and the grid model get no content here, so both
// have to be filled before the page is of use.
QWidget *frmExportPDF::ongletImages()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Sélectionner la catégorie : ")));
    cboImages = nomme(new QComboBox, QStringLiteral("cboImages"));
    h->addWidget(cboImages, 1);
    v->addLayout(h);
    // Owned by the dialog, because a view doesn't take ownership of the model set on it.
    flgImagesModel = new FlexGridModel(this);
    flgImages = nomme(new QTableView, QStringLiteral("flgImages"));
    flgImages->setTabKeyNavigation(false); // Tab leaves the grid, arrows move in it
    flgImages->setModel(flgImagesModel);
    flgImages->verticalHeader()->hide();
    flgImages->horizontalHeader()->hide();
    v->addWidget(flgImages, 1);
    cmdRAZ = nomme(new QPushButton(QStringLiteral("X")), QStringLiteral("cmdRAZ"));
    cmdRAZ->setToolTip(QStringLiteral("Pour effacer cette référence au répertoire image"));
    // An explicit hide outlasts the showing of the page, so the button appears only once it is
    // shown by a call of its own.
    cmdRAZ->hide();
    auto *hr = new QHBoxLayout;
    hr->addStretch();
    hr->addWidget(cmdRAZ);
    v->addLayout(hr);
    chkIMAGES_View = nomme(new QCheckBox(QStringLiteral("Afficher les images de catégorie dans les titres-tri")),
                           QStringLiteral("chkIMAGES_View"));
    v->addWidget(chkIMAGES_View);
    auto *hs = new QHBoxLayout;
    hs->addWidget(new QLabel(QStringLiteral("Taille des images : ")));
    sldIMAGE_Width = nomme(new QSlider(Qt::Horizontal), QStringLiteral("sldIMAGE_Width"));
    // Positions run from 0 to 10. categoryImageHeight computes from the setting of the same name,
    // so a new range has to be checked against that formula.
    sldIMAGE_Width->setRange(0, 10);
    hs->addWidget(sldIMAGE_Width, 1);
    v->addLayout(hs);
    return w;
}

// Builds the comment page on three columns: the text takes the full width, and the page position,
// text zone and font size frames share the row below. It needs cboSizeFont[4] from ongletOptions,
// which must have run first.
QWidget *frmExportPDF::ongletCommentaires()
{
    auto *w = new QWidget;
    auto *g = new QGridLayout(w);
    g->addWidget(new QLabel(QStringLiteral("Saisir des phrases de commentaires sur une ou plusieurs lignes avec des retours à "
                                           "la ligne :")),
                 0, 0, 1, 3);
    txtCommentaires = nomme(new QPlainTextEdit, QStringLiteral("txtCommentaires"));
    txtCommentaires->setTabChangesFocus(true); // Tab goes to the next control
    // Long lines scroll sideways instead of folding, so the line breaks seen are exactly those the
    // user typed.
    txtCommentaires->setLineWrapMode(QPlainTextEdit::NoWrap);
    g->addWidget(txtCommentaires, 1, 0, 1, 3);
    auto *fraEmpl = nomme(new QGroupBox(QStringLiteral("Position de la page ")), QStringLiteral("fraEmplacement"));
    auto *ve = new QVBoxLayout(fraEmpl);
    const QStringList pos = {QStringLiteral("Après la page de garde"), QStringLiteral("Avant l'index des catégories"),
                             QStringLiteral("A la fin du visagerie")};
    // Index 0 puts the comment page after the cover, 1 before the category index and 2 at the end.
    for (int i = 0; i < 3; ++i) {
        optComPos[size_t(i)] = nomme(new QRadioButton(pos.at(i)), QStringLiteral("optComPos"), i);
        ve->addWidget(optComPos[size_t(i)]);
    }
    optComPos[0]->setChecked(true);
    g->addWidget(fraEmpl, 2, 0);
    auto *fraAlign = nomme(new QGroupBox(QStringLiteral("Position du texte ")), QStringLiteral("fraAlignTxt"));
    auto *ga = new QGridLayout(fraAlign);
    for (int i = 0; i < 9; ++i) {
        picAlign[size_t(i)] = nomme(new QToolButton, QStringLiteral("picAlign"), i);
        picAlign[size_t(i)]->setToolTip(QStringLiteral("Cliquer pour sélectionner la zone"));
        picAlign[size_t(i)]->setFixedSize(22, 22);
        picAlign[size_t(i)]->setAutoFillBackground(true);
        // Arranges the nine zones as a 3 by 3 square read row by row: i = 5 gives row 1, column 2,
        // the right of the middle row. The index alone thus holds both the vertical and the
        // horizontal position.
        ga->addWidget(picAlign[size_t(i)], i / 3, i % 3);
    }
    g->addWidget(fraAlign, 2, 1);
    // Receives size box 4 made in ongletOptions; adding it to this layout gives it its parent.
    auto *fraSize = nomme(new QGroupBox(QStringLiteral("Taille de la police ")), QStringLiteral("fraSizeComment"));
    (new QVBoxLayout(fraSize))->addWidget(cboSizeFont[4]);
    g->addWidget(fraSize, 2, 2);
    return w;
}

// Builds the mailing page. Both ticks start clear, so sending and the date in the title are
// choices the user has to make. The address column box is left empty here, as its entries depend
// on the person data.
QWidget *frmExportPDF::ongletEmail()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    chkSendEmail = nomme(new QCheckBox(QStringLiteral("A la fin de la création du visagerie PDF, l'envoyer automatiquement à "
                                                      "l'ensemble des personnes")),
                         QStringLiteral("chkSendEmail"));
    v->addWidget(chkSendEmail);
    auto *f = new QFormLayout;
    cboCol_EMail = nomme(new QComboBox, QStringLiteral("cboCol_EMail"));
    f->addRow(QStringLiteral("Colonne avec adresses e-mail : "), cboCol_EMail);
    txtTitreMsgEmail = nomme(new QLineEdit, QStringLiteral("txtTitreMsgEmail"));
    f->addRow(QStringLiteral("Titre du message :"), txtTitreMsgEmail);
    v->addLayout(f);
    chkEmail_WithDate = nomme(new QCheckBox(QStringLiteral("Rajouter la date et l'heure de l'envoi au titre")),
                              QStringLiteral("chkEmail_WithDate"));
    v->addWidget(chkEmail_WithDate);
    v->addWidget(new QLabel(QStringLiteral("Corps du message :")));
    txtCorpsMsgEmail = nomme(new QPlainTextEdit, QStringLiteral("txtCorpsMsgEmail"));
    txtCorpsMsgEmail->setTabChangesFocus(true); // Tab goes to the next control
    // The message body takes all the height left over by the fixed rows above.
    v->addWidget(txtCorpsMsgEmail, 1);
    return w;
}

} // namespace ombrix::pdfdialog
