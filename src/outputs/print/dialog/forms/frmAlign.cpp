/*
 * Lets the user set, per printer and orientation, how far printouts are shifted, and shows the
 * shift on a small page. The settings file is the shared state: each change of a scroll bar is
 * written there, and the preview reads it back. The scroll bars hold the working values and the
 * text boxes follow them, so typed text takes effect by moving a bar. Changing the orientation or
 * the printer reloads both offsets without storing them again.
 */
#include "outputs/print/dialog/forms/frmAlign.h"

#include "platform/boxes/CommonDialog.h"
#include "platform/desktop/Help.h"
#include "outputs/toolkit/canvas/CurrentPrinter.h"
#include "outputs/print/dialog/PrinterConfig.h"
#include "outputs/tabs/forms/FormHelpers.h"
#include "outputs/print/dialog/forms/PrinterDialogParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace ombrix::printdialog {

using outputtabs::form::withName;

namespace {
const QString kTitle = QStringLiteral("OMBRIX - Définir alignement");
// The preview page is 2400 twips wide: 160 pixels on the screen.
constexpr int kPreviewWidth = 160;
} // namespace

frmAlign::frmAlign(const QString &iniPath, QWidget *parent) : QDialog(parent), m_iniPath(iniPath)
{
    setWindowTitle(QStringLiteral("Définir alignement"));
    setObjectName(QStringLiteral("frmAlign"));
    buildControls();
    // This title is also the printer name that printer() returns, so it must be set before the
    // first offsets are read below.
    fraPrinter->setTitle(print::CurrentPrinter::deviceName());
    lblInfo->setText(QStringLiteral("Lors de l'impression d'un document, toutes les imprimantes n'ont pas")
                     + QStringLiteral(" les mêmes marges à gauche et en haut de la feuille.") + QStringLiteral("\r\n")
                     + QStringLiteral("Il est donc conseillé")
                     + QStringLiteral(" de définir ces marges avant l'impression d'une étiquette.") + QStringLiteral("\r\n")
                     + QStringLiteral("Il n'est pas nécessaire de définir ce décalage à chaque impression d'étiquette.")
                     + QStringLiteral("Une fois ce décalage défini, pour une imprimante donnée, il n'est plus utile "
                                      "d'y revenir."));
    optOrientation[0]->setChecked(true);
    // setChecked does not emit clicked, so the handler is called by hand to load the picture, the
    // offsets and the preview.
    optOrientation_Click(0);
    makeFixedCentredDialog(*this);
}

