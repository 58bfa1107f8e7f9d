// The PDF dialog's handlers: filling the controls from the board's settings, keeping them
// consistent, the snapshot the export reads, and the Create command.
#include "pdfdialog/forms/frmADOBE.h"

#include "pdfdialog/PdfCreateChecks.h"
#include "pdfdialog/PdfPreview.h"
#include "pdfdialog/PdfSettingsStore.h"
#include "pdfdialog/PdfText.h"
#include "pdfdialog/forms/PdfPreviewWidget.h"
#include "pdfdialog/forms/frmChoicePDF.h"
#include "platform/CommonDialog.h"
#include "platform/FlexGrid.h"
#include "platform/IniFile.h"
#include "platform/MsgBox.h"
#include "platform/Win1252.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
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

namespace {

// Maps the three check states to the stored numbers: 0 clear, 1 checked, 2 greyed. Qt numbers them
// differently (PartiallyChecked is 1, Checked is 2), so a plain cast would swap the last two.
int etat(const QCheckBox *c)
{
    return c->checkState() == Qt::Checked ? 1 : (c->checkState() == Qt::PartiallyChecked ? 2 : 0);
}

// Inverse of etat; a number other than 1 or 2 clears the box.
void fixeEtat(QCheckBox *c, int v)
{
    c->setCheckState(v == 1 ? Qt::Checked : (v == 2 ? Qt::PartiallyChecked : Qt::Unchecked));
}

// Red sits in the lowest byte, then green, then blue, the reverse of the usual #RRGGBB reading:
// 255 is pure red and 0xFF0000 is pure blue. The top byte is ignored.
QColor couleur(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Inverse of couleur. QColor(255, 128, 0) gives 255 + 128 * 256 = 33023; alpha is dropped.
quint32 nombre(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// The palette alone is not enough, since some widget styles ignore it when drawing buttons; the
// style sheet forces the same colour.
void fond(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
}

// Index of the first checked button in the group. A group with nothing checked also gives 0, so
// the caller cannot tell that case from the first button being chosen.
int choix(const auto &buttons)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return int(i);
    return 0;
}

// Asks the reader for the size instead of loading the image into a pixmap. A missing file, or one
// whose size cannot be read, gives an invalid QSizeF rather than 0 x 0.
QSizeF tailleImage(const QString &path)
{
    if (!FileExists(path))
        return {};
    const QSize s = QImageReader(path).size();
    return s.isValid() ? QSizeF(s) : QSizeF();
}

} // namespace

// Ties each control to its handler. It has to run before appliquer fills the dialog, because some
// values reach their controls only through these connections, such as the title text copied
// between its three boxes.
void frmADOBE::connecter()
{
    // A radio button emits toggled when it is cleared as well as when it is set; the test on the
    // flag makes one change of choice run the handler once, for the new button.
    for (int i = 0; i < 8; ++i)
        connect(optFormat[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optFormat_Click(i);
        });
    for (int i = 0; i < 2; ++i) {
        connect(optOrientation[size_t(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                PDF_Actualiser_Apercu();
        });
        connect(vsbNbrPicPDF[size_t(i)], &QScrollBar::valueChanged, this, [this, i] { vsbNbrPicPDF_Change(i); });
        connect(optPages[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optPages_Click(i);
        });
    }
    for (int i = 0; i < 6; ++i) {
        connect(vsbMarge[size_t(i)], &QScrollBar::valueChanged, this, [this, i] { vsbMarge_Change(i); });
        connect(picColor[size_t(i)], &QToolButton::clicked, this, [this, i] { picColor_Click(i); });
    }
    for (int i = 0; i < 3; ++i) {
        connect(optPosTitre[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optPosTitre_Click(i);
        });
        // The three title boxes hold the same text.
        connect(txtTitre[size_t(i)], &QPlainTextEdit::textChanged, this, [this, i] {
            const QString t = txtTitre[size_t(i)]->toPlainText();
            // Typing in one box rewrites the two others. The blocker stops their own textChanged
            // from coming back here, and boxes that already match are left alone because
            // setPlainText would reset their caret and undo history.
            for (int k = 0; k < 3; ++k)
                if (k != i && txtTitre[size_t(k)]->toPlainText() != t) {
                    const QSignalBlocker block(txtTitre[size_t(k)]);
                    txtTitre[size_t(k)]->setPlainText(t);
                }
            PDF_Actualiser_Apercu();
        });
    }
    for (int i = 0; i < 36; ++i)
        connect(picEtq[size_t(i)], &QToolButton::clicked, this, [this, i] { picEtq_Click(i); });
    for (int i = 0; i < 9; ++i)
        connect(picAlign[size_t(i)], &QToolButton::clicked, this, [this, i] { picAlign_Click(i); });
    for (int l = 0; l < 4; ++l) {
        connect(cboTri[size_t(l)], &QComboBox::currentIndexChanged, this, [this, l] { cboTri_Click(l); });
        // Only the odd button of each pair is connected. Its toggled fires both when it is set and
        // when it is cleared, so one change of direction reverses the level's list once;
        // connecting the even button too would reverse it twice and undo the change.
        connect(optTri[size_t(2 * l + 1)], &QRadioButton::toggled, this, [this, l] { optTri_Click(l); });
        connect(chkTri[size_t(l)], &QCheckBox::toggled, this, [this] { PDF_Actualiser_Apercu(); });
    }
    connect(chkNbr_Etq, &QCheckBox::toggled, this, [this] { chkNbr_Etq_Click(); });
    connect(imgRecentrer, &QPushButton::clicked, this, [this] { imgRecentrer_Click(); });
    connect(txtNamePDF, &QLineEdit::textChanged, this, [this] { txtNamePDF_Change(); });
    connect(cmdOpenFile, &QPushButton::clicked, this, [this] { cmdOpenFile_Click(); });
    connect(cmdVisuPDF, &QPushButton::clicked, this, [this] { cmdVisuPDF_Click(); });
    // The activated signal comes only from a choice made by the user, so setting the index from
    // code does not change the folder.
    connect(dlbPDF, &QComboBox::activated, this, [this] { dlbPDF_Change(); });
    connect(cmdDossier, &QPushButton::clicked, this, [this] {
        const QString d = CommonDialog::getExistingDirectory(QString(), m_dossier);
        if (!d.isEmpty())
            setDossierPDF(d);
    });
    connect(cmdCreate, &QPushButton::clicked, this, [this] { cmdCreate_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Controls whose change only redraws the preview.
    for (QComboBox *c : {cboFormat, cboLargPic, cboPicTitre, cboSizeLogo, cboAlign[0], cboAlign[1]})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { PDF_Actualiser_Apercu(); });
    for (QCheckBox *c : {chkEntete, chkSousLabel, chkTitre[0], chkTitre[1], chkLogo[0], chkLogo[1], chkCartouche[0],
                         chkCartouche[1], chkCartouche[2]})
        connect(c, &QCheckBox::toggled, this, [this] { PDF_Actualiser_Apercu(); });
    for (int i : {3, 4, 7, 8})
        connect(chkOption[size_t(i)], &QCheckBox::toggled, this, [this] { PDF_Actualiser_Apercu(); });
    connect(txtAdresse, &QPlainTextEdit::textChanged, this, [this] { PDF_Actualiser_Apercu(); });
    // The font choice is written to the INI file at once, without waiting for Create. As activated
    // ignores setCurrentIndex, loading the settings does not write it back.
    connect(cboFontSel, &QComboBox::activated, this, [this](int index) {
        EcrireINI(m_ctx.iniPath, QStringLiteral("Options"), QStringLiteral("Font PDF"), QString::number(index));
    });
}

void frmADOBE::PDF_LoadForm()
{
    // While this flag is set, the handlers triggered by filling the controls neither redraw the
    // preview, nor tick boxes on the first sort level, nor reverse a value list. Without it,
    // loading would alter the settings being loaded.
    m_chargement = true;
    // This tab stays in front if the load fails; the first tab is selected only on success.
    sstPrint->setCurrentIndex(6);
    m_load = pdfdialog::PDF_LoadForm(m_ctx);
    // The loaded settings are kept as the base of each snapshot, so values that no control holds,
    // such as the logo path, survive.
    m_base = m_load.settings;
    appliquer(m_base);
    m_chargement = false;
    if (m_load.ok)
        sstPrint->setCurrentIndex(0);
    // One redraw for the whole load, possible only now that the loading flag is down.
    PDF_Actualiser_Apercu();
    if (!m_load.ok)
        MsgBox(m_load.message(), vbOKOnly);
}

// Copies the settings into the controls. The order matters: lists are filled before an index is
// selected in them, and handlers are called directly where setting a control to the value it
// already has would emit no signal.
void frmADOBE::appliquer(const PdfExportSettings &s)
{
    // Lists filled from the board's columns.
    m_formPret = false;
    // Refilling a combo moves its index and emits currentIndexChanged. With m_formPret down,
    // cboTri_Click returns at once instead of working on levels that are still half filled.
    for (int l = 0; l < 4; ++l) {
        cboTri[size_t(l)]->clear();
        cboTri[size_t(l)]->addItems(s.cboTriListe());
    }
    m_formPret = true;
    const QStringList libres = s.colonnesLibres();
    cboLink->clear();
    // The prompt takes index 0, so the free columns start at index 1 in this list, whereas in
    // cboImages and cboCol_EMail they start at 0.
    cboLink->addItem(QStringLiteral("(Sélectionner colonne)"));
    cboLink->addItems(libres);
    cboLink->setEnabled(false);
    cboImages->clear();
    cboImages->addItems(libres);
    cboCol_EMail->clear();
    cboCol_EMail->addItems(libres);
    lstConditions[0]->clear();
    lstConditions[0]->addItems(s.lstConditionsChamps);
    if (lstConditions[0]->count() > 0)
        lstConditions[0]->setCurrentRow(0);
    lstConditions[1]->setCurrentRow(0);

    // Shown fields.
    FlexGridModel &g = *flgNameColModel;
    g.setCols(3);
    // One extra row for the headings: field r of the settings is grid row r + 1, here and in
    // snapshot.
    g.setRows(int(s.flgNameCol.size()) + 1);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setTextMatrix(0, 0, QStringLiteral("Libellé à afficher"));
    g.setTextMatrix(0, 1, QStringLiteral("Texte introductif"));
    g.setTextMatrix(0, 2, QStringLiteral("A afficher"));
    for (int r = 0; r < s.flgNameCol.size(); ++r) {
        g.setTextMatrix(r + 1, 0, s.flgNameCol[r].label);
        g.setTextMatrix(r + 1, 1, s.flgNameCol[r].intro);
        g.setTextMatrix(r + 1, 2, s.flgNameCol[r].shown);
        g.setCellAlignment(r + 1, 2, FlexGridModel::AlignCenter);
    }

    // Sort levels, directions and value grids.
    m_valeursTri = s.flgTri;
    for (int l = 0; l < 4; ++l) {
        // Each level owns two buttons, 2 * l and 2 * l + 1; level 2 with direction 1 checks button
        // 5. The direction is set before the column because cboTri_Click reads it to build the
        // value list.
        optTri[size_t(2 * l + (s.optTri[size_t(l)] == 1 ? 1 : 0))]->setChecked(true);
        cboTri[size_t(l)]->setCurrentIndex(s.cboTri[size_t(l)]);
        // Called directly because a saved index of 0 equals the index left by the refill and emits
        // nothing, yet the level's frames, buttons and grid still have to be put in the matching
        // state.
        cboTri_Click(l);
    }
    // cboTri_Click has just replaced the lists with values computed from the document. The saved
    // lists go back in, so that the order stored in the settings is the one shown and exported.
    m_valeursTri = s.flgTri;
    for (int l = 0; l < 4; ++l) {
        flgTri[size_t(l)]->clear();
        flgTri[size_t(l)]->addItems(m_valeursTri[size_t(l)]);
        fixeEtat(chkTri[size_t(l)], s.chkTri[size_t(l)]);
    }
    fixeEtat(chkSousLabel, s.chkSousLabel);
    fixeEtat(chkTextIntro, s.chkTextIntro);
    cboLink->setCurrentIndex(s.cboLink);

    cboFormat->setCurrentIndex(s.cboFormat);
    cboAlign[0]->setCurrentIndex(s.cboAlign[0]);
    cboAlign[1]->setCurrentIndex(s.cboAlign[1]);
    for (int k = 0; k < 2; ++k) {
        // With signals on, vsbNbrPicPDF_Change would test the new count against margins not loaded
        // yet and could put the old one back. The label is therefore written by hand; casesValides
        // reads the label, not the bar.
        const QSignalBlocker block(vsbNbrPicPDF[size_t(k)]);
        vsbNbrPicPDF[size_t(k)]->setValue(s.vsbNbrPicPDF[size_t(k)]);
        lblNbrPicPDF[size_t(k)]->setText(QString::number(s.vsbNbrPicPDF[size_t(k)]));
    }
    optOrientation[size_t(s.optOrientation == 0 ? 0 : 1)]->setChecked(true);
    cboLargPic->setCurrentIndex(s.cboLargPic);
    optEnteteBadge[size_t(s.optEnteteBadge == 0 ? 0 : 1)]->setChecked(true);
    fixeEtat(chkEntete, s.chkEntete);
    for (int i = 5; i >= 0; --i) {
        // Blocked for the same reason as the counts: a margin must not be judged while the others
        // still hold old values.
        const QSignalBlocker block(vsbMarge[size_t(i)]);
        vsbMarge[size_t(i)]->setValue(s.vsbMarge[size_t(i)]);
        txtMarge[size_t(i)]->setText(QStringLiteral("%1 mm").arg(s.vsbMarge[size_t(i)]));
    }

    // Logo, address and fonts.
    picLogo->clear();
    if (FileExists(s.Chemin_Logo))
        picLogo->setPixmap(QPixmap(s.Chemin_Logo).scaled(picLogo->size(), Qt::KeepAspectRatio));
    txtAdresse->setPlainText(s.txtAdresse);
    cboSizeLogo->setCurrentIndex(s.cboSizeLogo);
    cboFontSel->setCurrentIndex(s.cboFontSel);
    for (int i = 0; i < 5; ++i)
        cboSizeFont[size_t(i)]->setCurrentIndex(s.cboSizeFont[size_t(i)]);

    // File area.
    setDossierPDF(s.dibPDF);
    {
        // Keeps a saved name from opening the refused character message during the load.
        const QSignalBlocker block(txtNamePDF);
        txtNamePDF->setText(s.txtNamePDF);
    }
    for (int i = 0; i < 6; ++i)
        peindreCouleur(i, s.picColor[size_t(i)]);

    // Titles.
    picTitre->clear();
    if (!s.picTitre.isEmpty())
        picTitre->setPixmap(QPixmap(s.picTitre).scaled(picTitre->size(), Qt::KeepAspectRatio));
    cboPicTitre->setCurrentIndex(s.cboPicTitre);
    // Filling the middle box is enough: its textChanged handler copies the text to the two others,
    // including txtTitre[0], which snapshot reads.
    txtTitre[1]->setPlainText(s.txtTitre);
    txtTitrePageGarde->setPlainText(s.txtTitrePageGarde);
    optPosTitre[size_t(qBound(0, s.optPosTitre, 2))]->setChecked(true);
    // The handler shows the right title box even when the button was already checked and emitted
    // nothing. The bound keeps a damaged setting from indexing outside the three buttons.
    optPosTitre_Click(qBound(0, s.optPosTitre, 2));

    // Option items.
    for (int i = 0; i < 9; ++i)
        fixeEtat(chkOption[size_t(i)], s.chkOption[size_t(i)]);
    for (int i = 0; i < 2; ++i) {
        fixeEtat(chkTitre[size_t(i)], s.chkTitre[size_t(i)]);
        fixeEtat(chkLogo[size_t(i)], s.chkLogo[size_t(i)]);
    }
    for (int i = 0; i < 3; ++i) {
        fixeEtat(chkCartouche[size_t(i)], s.chkCartouche[size_t(i)]);
        txtCartouche[size_t(i)]->setText(s.txtCartouche[size_t(i)]);
    }
    optPages[size_t(s.optPages == 0 ? 0 : 1)]->setChecked(true);
    optPages_Click(s.optPages == 0 ? 0 : 1);
    txtPages->setText(s.txtPages);
    cboPagesPaires->setCurrentIndex(s.cboPagesPaires);
    fixeEtat(chkShell, s.chkShell);
    optShell[size_t(s.optShell == 0 ? 0 : 1)]->setChecked(true);

    // Conditions.
    lstListeConditions->clear();
    lstListeConditions->addItems(s.lstListeConditions);
    optETOU[0]->setEnabled(lstListeConditions->count() > 0);
    optETOU[1]->setEnabled(lstListeConditions->count() > 0);
    txtEquaCond->setText(s.txtEquaCond);
    // The star on the tab tells the user that a condition is active without opening it; an
    // equation made only of spaces does not count.
    sstPrint->setTabText(3, s.txtEquaCond.trimmed().isEmpty() ? QStringLiteral("4 - Conditions")
                                                               : QStringLiteral("4 - Conditions (*)"));

    // Category images, comments page, mailing.
    cboImages->setCurrentIndex(libres.isEmpty() ? -1 : 0);
    sldIMAGE_Width->setValue(s.sldIMAGE_Width);
    fixeEtat(chkIMAGES_View, s.chkIMAGES_View);
    optComPos[size_t(qBound(0, s.optComPos, 2))]->setChecked(true);
    txtCommentaires->setPlainText(s.txtCommentaires);
    m_zone = s.picAlign;
    peindreZones(m_zone);
    fixeEtat(chkSendEmail, s.chkSendEmail);
    cboCol_EMail->setCurrentIndex(s.cboCol_EMail);
    txtTitreMsgEmail->setText(s.txtTitreMsgEmail);
    txtCorpsMsgEmail->setPlainText(s.txtCorpsMsgEmail);
    fixeEtat(chkEmail_WithDate, s.chkEmail_WithDate);

    // The layout format last.
    optFormat[size_t(qBound(0, s.optFormat, 7))]->setChecked(true);
    // Called directly for the case where the button was already checked, since m_formatChoisi and
    // the visible frames depend on this handler.
    optFormat_Click(qBound(0, s.optFormat, 7));
}

// Reads the controls into a copy of the loaded settings, so fields without a control keep their
// loaded value. The preview and Create both work from this copy, never from the controls
// themselves.
PdfExportSettings frmADOBE::snapshot() const
{
    PdfExportSettings s = m_base;
    s.txtNamePDF = txtNamePDF->text();
    s.dibPDF = m_dossier;
    s.chkShell = etat(chkShell);
    s.optShell = choix(optShell);
    // Taken from the member that optFormat_Click keeps, not from the buttons.
    s.optFormat = m_formatChoisi;
    s.cboFormat = cboFormat->currentIndex();
    s.optOrientation = choix(optOrientation);
    s.cboLargPic = cboLargPic->currentIndex();
    s.chkEntete = etat(chkEntete);
    s.optEnteteBadge = choix(optEnteteBadge);
    for (int k = 0; k < 2; ++k) {
        s.vsbNbrPicPDF[size_t(k)] = vsbNbrPicPDF[size_t(k)]->value();
        s.cboAlign[size_t(k)] = cboAlign[size_t(k)]->currentIndex();
    }
    for (int i = 0; i < 6; ++i)
        s.vsbMarge[size_t(i)] = vsbMarge[size_t(i)]->value();
    // The label column is not read back. The loop relies on the grid having been filled from the
    // same m_base, one row per field below the heading.
    for (int r = 0; r < s.flgNameCol.size(); ++r) {
        s.flgNameCol[r].intro = flgNameColModel->TextMatrix(r + 1, 1);
        s.flgNameCol[r].shown = flgNameColModel->TextMatrix(r + 1, 2);
    }
    s.chkSousLabel = etat(chkSousLabel);
    s.chkTextIntro = etat(chkTextIntro);
    s.lstListeConditions.clear();
    for (int i = 0; i < lstListeConditions->count(); ++i)
        s.lstListeConditions << lstListeConditions->item(i)->text();
    s.txtEquaCond = txtEquaCond->text();
    for (int l = 0; l < 4; ++l) {
        // An empty combo reports index -1; it is stored as 0, the entry for no sort.
        s.cboTri[size_t(l)] = qMax(0, cboTri[size_t(l)]->currentIndex());
        s.optTri[size_t(l)] = optTri[size_t(2 * l + 1)]->isChecked() ? 1 : 0;
        s.chkTri[size_t(l)] = etat(chkTri[size_t(l)]);
        // Only entries from index 3 upwards are data columns with a value list; for the others an
        // empty list is stored, whatever the member still holds.
        s.flgTri[size_t(l)] = s.cboTri[size_t(l)] >= 3 ? m_valeursTri[size_t(l)] : QStringList();
    }
    s.cboPicTitre = cboPicTitre->currentIndex();
    // toPlainText separates lines with a bare line feed, so multi-line texts go through the CRLF
    // helper before they are stored. Any of the three title boxes would do, as they hold the same
    // text.
    s.txtTitre = Normalise_CRLF(txtTitre[0]->toPlainText());
    s.optPosTitre = choix(optPosTitre);
    for (int i = 0; i < 2; ++i) {
        s.chkTitre[size_t(i)] = etat(chkTitre[size_t(i)]);
        s.chkLogo[size_t(i)] = etat(chkLogo[size_t(i)]);
    }
    s.txtTitrePageGarde = Normalise_CRLF(txtTitrePageGarde->toPlainText());
    s.txtAdresse = Normalise_CRLF(txtAdresse->toPlainText());
    s.cboSizeLogo = cboSizeLogo->currentIndex();
    for (int i = 0; i < 9; ++i)
        s.chkOption[size_t(i)] = etat(chkOption[size_t(i)]);
    s.cboLink = qMax(0, cboLink->currentIndex());
    s.picColor = m_couleurs;
    s.cboFontSel = cboFontSel->currentIndex();
    for (int i = 0; i < 5; ++i)
        s.cboSizeFont[size_t(i)] = cboSizeFont[size_t(i)]->currentIndex();
    s.optPages = choix(optPages);
    s.txtPages = txtPages->text();
    s.cboPagesPaires = cboPagesPaires->currentIndex();
    for (int i = 0; i < 3; ++i) {
        s.chkCartouche[size_t(i)] = etat(chkCartouche[size_t(i)]);
        s.txtCartouche[size_t(i)] = txtCartouche[size_t(i)]->text();
    }
    s.cboImages = cboImages->currentIndex();
    s.chkIMAGES_View = etat(chkIMAGES_View);
    s.sldIMAGE_Width = sldIMAGE_Width->value();
    s.txtCommentaires = Normalise_CRLF(txtCommentaires->toPlainText());
    s.optComPos = choix(optComPos);
    s.picAlign = m_zone;
    s.chkSendEmail = etat(chkSendEmail);
    s.cboCol_EMail = qMax(0, cboCol_EMail->currentIndex());
    s.txtTitreMsgEmail = txtTitreMsgEmail->text();
    s.txtCorpsMsgEmail = Normalise_CRLF(txtCorpsMsgEmail->toPlainText());
    s.chkEmail_WithDate = etat(chkEmail_WithDate);
    return s;
}

// Records the colour and shows it on its button. m_couleurs is what snapshot exports, so a colour
// must be changed through here. Index 0 also colours the text of the title boxes and index 3 that
// of the address.
void frmADOBE::peindreCouleur(int index, quint32 c)
{
    m_couleurs[size_t(index)] = c;
    fond(picColor[size_t(index)], couleur(c));
    if (index == 0)
        for (QPlainTextEdit *t : txtTitre) {
            QPalette p = t->palette();
            p.setColor(QPalette::Text, couleur(c));
            t->setPalette(p);
        }
    if (index == 3) {
        QPalette p = txtAdresse->palette();
        p.setColor(QPalette::Text, couleur(c));
        txtAdresse->setPalette(p);
    }
}

// Exactly one of the nine zones is red; a number outside 0 to 8 marks none.
void frmADOBE::peindreZones(int marked)
{
    for (int i = 0; i < 9; ++i)
        fond(picAlign[size_t(i)], i == marked ? QColor(255, 0, 0) : palette().color(QPalette::Window));
}

bool frmADOBE::logoPresent() const
{
    return FileExists(m_base.Chemin_Logo);
}

// Judges the margins and counts from the texts beside the bars, not from the bars. A handler must
// therefore write its new text before calling this, and restore it if the answer is no.
bool frmADOBE::casesValides() const
{
    PdfCellCheck c;
    c.portrait = optOrientation[0]->isChecked();
    for (int i = 0; i < 6; ++i)
        c.marges[size_t(i)] = qMax(0, ValEntier(txtMarge[size_t(i)]->text()));
    c.across = ValEntier(lblNbrPicPDF[0]->text());
    c.down = ValEntier(lblNbrPicPDF[1]->text());
    // A logo takes room in the check only if its box is ticked and its file exists.
    c.logoEnTete = logoPresent() && chkLogo[1]->isChecked();
    c.titresTri = chkTitre[1]->isChecked();
    return c.valide();
}

// Adapts the page tab to the layout: 0 and 1 are portrait, 2 and 3 landscape, 4 columns, 5 rows, 6
// and 7 cards. Cards lose the spacing and format frames; columns and rows lose the photo size
// frame.
void frmADOBE::optFormat_Click(int index)
{
    m_formatChoisi = index;
    const bool portrait = index <= 1, paysage = index == 2 || index == 3, colonnes = index == 4, rangees = index == 5,
               carte = index >= 6;
    if (portrait)
        lblLargPic->setText(QStringLiteral("% hauteur photos :"));
    else if (paysage || carte)
        lblLargPic->setText(QStringLiteral("% largeur photos :"));
    fraLargPic->setVisible(portrait || paysage || carte);
    fraEnteteBadge->setVisible(paysage || carte);
    fraEspacement->setVisible(!carte);
    fraFormat->setVisible(!carte);
    // Columns fix the count across and rows the count down, so that bar is greyed. For index 4
    // across is false and down true; for index 5 the reverse. Margin 5, the gap between neighbours
    // across, is greyed for both.
    const bool across = !colonnes, down = !rangees, horizontal = !(colonnes || rangees);
    lblNbr_Etq[0]->setEnabled(across);
    lblNbrPicPDF[0]->setEnabled(across);
    vsbNbrPicPDF[0]->setEnabled(across);
    lblNbr_Etq[1]->setEnabled(down);
    lblNbrPicPDF[1]->setEnabled(down);
    vsbNbrPicPDF[1]->setEnabled(down);
    lblMarge[5]->setEnabled(horizontal);
    vsbMarge[5]->setEnabled(horizontal);
    PDF_Actualiser_Apercu();
}

// Works because the text still shows the old margin when the bar has already moved. With "10 mm"
// shown and the bar dragged to 25, previous is 10 and the text becomes "25 mm"; if the cells no
// longer fit, bar and text both return to 10.
void frmADOBE::vsbMarge_Change(int k)
{
    if (m_dansCheck)
        return;
    const int previous = qMax(0, ValEntier(txtMarge[size_t(k)]->text()));
    const int value = vsbMarge[size_t(k)]->value();
    txtMarge[size_t(k)]->setText(QStringLiteral("%1 mm").arg(value));
    if (!casesValides()) {
        // Refused silently: the previous value comes back (without a new check).
        m_dansCheck = true;
        // setValue calls this handler again; the flag makes that call return before it takes the
        // refused value, still in the text, for the previous one.
        vsbMarge[size_t(k)]->setValue(previous);
        txtMarge[size_t(k)]->setText(QStringLiteral("%1 mm").arg(previous));
        m_dansCheck = false;
    }
    PDF_Actualiser_Apercu();
}

// Same refusal scheme as vsbMarge_Change, with the label holding the previous count.
void frmADOBE::vsbNbrPicPDF_Change(int k)
{
    if (m_dansCheck)
        return;
    const int previous = qMax(0, ValEntier(lblNbrPicPDF[size_t(k)]->text()));
    lblNbrPicPDF[size_t(k)]->setText(QString::number(vsbNbrPicPDF[size_t(k)]->value()));
    if (!casesValides()) {
        m_dansCheck = true;
        vsbNbrPicPDF[size_t(k)]->setValue(previous);
        lblNbrPicPDF[size_t(k)]->setText(QString::number(previous));
        m_dansCheck = false;
    }
    PDF_Actualiser_Apercu();
}

// The three boxes share one text, so changing the position only changes which box is visible.
void frmADOBE::optPosTitre_Click(int index)
{
    for (int i = 0; i < 3; ++i)
        txtTitre[size_t(i)]->setVisible(i == index);
    PDF_Actualiser_Apercu();
}

void frmADOBE::optPages_Click(int index)
{
    txtPages->setEnabled(index == 1);
    lblInfoPages->setEnabled(index == 1);
}

void frmADOBE::txtNamePDF_Change()
{
    // A refused character, typed or pasted, is announced and cut out; the caret stands where it was.
    const QString text = txtNamePDF->text();
    const QChar bad = PDF_Car_Interdit(text);
    if (bad.isNull())
        return;
    // The position is that of the first refused character. Nothing before it is removed, so it is
    // still right after the cut: with * refused, "plan*A" gives 4 and the caret ends between
    // "plan" and "A".
    const int at = text.indexOf(bad);
    MsgBox(PDF_Message_Car_Interdit(bad), vbInformation);
    // setText would otherwise run this handler again on the corrected name.
    const QSignalBlocker block(txtNamePDF);
    txtNamePDF->setText(PDF_Sans_Car_Interdits(text));
    txtNamePDF->setCursorPosition(at);
}

void frmADOBE::imgRecentrer_Click()
{
    std::array<int, 6> m{};
    for (int i = 0; i < 6; ++i)
        m[size_t(i)] = vsbMarge[size_t(i)]->value();
    m = PDF_Recentrer(m);
    // Writing through the bars runs the usual cell check on each margin. The second bar of a pair
    // copies what the first one actually kept, so the two stay equal even if the first was refused
    // or limited by its range. The gaps, 4 and 5, are not written.
    vsbMarge[0]->setValue(m[0]);
    vsbMarge[1]->setValue(vsbMarge[0]->value());
    vsbMarge[2]->setValue(m[2]);
    vsbMarge[3]->setValue(vsbMarge[2]->value());
}

void frmADOBE::picColor_Click(int index)
{
    optColTxt[size_t(index)]->setChecked(true);
    CommonDialogRequest req;
    req.kind = CommonDialogRequest::Colour;
    req.colour = couleur(m_couleurs[size_t(index)]);
    const CommonDialogResult r = CommonDialog::show(req);
    // A cancelled dialog keeps the current colour, though the button's option stays selected.
    if (r.cancelled || !r.colour.isValid())
        return;
    peindreCouleur(index, nombre(r.colour));
    PDF_Actualiser_Apercu();
}

// Opens or closes the 6 by 6 picker for the number of cells. On opening, the current layout is
// highlighted: 2 across and 2 down lights cells 0, 1, 6 and 7. Closing it redraws the preview.
void frmADOBE::chkNbr_Etq_Click()
{
    if (!chkNbr_Etq->isChecked()) {
        fraSel_Etq->hide();
        PDF_Actualiser_Apercu();
        return;
    }
    const int across = ValEntier(lblNbrPicPDF[0]->text()), down = ValEntier(lblNbrPicPDF[1]->text());
    for (int i = 0; i < 36; ++i)
        fond(picEtq[size_t(i)], (i % 6) + 1 <= across && (i / 6) + 1 <= down ? palette().color(QPalette::Highlight)
                                                                             : QColor(255, 255, 255));
    fraSel_Etq->show();
}

void frmADOBE::picEtq_MouseMove(int i)
{
    // The cell under the mouse is the last one of the layout: cell 14 gives 14 % 6 + 1 = 3 across
    // and 14 / 6 + 1 = 3 down.
    const int across = (i % 6) + 1, down = (i / 6) + 1;
    // A single cell has no neighbour and so no gap to set. Otherwise each gap is put at 10, or at
    // 0 and hidden in a direction that has only one cell; a gap chosen earlier is replaced.
    if (across * down == 1) {
        fraEspacement->hide();
    } else {
        fraEspacement->show();
        vsbMarge[4]->setValue(down < 2 ? 0 : 10);
        vsbMarge[4]->setVisible(down >= 2);
        txtMarge[4]->setVisible(down >= 2);
        vsbMarge[5]->setValue(across < 2 ? 0 : 10);
        vsbMarge[5]->setVisible(across >= 2);
        txtMarge[5]->setVisible(across >= 2);
    }
    lblNbrPicPDF[0]->setText(QString::number(across));
    lblNbrPicPDF[1]->setText(QString::number(down));
    for (int k = 0; k < 36; ++k)
        fond(picEtq[size_t(k)], (k % 6) + 1 <= across && (k / 6) + 1 <= down ? QColor(255, 0, 0) : QColor(255, 255, 255));
    vsbNbrPicPDF[0]->setValue(across);
    vsbNbrPicPDF[1]->setValue(down);
}

// Hovering has already set the counts, so the click only unticks the box, whose handler hides the
// picker.
void frmADOBE::picEtq_Click(int)
{
    chkNbr_Etq->setChecked(false);
}

void frmADOBE::picAlign_Click(int index)
{
    m_zone = index;
    // Unlike most settings, the zone goes into the document at once rather than on Create. If the
    // document has no such element none is added, and only m_zone carries the choice.
    if (m_ctx.doc) {
        QDomElement e = m_ctx.doc->elementsByTagName(QStringLiteral("PDFCOMMENTAIRES_Alignment")).item(0).toElement();
        if (!e.isNull()) {
            // The old text is emptied first, otherwise the new number would be appended to it.
            while (!e.firstChild().isNull())
                e.removeChild(e.firstChild());
            e.appendChild(m_ctx.doc->createTextNode(QString::number(index)));
        }
    }
    peindreZones(index);
}

// Keeps the chain of four sort levels consistent. Index 0 means no sort, and 3 or more is a data
// column with its own value grid. A level opens the next one only when it has a sort itself.
void frmADOBE::cboTri_Click(int l)
{
    if (!m_formPret)
        return;
    const int p = qMax(0, cboTri[size_t(l)]->currentIndex());
    if (l <= 1)
        chkTri[size_t(l)]->setVisible(p >= 3);
    // Resetting the deeper combos below emits their signals; with the flag down those nested calls
    // return at once.
    m_formPret = false;
    // Only a change made by the user adjusts the boxes; during the load they come from the
    // settings.
    if (l == 0 && !m_chargement) {
        if (p == 1 || p == 2) {
            chkTri[0]->setChecked(false);
            chkIMAGES_View->setChecked(false);
        } else {
            chkTri[0]->setChecked(true);
        }
    }
    if (p >= 1) {
        optTri[size_t(2 * l)]->setEnabled(true);
        optTri[size_t(2 * l + 1)]->setEnabled(true);
        if (l <= 2)
            fraTri[size_t(l + 1)]->show();
    } else {
        // Clearing a level clears what follows. For l = 1 the directions of levels 1 to 3 are
        // greyed, and levels 2 and 3 are hidden, reset to 0 and lose their values; the frame of
        // level 1 itself stays so it can be chosen again.
        for (int k = l; k < 4; ++k) {
            optTri[size_t(2 * k)]->setEnabled(false);
            optTri[size_t(2 * k + 1)]->setEnabled(false);
        }
        for (int k = l + 1; k < 4; ++k) {
            fraTri[size_t(k)]->hide();
            flgTri[size_t(k)]->hide();
            cmdOrder[size_t(k)]->hide();
            cboTri[size_t(k)]->setCurrentIndex(0);
            m_valeursTri[size_t(k)].clear();
        }
    }
    m_formPret = true;
    // The level's value grid: shown for a data column only.
    const bool grille = p >= 3;
    flgTri[size_t(l)]->setVisible(grille);
    cmdOrder[size_t(l)]->setVisible(grille);
    // The list is rebuilt from the document in the chosen direction, which discards any order held
    // before. This is why appliquer restores the saved lists after calling here.
    m_valeursTri[size_t(l)] =
        grille && m_ctx.doc ? PDF_Valeurs_Tri(*m_ctx.doc, p, optTri[size_t(2 * l + 1)]->isChecked()) : QStringList();
    flgTri[size_t(l)]->clear();
    flgTri[size_t(l)]->addItems(m_valeursTri[size_t(l)]);
    PDF_Actualiser_Apercu();
}

// Reverses the list as it stands instead of rebuilding it, so a saved order is kept, only turned
// round. During the load it does nothing, because the saved list is already in its direction.
void frmADOBE::optTri_Click(int l)
{
    if (m_chargement)
        return;
    // The grid shows the level's order in the level's direction.
    std::reverse(m_valeursTri[size_t(l)].begin(), m_valeursTri[size_t(l)].end());
    flgTri[size_t(l)]->clear();
    flgTri[size_t(l)]->addItems(m_valeursTri[size_t(l)]);
}

// m_dossier is the value that snapshot and the file dialogs use; the widget only displays it. Both
// must change together, so the folder is set through here.
void frmADOBE::setDossierPDF(const QString &folder)
{
    m_dossier = folder;
    dibPDF->setText(folder);
}

void frmADOBE::dlbPDF_Change()
{
    const QString drive = dlbPDF->currentText();
    const QFileInfo fi(drive);
    // A drive that is absent or cannot be read leaves the current folder unchanged.
    if (!fi.isDir() || !fi.isReadable()) {
        hide();
        MsgBox(QStringLiteral("Erreur n°68 : Périphérique non disponible.\r\nVeuillez choisir un autre Lecteur."), vbCritical);
        show();
        return;
    }
    setDossierPDF(drive);
}

void frmADOBE::cmdOpenFile_Click()
{
    const QString file = CommonDialog::getOpenFileName(QString(), m_dossier, QStringLiteral("Fichiers PDF (*.pdf)"));
    if (file.isEmpty())
        return;
    if (FileExists(file)) {
        // Only the name part is taken, and setText passes it through txtNamePDF_Change like typed
        // text.
        txtNamePDF->setText(Nom_Fichier(file));
        txtNamePDF->setFocus();
    } else {
        MsgBox(QStringLiteral("Le fichier sélectionné n'existe pas dans le répertoire choisi."), vbInformation,
               QStringLiteral("OMBRIX - Erreur sur fichier"));
    }
}

// Opens an existing PDF in the system's viewer, proposing the current name; the dialog's own
// fields are not changed.
void frmADOBE::cmdVisuPDF_Click()
{
    CommonDialogRequest req;
    req.kind = CommonDialogRequest::Open;
    req.initialDir = m_dossier;
    req.fileName = Nom_Fichier(txtNamePDF->text());
    req.filter = QStringLiteral("Fichiers PDF (*.pdf)");
    const CommonDialogResult r = CommonDialog::show(req);
    if (r.cancelled || r.fileName.isEmpty())
        return;
    if (FileExists(r.fileName))
        QDesktopServices::openUrl(QUrl::fromLocalFile(r.fileName));
    else
        MsgBox(QStringLiteral("Le fichier sélectionné n'existe pas dans le répertoire choisi."), vbInformation,
               QStringLiteral("OMBRIX - Erreur sur fichier"));
}

void frmADOBE::PDF_Actualiser_Apercu()
{
    // Nothing is drawn during the load, nor before the preview widgets exist, as signals can
    // arrive while the form is being built.
    if (m_chargement || !picApercu[1])
        return;
    const PdfExportSettings s = snapshot();
    PdfPreviewInput in;
    // The input holds only a pointer, so the snapshot has to stay alive until the preview has been
    // computed.
    in.settings = &s;
    in.logo = tailleImage(s.Chemin_Logo);
    in.titre = tailleImage(s.picTitre);
    const PdfPreview preview = pdfdialog::PDF_Actualiser_Apercu(in);
    // When nothing could be drawn, the widgets keep the last preview.
    if (!preview.drawn)
        return;
    for (PdfPreviewWidget *w : picApercu)
        w->setPreview(preview);
    if (!preview.cellLabel.isEmpty())
        for (QLabel *l : lblLargHautCase)
            l->setText(preview.cellLabel);
}

// Runs in a fixed order: checks, overwrite question, settings into the document, board saved,
// photo check, folder remembered, then the choice dialog. Each step can stop the rest, and the
// same snapshot serves them all, so what was checked is what gets exported.
void frmADOBE::cmdCreate_Click()
{
    PdfExportSettings s = snapshot();
    const PdfCreateRefusal refus = PDF_Refus_Creation(s, logoPresent());
    if (refus) {
        // The refusal itself says whether its tab comes forward before the message, so the user
        // sees the field while reading, or after it. A negative tab leaves the current one.
        if (refus.tab >= 0 && refus.tabBeforeMessage)
            sstPrint->setCurrentIndex(refus.tab);
        MsgBox(refus.text, refus.style, refus.title);
        if (refus.tab >= 0 && !refus.tabBeforeMessage)
            sstPrint->setCurrentIndex(refus.tab);
        if (refus.kind == PdfCreateRefusal::NomVide || refus.kind == PdfCreateRefusal::CarInterdit)
            txtNamePDF->setFocus();
        return;
    }
    // The question is about the file that will be written.
    if (FileExists(PDF_Chemin_Cible(s.dibPDF, s.txtNamePDF))
        && MsgBox(QStringLiteral("Un fichier portant le même nom est déjà présent sur ce répertoire.\r\n"
                                 "Voulez-vous écraser le fichier existant ?"),
                  vbYesNo | vbInformation) != vbYes)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_formatChoisi = s.optFormat;
    // The settings must be in the document before saveBoard, or the saved board would keep the old
    // ones.
    if (m_ctx.doc)
        PDF_Enregistrer_Parametres(*m_ctx.doc, s, m_ctx.iniPath);
    m_base.Chemin_Logo = s.Chemin_Logo;
    QString error;
    const bool saved = m_ctx.saveBoard(&error);
    // Restored before any message can appear; an override cursor left in place would cover the
    // whole application.
    QApplication::restoreOverrideCursor();
    if (!saved) {
        MsgBox(QStringLiteral("Le visagerie n'a pas pu être enregistré dans le fichier %1.\r\n%2")
                   .arg(m_ctx.boardPath, error),
               vbCritical, QStringLiteral("OMBRIX - Erreur"));
        return;
    }
    // The photo check is optional. If it says no, the command ends here with the board already
    // saved, but the folder is not remembered.
    if (m_photoCheck && !m_photoCheck())
        return;
    EcrireINI(m_ctx.iniPath, QStringLiteral("File"), QStringLiteral("Path PDF Files"), Avec_Separateur(s.dibPDF.trimmed()));
    runChoice(s);
}

// A runner, when set, takes the place of the dialog. Otherwise the dialog is modal and lives on
// the stack, so the settings it was given outlast it.
void frmADOBE::runChoice(const PdfExportSettings &s)
{
    if (m_choiceRunner) {
        m_choiceRunner(s);
        return;
    }
    frmChoicePDF choice(m_ctx, s, this);
    choice.exec();
}

void frmADOBE::keyPressEvent(QKeyEvent *event)
{
    QDialog::keyPressEvent(event);
}

// Qt sends Enter events to the cell buttons themselves, so the filter turns them into picker
// moves; it works only for widgets it has been installed on. Events still go to the base class, so
// the buttons and the page field react normally.
bool frmADOBE::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        for (int i = 0; i < 36; ++i)
            if (watched == picEtq[size_t(i)]) {
                picEtq_MouseMove(i);
                break;
            }
    } else if (event->type() == QEvent::FocusIn && watched == txtPages) {
        optPages[1]->setChecked(true);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ombrix::pdfdialog
