/*
 * Edits the printer, quality, paper, copies and orientation kept for a board. Form_Load merges two
 * sources: m_stored, the texts read from the board document, and m_printer, the program's current
 * printer choice. Picking a printer refills the paper list at once, while the other boxes are read
 * only on OK. cmdOK_Click then makes m_printer the current choice and writes the texts back to the
 * board; Cancel writes nothing.
 */
#include "outputs/print/dialog/forms/frmConfigPrint.h"

#include "platform/desktop/Help.h"
#include "platform/boxes/MsgBox.h"
#include "outputs/toolkit/PrintText.h"
#include "outputs/tabs/forms/FormHelpers.h"
#include "outputs/print/dialog/forms/PrinterDialogParts.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstdlib>

namespace ombrix::printdialog {

using outputtabs::form::withName;

namespace {
const QString kTitle = QStringLiteral("OMBRIX - Configuration de l'impression");
} // namespace

frmConfigPrint::frmConfigPrint(const PrintBoardContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setWindowTitle(QStringLiteral("Configuration de l'impression"));
    setObjectName(QStringLiteral("frmConfigPrint"));
    buildControls();
    makeFixedCentredDialog(*this);
    Form_Load();
}

void frmConfigPrint::buildControls()
{
    auto *root = new QVBoxLayout(this);

    auto *fraPrinter = new QGroupBox(QStringLiteral("Imprimante "), this);
    auto *gp = new QGridLayout(fraPrinter);
    for (int i = 0; i < 3; ++i) {
        cboConfigPrint[size_t(i)] = withName(new QComboBox(this), QStringLiteral("cboConfigPrint"), i);
        // activated fires only when the user picks an entry, not on setCurrentIndex, so Form_Load
        // can fill the lists without starting this handler.
        connect(cboConfigPrint[size_t(i)], QOverload<int>::of(&QComboBox::activated), this,
                [this, i] { cboConfigPrint_Click(i); });
    }
    cboConfigPrint[0]->setMinimumWidth(260);
    lblNamePilote = withName(new QLabel(this), QStringLiteral("lblNamePilote"));
    lblNamePilote->setWordWrap(true);
    lblInfo = withName(new QLabel(QStringLiteral("La qualité d'impression dépend du pilote fourni par le fabricant de "
                                              "l'imprimante. La qualité sélectionnée peut être sans effet ou différentes "
                                              "qualités peuvent avoir le même effet."),
                               this),
                    QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setMaximumWidth(380);
    gp->addWidget(new QLabel(QStringLiteral("Nom :"), this), 0, 0);
    gp->addWidget(cboConfigPrint[0], 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Nom du pilote :"), this), 1, 0);
    gp->addWidget(lblNamePilote, 1, 1);
    gp->addWidget(new QLabel(QStringLiteral("Qualité :"), this), 2, 0);
    gp->addWidget(cboConfigPrint[1], 2, 1);
    gp->addWidget(lblInfo, 3, 0, 1, 2);
    root->addWidget(fraPrinter);

    auto *row = new QHBoxLayout;
    auto *fraPaper = new QGroupBox(QStringLiteral("Papier "), this);
    auto *gpa = new QGridLayout(fraPaper);
    gpa->addWidget(new QLabel(QStringLiteral("Taille :"), this), 0, 0);
    gpa->addWidget(cboConfigPrint[2], 0, 1, 1, 2);
    txtCopies = withName(new QLineEdit(this), QStringLiteral("txtCopies"));
    txtCopies->setMaximumWidth(70);
    txtCopies->installEventFilter(this);
    vscCopies = withName(new QScrollBar(Qt::Vertical, this), QStringLiteral("vscCopies"));
    // The top of a vertical bar is its minimum, so the bar holds minus the number of copies and
    // moving up adds copies: -3 stands for 3.
    vscCopies->setRange(-kMaxCopies, -1);
    vscCopies->setFixedHeight(txtCopies->sizeHint().height());
    connect(vscCopies, &QScrollBar::valueChanged, this, [this] { vscCopies_Change(); });
    connect(txtCopies, &QLineEdit::textChanged, this, [this] { txtCopies_Change(); });
    auto *copies = new QHBoxLayout;
    copies->setSpacing(0);
    copies->addWidget(txtCopies);
    copies->addWidget(vscCopies);
    copies->addStretch();
    gpa->addWidget(new QLabel(QStringLiteral("Copies :"), this), 1, 0);
    gpa->addLayout(copies, 1, 1);
    row->addWidget(fraPaper, 1);

    QGroupBox *fraOrientation = orientationFrame(this, optOrientation, imgOrientation);
    for (int i = 0; i < 2; ++i)
        connect(optOrientation[size_t(i)], &QRadioButton::clicked, this, [this, i] { optOrientation_Click(i); });
    row->addWidget(fraOrientation);
    root->addLayout(row);

    fraColor = withName(new QGroupBox(QStringLiteral("Couleur"), this), QStringLiteral("fraColor"));
    auto *gc = new QHBoxLayout(fraColor);
    optColor[0] = withName(new QRadioButton(QStringLiteral("Noir et Blanc"), this), QStringLiteral("optColor"), 0);
    optColor[1] = withName(new QRadioButton(QStringLiteral("Couleur"), this), QStringLiteral("optColor"), 1);
    gc->addWidget(optColor[0]);
    gc->addWidget(optColor[1]);
    root->addWidget(fraColor);
    // The frame is never shown here, but its buttons still carry the colour mode from Form_Load to
    // cmdOK_Click, so they must exist and be set.
    fraColor->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = withName(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    cmdCancel = withName(new QPushButton(QStringLiteral("Annuler"), this), QStringLiteral("cmdCancel"));
    cmdOK->setDefault(true);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    root->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmConfigPrint::Form_Load()
{
    const QStringList printers = print::PrinterCanvas::installedPrinters();
    cboConfigPrint[0]->addItems(printers);
    // Without a document every stored text stays empty, which gives a quality of 1200, one copy,
    // portrait and colour.
    if (m_ctx.doc)
        m_stored = readPrinterSetup(*m_ctx.doc);
    m_printer = print::CurrentPrinter::choice();
    m_printer.deviceName = print::CurrentPrinter::deviceName();
    // When the printer in use is not the one the choice names, the other fields of the choice
    // belong to a different printer and are dropped.
    if (m_printer.deviceName != print::CurrentPrinter::choice().deviceName)
        m_printer = print::PrinterChoice{m_printer.deviceName};
    m_printer.colour = m_stored.colour.trimmed() != QLatin1String("1");

    // The stored printer, compared exactly; when none bears its name, the last one.
    QString last;
    for (const QString &name : printers) {
        last = name;
        if (name == m_stored.deviceName)
            break;
    }
    for (int i = 0; i < cboConfigPrint[0]->count(); ++i)
        if (cboConfigPrint[0]->itemText(i).compare(last, Qt::CaseInsensitive) == 0) {
            cboConfigPrint[0]->setCurrentIndex(i);
            // Called by hand because setCurrentIndex does not emit activated; this call fills the
            // paper list and shows the driver name.
            cboConfigPrint_Click(0);
            break;
        }

    cboConfigPrint[1]->addItems(qualityEntries());
    m_printer.quality = storedQuality(m_stored.quality);
    // A stored "600" selects entry 2, and an empty text reads as 1200 and selects entry 3. A value
    // that matches no entry gives -1 and leaves the box blank.
    cboConfigPrint[1]->setCurrentIndex(qualityIndex(m_printer.quality));

    m_printer.copies = storedCopies(m_stored.copies);
    vscCopies->setValue(-m_printer.copies);
    // Needed for a single copy: setRange has already brought the bar from 0 to -1, so setValue(-1)
    // changes nothing, emits nothing and would leave the box empty.
    txtCopies->setText(QString::number(m_printer.copies));

    const double orientation = print::roundHalfEven(print::leadingNumber(m_stored.orientation));
    const int index = orientation == 1 ? 1 : 0; // anything but "1" shows portrait
    optOrientation[size_t(index)]->setChecked(true);
    optOrientation_Click(index);
    optColor[m_printer.colour ? 1 : 0]->setChecked(true);
}

// A name that is not installed, such as the empty text of an empty list, changes nothing. For a
// different printer the paper code goes back to 0, so that the former printer's paper is not
// carried over.
void frmConfigPrint::choisirImprimante(const QString &name)
{
    if (!print::PrinterCanvas::installedPrinters().contains(name))
        return;
    if (name != m_printer.deviceName) {
        // Another printer starts with its own paper and resolution.
        m_printer.deviceName = name;
        m_printer.paperCode = 0;
    }
    lblNamePilote->setText(print::printerDriverName(name));
}

// Index 0 is the printer, 1 the quality and 2 the paper. Only the printer needs work at once,
// because the paper list depends on it.
void frmConfigPrint::cboConfigPrint_Click(int index)
{
    choisirImprimante(cboConfigPrint[0]->currentText());
    if (index == 1 || index == 2)
        return; // takes effect on OK
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cboConfigPrint[2]->clear();
    const QList<int> codes = print::printerPaperCodes(m_printer.deviceName);
    // Entries are added in the order of the codes, so a code's position in the list is also its
    // row in the box.
    for (int code : codes)
        cboConfigPrint[2]->addItem(paperEntry(code));
    // The stored paper when the printer offers it, else the printer's own paper.
    const int stored = int(print::leadingNumber(m_stored.paperSize));
    // With codes 8, 9 and 11 and a stored "9", code 9 is taken and row 1 selected. If neither the
    // stored nor the printer's own paper is offered, the last code is used.
    if (codes.contains(stored))
        m_printer.paperCode = stored;
    else if (const int own = print::printerDefaultPaperCode(m_printer.deviceName); codes.contains(own))
        m_printer.paperCode = own;
    else if (!codes.isEmpty())
        m_printer.paperCode = codes.last();
    // With no codes indexOf gives -1, nothing is selected, and OK then leaves the paper unchanged.
    cboConfigPrint[2]->setCurrentIndex(int(codes.indexOf(m_printer.paperCode)));
    optColor[m_printer.colour ? 1 : 0]->setChecked(true);
    QApplication::restoreOverrideCursor();
}

void frmConfigPrint::cmdOK_Click()
{
    // Checked before anything is changed, so a refused number leaves the printer and the board
    // untouched and the dialog open.
    const int copies = copiesFromText(txtCopies->text());
    if (copies == 0) {
        MsgBox(QStringLiteral("Le nombre de copies doit être compris entre 1 et %1.").arg(kMaxCopies), vbExclamation,
               kTitle);
        txtCopies->setFocus();
        txtCopies->selectAll();
        return;
    }
    // Starting from the stored texts means that a field not replaced below goes back to the board
    // as it was.
    StoredPrinterSetup out = m_stored;
    const QString name = cboConfigPrint[0]->currentText();
    if (print::PrinterCanvas::installedPrinters().contains(name)) {
        choisirImprimante(name);
        out.deviceName = name;
    }
    // A result of 0 counts as no quality and keeps the one loaded. The quality is written as a
    // number either way, so a stored "0" comes back as "1200".
    if (const int q = qualityValue(cboConfigPrint[1]->currentIndex()))
        m_printer.quality = q;
    out.quality = QString::number(m_printer.quality);
    // With no paper entry selected the printer and the board keep their paper.
    if (const int code = paperEntryCode(cboConfigPrint[2]->currentText()); code > 0) {
        m_printer.paperCode = code;
        out.paperSize = QString::number(code);
    }
    m_printer.colour = !optColor[0]->isChecked();
    out.colour = m_printer.colour ? QStringLiteral("2") : QStringLiteral("1");
    m_printer.copies = copies;
    out.copies = txtCopies->text().trimmed();
    const bool portrait = optOrientation[0]->isChecked();
    m_printer.orientation = portrait ? print::PageOrientation::Portrait : print::PageOrientation::Landscape;
    out.orientation = portrait ? QStringLiteral("0") : QStringLiteral("1");

    // The current printer changes even when no board is open. With a board, a failed save is
    // reported but the dialog still closes as accepted and the new printer choice stays in force.
    print::CurrentPrinter::set(m_printer);
    if (m_ctx.doc) {
        writePrinterSetup(*m_ctx.doc, out);
        QString error;
        if (!m_ctx.saveBoard(&error))
            MsgBox(QStringLiteral("Le visagerie n'a pas pu être enregistré : %1").arg(error), vbCritical, kTitle);
    }
    accept();
}

void frmConfigPrint::cmdCancel_Click() { reject(); }

void frmConfigPrint::optOrientation_Click(int index) { imgOrientation->setPixmap(orientationPicture(index == 0)); }

// Only notes the character and does not stop it: the box inserts it, and txtCopies_Change then
// takes it out. Backspace is noted too, as its text lies below "0", but it never appears in the
// box, so the filter finds nothing to remove.
void frmConfigPrint::txtCopies_KeyPress(QChar key)
{
    if (key < QLatin1Char('0') || key > QLatin1Char('9')) {
        Touche_Refusee = true;
        Caractere_Refuse = key;
    }
}

void frmConfigPrint::txtCopies_Change()
{
    if (!Touche_Refusee)
        return;
    Touche_Refusee = false;
    const FilteredText f = filterCopiesText(txtCopies->text(), Caractere_Refuse);
    if (f.caret < 0)
        return;
    // Typing "a" into "12" gives "12a", which is set back to "12" here; blocking the signals keeps
    // this correction from raising textChanged again.
    const QSignalBlocker quiet(txtCopies);
    txtCopies->setText(f.text);
    txtCopies->setCursorPosition(f.caret);
}

// The bar writes into the box, never the reverse, and cmdOK_Click reads only the box.
void frmConfigPrint::vscCopies_Change() { txtCopies->setText(QString::number(std::abs(vscCopies->value()))); }

bool frmConfigPrint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtCopies && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Keys without text, such as the arrows, are skipped. The event still goes on to the box.
        // Text pasted with the mouse does not pass here, so cmdOK_Click checks the whole text
        // again.
        if (!text.isEmpty())
            txtCopies_KeyPress(text.at(0));
    }
    return QDialog::eventFilter(watched, event);
}

void frmConfigPrint::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        Help::HHDisplayTopicID(4300);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool showPrinterSetup(QWidget *parent, const PrintBoardContext &ctx)
{
    // Asked before the dialog is built, since its constructor already reads the printers.
    if (!printerAvailable(kTitle))
        return false;
    frmConfigPrint dialog(ctx, parent);
    // True means that OK passed the check of the copies; cancelling or closing the window gives
    // false.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace ombrix::printdialog
