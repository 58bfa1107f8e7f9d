// The print dialog's controls bound to their behaviour, filled from the board's settings, and the
// snapshot taken from them.
#include "outputs/tabs/forms/ConditionsTabController.h"
#include "outputs/tabs/forms/FieldsTabController.h"
#include "outputs/tabs/forms/FilterTabsSnapshot.h"
#include "outputs/tabs/forms/SortTabController.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "outputs/toolkit/PainterCanvas.h"
#include "outputs/toolkit/PrintText.h"
#include "outputs/tabs/forms/FormHelpers.h"
#include "outputs/tabs/forms/PageTabWiring.h"
#include "outputs/print/dialog/forms/frmPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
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

namespace ombrix::printdialog {

using namespace outputtabs::form;

// Binds the controls to their handlers, fills them from the board's settings and gathers them back
// into a PrintSettings. m_base links the two directions: applySettings() spreads it over the
// controls, and snapshot() starts from a copy of it and overwrites what the controls hold. The tab
// controllers must exist before the settings are applied, since the field rows and conditions are
// filled through them. During the filling, signal blockers and m_chargement hold back handlers
// that would otherwise act on half-set controls.
void frmPrint::linkTabs()
{
    m_conditions = new outputtabs::ConditionsTabController(conditionsControls(sstPrint, 3, QStringLiteral("4 - Conditions")), this);
    // The save callback owns this copy of the context, so a printer link replaced later in m_ctx
    // does not reach it.
    const PrintBoardContext ctx = m_ctx;
    m_sort = new outputtabs::SortTabController(sortControls(), ctx.doc, [ctx](QString *error) { return ctx.saveBoard(error); }, this);

    m_fields = new outputtabs::FieldsTabController(flgNameCol, flgNameColModel, [this] { PRINT_Actualiser_Apercu(); }, this);
}

void frmPrint::connectControls()
{
    outputtabs::connectPageTabs(
        this, vsbNbrEtq, [this](int k) { vsbNbrEtq_Change(k); }, [this] { optOrientation_Click(); },
        [this] { PRINT_Actualiser_Apercu(); });
    for (int i = 0; i < 2; ++i) {
        // Switching between two radio buttons emits toggled twice, once for each; testing for the
        // one turned on gives a single redraw.
        connect(optColor[size_t(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                PRINT_Actualiser_Apercu();
        });
    }
    for (int i = 0; i < 6; ++i)
        connect(lblFont[size_t(i)], &QPushButton::clicked, this, [this, i] { lblFont_Click(i); });
    for (int l = 0; l < 4; ++l) {
        // Each sort level owns two neighbouring buttons: level 2 has numbers 4 and 5. Both call
        // the handler with the level, not with the button's number.
        connect(optTri[size_t(2 * l)], &QRadioButton::toggled, this, [this, l](bool on) {
            if (on)
                optTri_Click(l);
        });
        connect(optTri[size_t(2 * l + 1)], &QRadioButton::toggled, this, [this, l](bool on) {
            if (on)
                optTri_Click(l);
        });
    }
    connect(txtCopies, &QLineEdit::textChanged, this, [this] { txtCopies_Change(); });
    connect(vscCopies, &QScrollBar::valueChanged, this, [this] { vscCopies_Change(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdConfig, &QPushButton::clicked, this, [this] { cmdConfig_Click(); });
    connect(cmdEnd, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdKillPicTitre, &QPushButton::clicked, this, [this] { cmdKillPicTitre_Click(); });
    connect(cmdKillLogo, &QPushButton::clicked, this, [this] { cmdKillLogo_Click(); });
    connect(cmdRAZLogo, &QPushButton::clicked, this, [this] { cmdKillLogo_Click(); });
    connect(flgImages->verticalScrollBar(), &QScrollBar::valueChanged, cmdRAZ, &QWidget::hide);

    // Controls whose change only redraws the preview.
    for (QComboBox *c : {cboLargPic, cboPicTitre, cboSizeLogo, cboAlign[0], cboAlign[1]})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { PRINT_Actualiser_Apercu(); });
    for (QCheckBox *c : {chkSousLabel, chkTitre[0], chkTitre[1], chkLogo[0], chkLogo[1]})
        connect(c, &QCheckBox::toggled, this, [this] { PRINT_Actualiser_Apercu(); });
    for (int i : {0, 6, 7, 8})
        connect(chkOption[size_t(i)], &QCheckBox::toggled, this, [this] { PRINT_Actualiser_Apercu(); });
    for (int i = 0; i < 3; ++i)
        connect(optPosTitre[size_t(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                PRINT_Actualiser_Apercu();
        });
    // The address redraws the preview at each keystroke; the title when its box loses the focus.
    connect(txtAdresse, &QPlainTextEdit::textChanged, this, [this] { PRINT_Actualiser_Apercu(); });
    // QPlainTextEdit has no signal for losing the focus, so eventFilter() watches for the event.
    txtTitre->installEventFilter(this);
}

void frmPrint::loadForm()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Raised until the controls are filled, and lowered on the failure path too; left up, it would
    // make optTri_Click() ignore the user's choices for good.
    m_chargement = true;
    m_load = printdialog::loadPrintSettings(m_ctx);
    QApplication::restoreOverrideCursor();
    // On failure the controls stay unfilled and loaded() returns false, which tells the caller not
    // to show the dialog.
    if (!m_load.ok) {
        m_chargement = false;
        MsgBox(m_load.message(), vbCritical, loadErrorTitle());
        return;
    }
    m_base = m_load.settings;
    applySettings(m_base);
    m_chargement = false;
    sstPrint->setCurrentIndex(0);
    // The stored format last: its handler draws the preview with every setting in place.
    if (m_base.optFormat >= 0) {
        // Blocked so that ticking the button does not run the format handler as well; the direct
        // call below runs it once, even if the button was already ticked.
        const QSignalBlocker block(optFormat[size_t(m_base.optFormat)]);
        optFormat[size_t(m_base.optFormat)]->setChecked(true);
    }
    // A negative format ticks no button but still passes through here, which records it, hides the
    // photo size and badge frames and draws the preview.
    optFormat_Click(m_base.optFormat);
    for (const QString &warning : m_load.warnings)
        MsgBox(warning, vbInformation, QStringLiteral("Ombrix - Erreur sur format d'image"));
}

void frmPrint::showHeader()
{
    // The texts come from m_base alone, so a caller that has reread the printer must store the
    // result there first.
    lblImprimante->setText(m_base.lblImprimante);
    lblFormat->setText(m_base.lblFormat);
    lblDimPrint[0]->setText(QString::number(qRound(m_base.printableWidth)));
    lblDimPrint[1]->setText(QString::number(qRound(m_base.printableHeight)));
}

void frmPrint::applySettings(const PrintSettings &s)
{
    {
        // Without the blocker, ticking the button could run optOrientation_Click(), which rereads
        // the printer and redraws a preview whose settings are not yet in place.
        const QSignalBlocker block(optOrientation[size_t(s.optOrientation)]);
        optOrientation[size_t(s.optOrientation)]->setChecked(true);
    }
    showHeader();
    txtTitre->setPlainText(plain(s.txtTitre));
    txtTitrePageGarde->setPlainText(plain(s.txtTitrePageGarde));
    for (int k = 0; k < 2; ++k) {
        // The bar is moved silently, so the label its handler would have written is set by hand.
        // The margins further down follow the same pattern.
        const QSignalBlocker block(vsbNbrEtq[size_t(k)]);
        vsbNbrEtq[size_t(k)]->setValue(s.vsbNbrEtq[size_t(k)]);
        lblNbrEtq[size_t(k)]->setText(QString::number(s.vsbNbrEtq[size_t(k)]));
    }
    cboAlign[0]->clear();
    cboAlign[0]->addItems(printPhotoAlignList());
    cboAlign[0]->setCurrentIndex(s.cboAlign[0]);
    cboAlign[1]->clear();
    cboAlign[1]->addItems(printTextAlignList());
    cboAlign[1]->setCurrentIndex(s.cboAlign[1]);
    cboLargPic->setCurrentIndex(s.cboLargPic);
    setTicked(chkOption[8], s.chkOption[8]);
    optEnteteBadge[size_t(s.optEnteteBadge)]->setChecked(true);
    // Emptied first because showImage() leaves the box as it is when the file cannot be read; an
    // old picture would otherwise remain.
    picTitre->clear();
    // The size is in twips, 1440 to the inch, so the box measures about 4.05 by 0.59 inches.
    showImage(picTitre, s.picTitre, QSize(5835, 855));
    cboPicTitre->setCurrentIndex(s.cboPicTitre);

    // Printed fields: one row per free column but the photo path.
    setTicked(chkSousLabel, s.chkSousLabel);
    setTicked(chkTextIntro, s.chkTextIntro);
    m_fields->fill(s.flgNameCol);
    m_fields->layoutColumns();

    optPosTitre[size_t(s.optPosTitre)]->setChecked(true);
    for (int i = 5; i >= 0; --i) {
        const QSignalBlocker block(vsbMarge[size_t(i)]);
        vsbMarge[size_t(i)]->setValue(s.vsbMarge[size_t(i)]);
        txtMarge[size_t(i)]->setText(QStringLiteral("%1 mm").arg(s.vsbMarge[size_t(i)]));
    }

    // Sort levels: the lists rebuilt with the handlers idle, then each stored level selected,
    // which runs its handler and fills its value grid.
    outputtabs::fillSortLists(*this, s.cboTriListe(), m_formReady);
    for (int l = 0; l < 4; ++l) {
        {
            // The stored direction is added to the level's first button, so level 2 with direction
            // 1 ticks button 5. The direction must be 0 or 1, or the index would land on another
            // level.
            const QSignalBlocker block(optTri[size_t(2 * l + s.optTri[size_t(l)])]);
            optTri[size_t(2 * l + s.optTri[size_t(l)])]->setChecked(true);
        }
        // The column is selected silently and its handler called by name, so it runs once even
        // when the index does not change and the list would emit nothing.
        const QSignalBlocker block(cboTri[size_t(l)]);
        cboTri[size_t(l)]->setCurrentIndex(s.cboTri[size_t(l)]);
        cboTri_Click(l);
    }
    for (int l = 0; l < 4; ++l)
        setTicked(chkTri[size_t(l)], s.chkTri[size_t(l)]);

    picLogo->clear();
    showImage(picLogo, s.Chemin_Logo, QSize(1995, 1035));
    // The test is on the picture shown, not on the path, so a logo that could not be read leaves
    // this button hidden.
    cmdRAZLogo->setVisible(!picLogo->pixmap().isNull());
    txtAdresse->setPlainText(plain(s.txtAdresse));
    cboSizeLogo->setCurrentIndex(s.cboSizeLogo);
    // Must come before the loop, because showFont() and paintColour() work from m_polices.
    m_polices = s.fonts;
    for (int i = 0; i < 6; ++i) {
        showFont(i);
        paintColour(i, s.fonts[size_t(i)].color);
    }

    optColor[size_t(s.optColor)]->setChecked(true);
    // The bar's value is the negated number of copies: -3 shows as 3. Reading it back from the bar
    // keeps the text equal to what the bar's range accepted.
    vscCopies->setValue(s.vscCopies);
    txtCopies->setText(QString::number(-vscCopies->value()));
    for (int i = 0; i < 10; ++i)
        if (i != 8)
            setTicked(chkOption[size_t(i)], s.chkOption[size_t(i)]);
    for (int i = 0; i < 2; ++i) {
        setTicked(chkTitre[size_t(i)], s.chkTitre[size_t(i)]);
        setTicked(chkLogo[size_t(i)], s.chkLogo[size_t(i)]);
    }
    for (int i = 0; i < 3; ++i) {
        setTicked(chkCartouche[size_t(i)], s.chkCartouche[size_t(i)]);
        txtCartouche[size_t(i)]->setText(s.txtCartouche[size_t(i)]);
    }
    optPages[size_t(s.optPages)]->setChecked(true);
    // Called outright because ticking a button that is already ticked emits no signal, and the
    // page box would then keep its former enabled state.
    optPages_Click(s.optPages);
    txtPages->setText(s.txtPages);
    // The list starts at its first entry whatever was stored.
    cboPagesPaires->setCurrentIndex(0);

    outputtabs::showConditionFields(*this, s.lstConditionsChamps);
    m_conditions->load(s.lstListeConditions, s.txtEquaCond);

    {
        // Clearing, filling and selecting would each change the index and run the handler; it is
        // called once below, when the list is complete.
        const QSignalBlocker block(cboImages);
        cboImages->clear();
        cboImages->addItems(s.imageColumns());
        // An empty list gets index -1, meaning no selection.
        cboImages->setCurrentIndex(cboImages->count() > 0 ? 0 : -1);
    }
    cboImages_Click();
    sldIMAGE_Width->setValue(s.sldIMAGE_Width);
    setTicked(chkIMAGES_View, s.chkIMAGES_View);
    optComPos[size_t(s.optComPos)]->setChecked(true);
    txtCommentaires->setPlainText(plain(s.txtCommentaires));
    m_zone = s.picAlign;
    // The -1 stands for no hovered square, so just the stored one is marked.
    paintZones(m_zone, -1);
    sldSizeFont_Comment->setValue(s.sldSizeFont_Comment);
}

PrintSettings frmPrint::snapshot() const
{
    // Starting from m_base carries along what is not read back from a control below, such as the
    // printer's names and page sizes.
    PrintSettings s = m_base;
    // Taken from the field rather than from the buttons, so a format that ticks no button survives
    // the round trip.
    s.optFormat = m_chosenFormat;
    s.optOrientation = choix(optOrientation);
    s.cboLargPic = cboLargPic->currentIndex();
    s.optEnteteBadge = choix(optEnteteBadge);
    for (int k = 0; k < 2; ++k) {
        s.vsbNbrEtq[size_t(k)] = vsbNbrEtq[size_t(k)]->value();
        // A list without a selection reports -1, which is stored as 0.
        s.cboAlign[size_t(k)] = qMax(0, cboAlign[size_t(k)]->currentIndex());
    }
    for (int i = 0; i < 6; ++i)
        s.vsbMarge[size_t(i)] = vsbMarge[size_t(i)]->value();
    outputtabs::takeFieldsTab(*this, s, false);
    s.lstListeConditions = m_conditions->editor().lines();
    s.txtEquaCond = m_conditions->editor().equation();
    outputtabs::takeSortLevels(*this, *m_sort, s, false);
    s.cboPicTitre = cboPicTitre->currentIndex();
    // Multi-line texts go through crlf() here and through plain() when they are loaded, so the two
    // conversions must stay paired.
    s.txtTitre = crlf(txtTitre->toPlainText());
    s.optPosTitre = choix(optPosTitre);
    s.txtTitrePageGarde = crlf(txtTitrePageGarde->toPlainText());
    for (int i = 0; i < 2; ++i) {
        s.chkTitre[size_t(i)] = tickValue(chkTitre[size_t(i)]);
        s.chkLogo[size_t(i)] = tickValue(chkLogo[size_t(i)]);
    }
    s.txtAdresse = crlf(txtAdresse->toPlainText());
    s.cboSizeLogo = cboSizeLogo->currentIndex();
    for (int i = 0; i < 10; ++i)
        s.chkOption[size_t(i)] = tickValue(chkOption[size_t(i)]);
    // The font buttons show just a caption; the name, size, style and colour themselves live in
    // m_polices.
    s.fonts = m_polices;
    s.optColor = choix(optColor);
    // The text and the bar are both kept, because typing in the box does not move the bar in
    // txtCopies_Change().
    s.txtCopies = txtCopies->text();
    s.vscCopies = vscCopies->value();
    for (int i = 0; i < 3; ++i) {
        s.chkCartouche[size_t(i)] = tickValue(chkCartouche[size_t(i)]);
        s.txtCartouche[size_t(i)] = txtCartouche[size_t(i)]->text();
    }
    s.optPages = choix(optPages);
    s.txtPages = txtPages->text();
    s.cboPagesPaires = cboPagesPaires->currentIndex();
    s.cboImages = cboImages->currentIndex();
    s.chkIMAGES_View = tickValue(chkIMAGES_View);
    s.sldIMAGE_Width = sldIMAGE_Width->value();
    s.optComPos = choix(optComPos);
    s.txtCommentaires = crlf(txtCommentaires->toPlainText());
    s.picAlign = m_zone;
    s.sldSizeFont_Comment = sldSizeFont_Comment->value();
    return s;
}

void frmPrint::showFont(int i)
{
    const PrintFontChoice &f = m_polices[size_t(i)];
    const QString style = f.bold ? (f.italic ? QStringLiteral("Gras italique") : QStringLiteral("Gras"))
                                 : (f.italic ? QStringLiteral("Italique") : QStringLiteral("Standard"));
    // A bold 12 point Arial reads "Arial; 12; Gras".
    const QString caption = f.name + QStringLiteral("; ") + f.size + QStringLiteral("; ") + style;
    QPushButton *l = lblFont[size_t(i)];
    l->setText(caption);
    l->setToolTip(caption);
    QFont font(print::installedFontFamily(f.name));
    // The sample keeps a fixed 10 points so that a large font cannot outgrow the button; the
    // caption tells the chosen size.
    font.setPointSize(10);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    l->setFont(font);
    // Fonts 0 and 3 also dress the title and address boxes. The title takes the family, bold and
    // italic, the address the family alone, and neither takes the chosen size.
    if (i == 0) {
        QFont t = txtTitre->font();
        t.setFamily(font.family());
        t.setBold(f.bold);
        t.setItalic(f.italic);
        txtTitre->setFont(t);
    }
    if (i == 3) {
        QFont a = txtAdresse->font();
        a.setFamily(font.family());
        txtAdresse->setFont(a);
    }
}

void frmPrint::paintColour(int index, quint32 c)
{
    // Storing comes with painting, so a caller needs no separate step for the colour to reach the
    // snapshot.
    m_polices[size_t(index)].color = c;
    setBackgroundColour(picColor[size_t(index)], qColorOf(c));
    // This replaces the button's whole style sheet, which is why the alignment is repeated with
    // the colour.
    lblFont[size_t(index)]->setStyleSheet(
        QStringLiteral("text-align: left; color: %1;").arg(qColorOf(c).name()));
    QPlainTextEdit *box = index == 0 ? txtTitre : (index == 3 ? txtAdresse : nullptr);
    if (box) {
        QPalette p = box->palette();
        p.setColor(QPalette::Text, qColorOf(c));
        box->setPalette(p);
    }
}

void frmPrint::paintZones(int stored, int hovered)
{
    // All nine squares are repainted on each call, which wipes the mark of the square hovered
    // before. Passing -1 for either argument matches none.
    for (int z = 0; z < 9; ++z)
        setBackgroundColour(picAlign[size_t(z)], z == stored || z == hovered ? QColor(255, 0, 0) : palette().color(QPalette::Base));
}

} // namespace ombrix::printdialog