void frmAlign::buildControls()
{
    auto *root = new QVBoxLayout(this);
    lblInfo = withName(new QLabel(this), QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblInfo->setFixedWidth(520);
    root->addWidget(lblInfo);

    auto *row = new QHBoxLayout;
    fraPrinter = withName(new QGroupBox(this), QStringLiteral("fraPrinter"));
    auto *fp = new QVBoxLayout(fraPrinter);
    picAlign = withName(new QLabel(this), QStringLiteral("picAlign"));
    picAlign->setAlignment(Qt::AlignCenter);
    // 226 by 228 pixels: room for the upright preview of 161 by 227 and the sideways one of 161 by
    // 114, so the dialog keeps its size when the orientation changes.
    picAlign->setFixedSize(kPreviewWidth + 66, int(kPreviewWidth * std::sqrt(2.0)) + 2);
    fp->addWidget(picAlign);
    row->addWidget(fraPrinter);

    auto *right = new QVBoxLayout;
    QGroupBox *fraOrientation = orientationFrame(this, optOrientation, imgOrientation);
    for (int i = 0; i < 2; ++i)
        connect(optOrientation[size_t(i)], &QRadioButton::clicked, this, [this, i] { optOrientation_Click(i); });
    right->addWidget(fraOrientation);

    auto *fraDecaler = new QGroupBox(QStringLiteral("Décalage"), this);
    auto *gd = new QGridLayout(fraDecaler);
    const QString captions[2] = {QStringLiteral("Horizontalement : "), QStringLiteral("Verticalement : ")};
    for (int i = 0; i < 2; ++i) {
        txtDecaler[size_t(i)] = withName(new QLineEdit(QStringLiteral("0 mm"), this), QStringLiteral("txtDecaler"), i);
        txtDecaler[size_t(i)]->setFixedWidth(80);
        vscDecaler[size_t(i)] = withName(new QScrollBar(Qt::Vertical, this), QStringLiteral("vscDecaler"), i);
        // The top of the bar is +254: the bar holds minus the offset.
        vscDecaler[size_t(i)]->setRange(-kMaxOffset, kMaxOffset);
        vscDecaler[size_t(i)]->setFixedHeight(txtDecaler[size_t(i)]->sizeHint().height());
        gd->addWidget(new QLabel(captions[i], this), i, 0);
        auto *box = new QHBoxLayout;
        box->setSpacing(0);
        box->addWidget(txtDecaler[size_t(i)]);
        box->addWidget(vscDecaler[size_t(i)]);
        gd->addLayout(box, i, 1);
        // valueChanged also fires when the code moves the bar, and the text handler relies on
        // that. editingFinished waits for Enter or loss of focus, so half-typed numbers are not
        // stored.
        connect(vscDecaler[size_t(i)], &QScrollBar::valueChanged, this, [this, i] { vscDecaler_Change(i); });
        connect(txtDecaler[size_t(i)], &QLineEdit::editingFinished, this, [this, i] { txtDecaler_Change(i); });
    }
    right->addWidget(fraDecaler);

    cmdConfig = withName(new QPushButton(QStringLiteral("Configuration de l'impression"), this), QStringLiteral("cmdConfig"));
    cmdConfig->setToolTip(QStringLiteral("Choisir une autre imprimante"));
    connect(cmdConfig, &QPushButton::clicked, this, [this] { cmdConfig_Click(); });
    right->addWidget(cmdConfig);
    right->addStretch();
    cmdQuitter = withName(new QPushButton(QStringLiteral("Fermer"), this), QStringLiteral("cmdQuitter"));
    connect(cmdQuitter, &QPushButton::clicked, this, [this] { cmdQuitter_Click(); });
    right->addWidget(cmdQuitter);
    row->addLayout(right);
    root->addLayout(row);
}

bool frmAlign::portrait() const { return optOrientation[0]->isChecked(); }

QString frmAlign::printer() const { return fraPrinter->title(); }

int frmAlign::decalage(int index) const { return -vscDecaler[size_t(index)]->value(); }

void frmAlign::afficherDecalages()
{
    // Showing the stored offsets writes nothing back.
    m_loading = true;
    for (int i = 0; i < 2; ++i) {
        const int v = readOffset(m_iniPath, printer(), i == 0, portrait());
        vscDecaler[size_t(i)]->setValue(-v);
        // setValue emits nothing when the bar already holds the value, for example 0 after 0, so
        // the text is set here as well and replaces whatever the box still showed.
        txtDecaler[size_t(i)]->setText(QStringLiteral("%1 mm").arg(v));
    }
    m_loading = false;
    Decal_Print();
}

void frmAlign::optOrientation_Click(int index)
{
    imgOrientation->setPixmap(orientationPicture(index == 0));
    afficherDecalages();
}

void frmAlign::vscDecaler_Change(int index)
{
    const int v = decalage(index);
    txtDecaler[size_t(index)]->setText(QStringLiteral("%1 mm").arg(v));
    if (m_loading)
        return;
    // Must come before Decal_Print, which takes the offsets from the settings file and not from
    // the bars.
    writeOffset(m_iniPath, printer(), index == 0, portrait(), v);
    Decal_Print();
}

void frmAlign::txtDecaler_Change(int index)
{
    // A typed value beyond 254 (either way) is cut to 254; text that is not a number counts as 0.
    const int v = typedOffset(txtDecaler[size_t(index)]->text());
    // With the bar at -12, typing "12" changes no value and would raise no signal, so the text is
    // put back to "12 mm" here. Typing "300" gives 254: the bar moves to -254, and
    // vscDecaler_Change then writes "254 mm" and stores it.
    if (v == decalage(index))
        txtDecaler[size_t(index)]->setText(QStringLiteral("%1 mm").arg(v));
    else
        vscDecaler[size_t(index)]->setValue(-v);
}

void frmAlign::cmdConfig_Click()
{
    CommonDialogRequest r;
    r.kind = CommonDialogRequest::PrinterSetup;
    r.title = QStringLiteral("Configuration de l'impression");
    r.printerName = printer();
    r.orientation = portrait() ? 1 : 2;
    const CommonDialogResult res = CommonDialog::show(r);
    // Cancelling, or a name that is not among the installed printers, leaves the current printer
    // and the offsets as they are.
    if (res.cancelled || !print::PrinterCanvas::installedPrinters().contains(res.printerName))
        return;
    // The chosen printer becomes the program's current printer (the system's default stays).
    print::PrinterChoice choice = print::CurrentPrinter::choice();
    // Another printer keeps only the copies, orientation and colour of the old choice; the two
    // fields after the name restart at 0.
    if (choice.deviceName != res.printerName)
        choice = print::PrinterChoice{res.printerName, 0, 0, choice.copies, choice.orientation, choice.colour};
    choice.orientation = res.orientation == 1 ? print::PageOrientation::Portrait : print::PageOrientation::Landscape;
    print::CurrentPrinter::set(choice);
    // The new name must be in place before optOrientation_Click, which loads the offsets stored
    // under it.
    fraPrinter->setTitle(res.printerName);
    const int index = res.orientation == 1 ? 0 : 1;
    optOrientation[size_t(index)]->setChecked(true);
    optOrientation_Click(index);
}

// Nothing is left to save, since the offsets were stored as they changed; closing the window
// another way does not undo them.
void frmAlign::cmdQuitter_Click() { accept(); }

void frmAlign::Decal_Print()
{
    const bool upright = portrait();
    const int w = kPreviewWidth;
    // The sides of an A4 sheet are in the ratio of the square root of 2: 160 gives a height of 226
    // upright and 113 sideways.
    const int h = int(std::lround(upright ? w * std::sqrt(2.0) : w / std::sqrt(2.0)));
    QPixmap pix(w + 1, h + 1);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // The dotted cross is drawn in pixels before the scaling and never moves; it marks the middle
    // of the unshifted page.
    p.drawLine(QPointF(w / 2.0, 0), QPointF(w / 2.0, h));
    p.drawLine(QPointF(0, h / 2.0), QPointF(w, h / 2.0));
    // One unit is a millimetre of an A4 sheet.
    const double pageW = upright ? 210 : 297, pageH = upright ? 297 : 210;
    // From here on coordinates are millimetres, about 0.76 pixel each upright (160 / 210). An
    // offset of 10 mm moves the red page by about 8 pixels, and what passes the edge of the pixmap
    // is cut off.
    p.scale(w / pageW, h / pageH);
    const double H = readOffset(m_iniPath, printer(), true, upright);
    const double V = readOffset(m_iniPath, printer(), false, upright);
    // A pen of width 0 stays one pixel wide whatever the scale.
    QPen red(QColor(255, 0, 0), 0);
    p.setPen(red);
    p.drawLine(QPointF(H + pageW / 2, V), QPointF(H + pageW / 2, V + pageH));
    p.drawLine(QPointF(H, V + pageH / 2), QPointF(H + pageW, V + pageH / 2));
    p.drawRect(QRectF(H, V, pageW, pageH));
    // Ends the painting before the label takes the pixmap.
    p.end();
    picAlign->setPixmap(pix);
}

void frmAlign::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        Help::HHDisplayTopicID(3900);
        return;
    }
    QDialog::keyPressEvent(event);
}

void showAlignDialog(QWidget *parent, const QString &iniPath)
{
    // Checked before the dialog is built, because its constructor already asks for the current
    // printer's name.
    if (!printerAvailable(kTitle))
        return;
    frmAlign dialog(iniPath, parent);
    dialog.exec();
}

} // namespace ombrix::printdialog
