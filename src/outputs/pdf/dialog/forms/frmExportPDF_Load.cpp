// The PDF dialog's controls filled from the board's settings, and the snapshot taken from them.
#include "outputs/pdf/dialog/forms/frmExportPDF.h"

#include "outputs/pdf/dialog/PdfCreateChecks.h"
#include "outputs/pdf/dialog/PdfPreview.h"
#include "outputs/pdf/dialog/PdfSettingsStore.h"
#include "outputs/pdf/dialog/PdfText.h"
#include "outputs/pdf/dialog/forms/PdfPreviewWidget.h"
#include "outputs/tabs/forms/FieldsTabController.h"
#include "outputs/tabs/forms/FilterTabsSnapshot.h"
#include "outputs/tabs/forms/FormHelpers.h"
#include "outputs/tabs/forms/PageTabWiring.h"
#include "outputs/pdf/dialog/forms/frmChoicePDF.h"
#include "outputs/pdf/dialog/forms/tabs/PdfDialogTabs.h"
#include "outputs/tabs/forms/SortTabController.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/Win1252.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>

namespace ombrix::pdfdialog {

using namespace outputtabs::form;

// Wires the controls to their handlers. toggled, textChanged and currentIndexChanged also fire
// when code changes a value, so applySettings sets off many of these handlers while it fills the
// dialog; clicked buttons and the activated signal of a combo box answer to the user alone.
void frmExportPDF::connectControls()
{
    outputtabs::connectPageTabs(
        this, vsbNbrPicPDF, [this](int k) { vsbNbrPicPDF_Change(k); }, [this] { PDF_Actualiser_Apercu(); },
        [this] { PDF_Actualiser_Apercu(); });
    // Switching the title position makes two buttons toggle, one off and one on. The test on the
    // new state lets the handler run once, for the button that became checked.
    for (int i = 0; i < 3; ++i) {
        connect(optPosTitre[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optPosTitre_Click(i);
        });
        // The three title boxes hold the same text.
        connect(txtTitre[size_t(i)], &QPlainTextEdit::textChanged, this, [this, i] {
            // The edited box is the source and its text is copied to the two others. Boxes that
            // already hold the same text are left alone, since setPlainText would reset their
            // cursor and undo history.
            const QString t = txtTitre[size_t(i)]->toPlainText();
            for (int k = 0; k < 3; ++k)
                if (k != i && txtTitre[size_t(k)]->toPlainText() != t) {
                    // Without the blocker each copy would emit textChanged and run this same
                    // handler again, with one more preview redraw for each box.
                    const QSignalBlocker block(txtTitre[size_t(k)]);
                    txtTitre[size_t(k)]->setPlainText(t);
                }
            PDF_Actualiser_Apercu();
        });
    }
    // Each sort level l owns buttons 2l and 2l+1, so level 2 uses 4 and 5. Listening to the odd
    // one is enough: it toggles on when picked and off when its partner is picked, so one
    // connection catches both directions without a double call.
    for (int l = 0; l < 4; ++l)
        connect(optTri[size_t(2 * l + 1)], &QRadioButton::toggled, this, [this, l] { optTri_Click(l); });
    connect(txtNamePDF, &QLineEdit::textChanged, this, [this] { txtNamePDF_Change(); });
    connect(cmdOpenFile, &QPushButton::clicked, this, [this] { cmdOpenFile_Click(); });
    connect(cmdVisuPDF, &QPushButton::clicked, this, [this] { cmdVisuPDF_Click(); });
    // activated fires on a user's choice only, so setting the index from code does not run
    // dlbPDF_Change.
    connect(dlbPDF, &QComboBox::activated, this, [this] { dlbPDF_Change(); });
    connect(cmdDossier, &QPushButton::clicked, this, [this] {
        // A cancelled folder dialog returns an empty string, and the current folder is then kept.
        const QString d = CommonDialog::getExistingDirectory(QString(), m_folder);
        if (!d.isEmpty())
            setPdfFolder(d);
    });
    connect(cmdCreate, &QPushButton::clicked, this, [this] { cmdCreate_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Controls whose change only redraws the preview.
    for (QComboBox *c : {cboFormat, cboLargPic, cboPicTitre, cboSizeLogo, cboAlign[0], cboAlign[1]})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { PDF_Actualiser_Apercu(); });
    for (QCheckBox *c : {chkEntete, chkSousLabel, chkTitre[0], chkTitre[1], chkLogo[0], chkLogo[1], chkCartouche[0],
                         chkCartouche[1], chkCartouche[2]})
        connect(c, &QCheckBox::toggled, this, [this] { PDF_Actualiser_Apercu(); });
    // These indexes are the options for automatic line return, frames around photos and labels,
    // the URL link on photos, and name above first name, in the order of the captions in
    // optionsTab.
    for (int i : {3, 4, 7, 8})
        connect(chkOption[size_t(i)], &QCheckBox::toggled, this, [this] { PDF_Actualiser_Apercu(); });
    connect(txtAdresse, &QPlainTextEdit::textChanged, this, [this] { PDF_Actualiser_Apercu(); });
    // The font choice goes to the INI file at once, without waiting for the PDF to be created.
    // What is stored is the position in the list, so reordering the font list would change the
    // meaning of saved values.
    connect(cboFontSel, &QComboBox::activated, this, [this](int index) {
        EcrireINI(m_ctx.iniPath, QStringLiteral("Options"), QStringLiteral("Font PDF"), QString::number(index));
    });
}

// Loads the board's settings and fills the whole dialog. m_chargement stays true from before the
// first control is touched until the tabs are loaded, and messages are held back until the
// controls and the preview are up to date.
void frmExportPDF::PDF_LoadForm()
{
    m_chargement = true;
    // Tab 6 is selected while loading. Only a successful load moves on to the first tab, so after
    // a failure the dialog stays here.
    sstPrint->setCurrentIndex(6);
    // The namespace qualifier matters: a bare PDF_LoadForm would name this method itself instead
    // of the free function that reads the settings.
    m_load = pdfdialog::PDF_LoadForm(m_ctx);
    // Kept as the starting point of snapshot, which overwrites only what the controls show.
    m_base = m_load.settings;
    applySettings(m_base);
    m_tabs->load(m_base);
    m_chargement = false;
    if (m_load.ok)
        sstPrint->setCurrentIndex(0);
    // m_chargement is already false here, so this call draws the preview from the finished state.
    PDF_Actualiser_Apercu();
    if (!m_load.ok)
        MsgBox(m_load.message(), vbOKOnly);
    // Warnings are shown one box at a time, whether or not the load succeeded.
    for (const QString &warning : m_load.warnings)
        MsgBox(warning, vbInformation, QStringLiteral("Ombrix - Erreur sur format d'image"));
}

// Copies the settings into the controls. Lists are filled before an index is selected in them,
// because an index set on an empty combo box has no effect. Several click handlers are called by
// hand, since setting a control to the value it already has emits no signal.
void frmExportPDF::applySettings(const PdfExportSettings &s)
{
    outputtabs::fillSortLists(*this, s.cboTriListe(), m_formReady);
    const QStringList libres = s.freeColumnNames();
    cboLink->clear();
    // The prompt takes index 0, so in cboLink free column n sits at index n + 1, while in
    // cboImages and cboCol_EMail the same column sits at index n.
    cboLink->addItem(QStringLiteral("(Sélectionner colonne)"));
    cboLink->addItems(libres);
    cboLink->setEnabled(false);
    cboImages->clear();
    cboImages->addItems(libres);
    cboCol_EMail->clear();
    cboCol_EMail->addItems(libres);
    outputtabs::showConditionFields(*this, s.lstConditionsChamps);

    m_tabs->fields().fill(s.flgNameCol);

    // Sort levels, directions and value grids (each grid filled in its level's direction).
    for (int l = 0; l < 4; ++l) {
        // A stored direction of 1 checks the odd button of the pair, anything else the even one:
        // level 3 with value 1 checks button 7, with value 0 button 6.
        optTri[size_t(2 * l + (s.optTri[size_t(l)] == 1 ? 1 : 0))]->setChecked(true);
        cboTri[size_t(l)]->setCurrentIndex(s.cboTri[size_t(l)]);
        cboTri_Click(l);
    }
    for (int l = 0; l < 4; ++l)
        setTriState(chkTri[size_t(l)], s.chkTri[size_t(l)]);
    setTriState(chkSousLabel, s.chkSousLabel);
    setTriState(chkTextIntro, s.chkTextIntro);
    cboLink->setCurrentIndex(s.cboLink);

    cboFormat->setCurrentIndex(s.cboFormat);
    cboAlign[0]->setCurrentIndex(s.cboAlign[0]);
    cboAlign[1]->setCurrentIndex(s.cboAlign[1]);
    for (int k = 0; k < 2; ++k) {
        // With signals blocked the change handler does not run, so the label beside the scroll bar
        // has to be written here as well. The margins below follow the same pattern.
        const QSignalBlocker block(vsbNbrPicPDF[size_t(k)]);
        vsbNbrPicPDF[size_t(k)]->setValue(s.vsbNbrPicPDF[size_t(k)]);
        lblNbrPicPDF[size_t(k)]->setText(QString::number(s.vsbNbrPicPDF[size_t(k)]));
    }
    // Any value other than 0 selects the second button, which keeps the array index valid whatever
    // was stored. The other two-button groups are read the same way.
    optOrientation[size_t(s.optOrientation == 0 ? 0 : 1)]->setChecked(true);
    cboLargPic->setCurrentIndex(s.cboLargPic);
    optEnteteBadge[size_t(s.optEnteteBadge == 0 ? 0 : 1)]->setChecked(true);
    setTriState(chkEntete, s.chkEntete);
    for (int i = 5; i >= 0; --i) {
        const QSignalBlocker block(vsbMarge[size_t(i)]);
        vsbMarge[size_t(i)]->setValue(s.vsbMarge[size_t(i)]);
        txtMarge[size_t(i)]->setText(QStringLiteral("%1 mm").arg(s.vsbMarge[size_t(i)]));
    }

    txtAdresse->setPlainText(s.txtAdresse);
    cboSizeLogo->setCurrentIndex(s.cboSizeLogo);
    cboFontSel->setCurrentIndex(s.cboFontSel);
    for (int i = 0; i < 5; ++i)
        cboSizeFont[size_t(i)]->setCurrentIndex(s.cboSizeFont[size_t(i)]);

    setPdfFolder(s.dibPDF);
    {
        // Blocked so that filling in the stored name does not run txtNamePDF_Change as if the user
        // had typed it.
        const QSignalBlocker block(txtNamePDF);
        txtNamePDF->setText(s.txtNamePDF);
    }
    for (int i = 0; i < 6; ++i)
        paintColour(i, s.picColor[size_t(i)]);

    cboPicTitre->setCurrentIndex(s.cboPicTitre);
    // Only the middle box is filled. The textChanged handler from connectControls copies the text
    // to boxes 0 and 2, and snapshot reads box 0, so that connection must exist by now and this
    // box's signals must not be blocked.
    txtTitre[1]->setPlainText(s.txtTitre);
    txtTitrePageGarde->setPlainText(s.txtTitrePageGarde);
    // A stored position outside 0 to 2 is pulled to the nearest end, so 5 becomes 2 and -1 becomes
    // 0.
    optPosTitre[size_t(qBound(0, s.optPosTitre, 2))]->setChecked(true);
    // Called directly because toggled is not emitted when the button was already checked.
    optPosTitre_Click(qBound(0, s.optPosTitre, 2));

    for (int i = 0; i < 9; ++i)
        setTriState(chkOption[size_t(i)], s.chkOption[size_t(i)]);
    for (int i = 0; i < 2; ++i) {
        setTriState(chkTitre[size_t(i)], s.chkTitre[size_t(i)]);
        setTriState(chkLogo[size_t(i)], s.chkLogo[size_t(i)]);
    }
    for (int i = 0; i < 3; ++i) {
        setTriState(chkCartouche[size_t(i)], s.chkCartouche[size_t(i)]);
        txtCartouche[size_t(i)]->setText(s.txtCartouche[size_t(i)]);
    }
    optPages[size_t(s.optPages == 0 ? 0 : 1)]->setChecked(true);
    optPages_Click(s.optPages == 0 ? 0 : 1);
    txtPages->setText(s.txtPages);
    cboPagesPaires->setCurrentIndex(s.cboPagesPaires);
    setTriState(chkShell, s.chkShell);
    optShell[size_t(s.optShell == 0 ? 0 : 1)]->setChecked(true);

    lstListeConditions->clear();
    lstListeConditions->addItems(s.lstListeConditions);
    optETOU[0]->setEnabled(lstListeConditions->count() > 0);
    optETOU[1]->setEnabled(lstListeConditions->count() > 0);
    txtEquaCond->setText(s.txtEquaCond);
    // The star tells the user that a condition is in force without opening the tab. An equation
    // made only of blanks counts as empty.
    sstPrint->setTabText(3, s.txtEquaCond.trimmed().isEmpty() ? QStringLiteral("4 - Conditions")
                                                               : QStringLiteral("4 - Conditions (*)"));

    // With no free column the index is -1, meaning no selection. Otherwise the box already stands
    // on 0 after addItems, so this call emits nothing and cboImages_Click has to be called by
    // hand.
    cboImages->setCurrentIndex(libres.isEmpty() ? -1 : 0);
    cboImages_Click();
    sldIMAGE_Width->setValue(s.sldIMAGE_Width);
    setTriState(chkIMAGES_View, s.chkIMAGES_View);
    optComPos[size_t(qBound(0, s.optComPos, 2))]->setChecked(true);
    txtCommentaires->setPlainText(s.txtCommentaires);
    // The alignment zone has no control that holds its value; m_zone is the record and the squares
    // only display it.
    m_zone = s.picAlign;
    paintZones(m_zone);
    setTriState(chkSendEmail, s.chkSendEmail);
    cboCol_EMail->setCurrentIndex(s.cboCol_EMail);
    txtTitreMsgEmail->setText(s.txtTitreMsgEmail);
    txtCorpsMsgEmail->setPlainText(s.txtCorpsMsgEmail);
    setTriState(chkEmail_WithDate, s.chkEmail_WithDate);

    // The layout format last.
    optFormat[size_t(qBound(0, s.optFormat, 7))]->setChecked(true);
    optFormat_Click(qBound(0, s.optFormat, 7));
}

// Builds a settings object from the current state of the controls without changing the dialog. It
// starts as a copy of m_base, so a value that nothing below overwrites keeps what was loaded.
PdfExportSettings frmExportPDF::snapshot() const
{
    PdfExportSettings s = m_base;
    s.txtNamePDF = txtNamePDF->text();
    s.dibPDF = m_folder;
    s.chkShell = triState(chkShell);
    s.optShell = choix(optShell);
    // The format comes from m_chosenFormat, not from the state of the optFormat buttons.
    s.optFormat = m_chosenFormat;
    s.cboFormat = cboFormat->currentIndex();
    s.optOrientation = choix(optOrientation);
    s.cboLargPic = cboLargPic->currentIndex();
    s.chkEntete = triState(chkEntete);
    s.optEnteteBadge = choix(optEnteteBadge);
    for (int k = 0; k < 2; ++k) {
        s.vsbNbrPicPDF[size_t(k)] = vsbNbrPicPDF[size_t(k)]->value();
        s.cboAlign[size_t(k)] = cboAlign[size_t(k)]->currentIndex();
    }
    for (int i = 0; i < 6; ++i)
        s.vsbMarge[size_t(i)] = vsbMarge[size_t(i)]->value();
    outputtabs::takeFieldsTab(*this, s, true);
    // The copy of m_base already holds the loaded conditions. Without this clear the list would be
    // appended to them and the old ones would appear twice.
    s.lstListeConditions.clear();
    for (int i = 0; i < lstListeConditions->count(); ++i)
        s.lstListeConditions << lstListeConditions->item(i)->text();
    s.txtEquaCond = txtEquaCond->text();
    outputtabs::takeSortLevels(*this, m_tabs->sort(), s, true);
    s.cboPicTitre = cboPicTitre->currentIndex();
    // Any of the three title boxes would do, as they are kept equal. QPlainTextEdit returns lines
    // separated by a bare line feed, so each multi-line text passes through toCrLf.
    s.txtTitre = toCrLf(txtTitre[0]->toPlainText());
    s.optPosTitre = choix(optPosTitre);
    for (int i = 0; i < 2; ++i) {
        s.chkTitre[size_t(i)] = triState(chkTitre[size_t(i)]);
        s.chkLogo[size_t(i)] = triState(chkLogo[size_t(i)]);
    }
    s.txtTitrePageGarde = toCrLf(txtTitrePageGarde->toPlainText());
    s.txtAdresse = toCrLf(txtAdresse->toPlainText());
    s.cboSizeLogo = cboSizeLogo->currentIndex();
    for (int i = 0; i < 9; ++i)
        s.chkOption[size_t(i)] = triState(chkOption[size_t(i)]);
    // An empty combo box reports -1. It is raised to 0, which in cboLink is the prompt entry.
    s.cboLink = qMax(0, cboLink->currentIndex());
    s.picColor = m_colours;
    s.cboFontSel = cboFontSel->currentIndex();
    for (int i = 0; i < 5; ++i)
        s.cboSizeFont[size_t(i)] = cboSizeFont[size_t(i)]->currentIndex();
    s.optPages = choix(optPages);
    s.txtPages = txtPages->text();
    s.cboPagesPaires = cboPagesPaires->currentIndex();
    for (int i = 0; i < 3; ++i) {
        s.chkCartouche[size_t(i)] = triState(chkCartouche[size_t(i)]);
        s.txtCartouche[size_t(i)] = txtCartouche[size_t(i)]->text();
    }
    s.cboImages = cboImages->currentIndex();
    s.chkIMAGES_View = triState(chkIMAGES_View);
    s.sldIMAGE_Width = sldIMAGE_Width->value();
    s.txtCommentaires = toCrLf(txtCommentaires->toPlainText());
    s.optComPos = choix(optComPos);
    s.picAlign = m_zone;
    s.chkSendEmail = triState(chkSendEmail);
    s.cboCol_EMail = qMax(0, cboCol_EMail->currentIndex());
    s.txtTitreMsgEmail = txtTitreMsgEmail->text();
    s.txtCorpsMsgEmail = toCrLf(txtCorpsMsgEmail->toPlainText());
    s.chkEmail_WithDate = triState(chkEmail_WithDate);
    return s;
}

// Records the colour and shows it on its swatch. m_colours must be updated here because snapshot
// takes the colours from it, not from the widgets. Index 0 also recolours the text of the three
// title boxes, and index 3 that of the company address.
void frmExportPDF::paintColour(int index, quint32 c)
{
    m_colours[size_t(index)] = c;
    setBackgroundColour(picColor[size_t(index)], qColorOf(c));
    if (index == 0)
        for (QPlainTextEdit *t : txtTitre) {
            QPalette p = t->palette();
            p.setColor(QPalette::Text, qColorOf(c));
            t->setPalette(p);
        }
    if (index == 3) {
        QPalette p = txtAdresse->palette();
        p.setColor(QPalette::Text, qColorOf(c));
        txtAdresse->setPalette(p);
    }
}

// Repaints all nine squares on each call, so the earlier mark disappears without having to be
// remembered. A value outside 0 to 8 leaves every square unmarked.
void frmExportPDF::paintZones(int marked)
{
    for (int i = 0; i < 9; ++i)
        setBackgroundColour(picAlign[size_t(i)], i == marked ? QColor(255, 0, 0) : palette().color(QPalette::Window));
}

} // namespace ombrix::pdfdialog
