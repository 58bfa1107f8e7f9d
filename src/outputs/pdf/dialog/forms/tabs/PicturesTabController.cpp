/*
 * Lets the user choose, view and remove the company logo, the title picture and the pictures of
 * category values. A click on a picture box arrives through the event filter, then the path is
 * chosen, checked, stored in the board's document and shown as a thumbnail. Logo and title changes
 * are also reported to the owner through callbacks, with an empty path meaning removal. Title and
 * category changes call saveBoard at once; logo changes do not.
 */
#include "outputs/pdf/dialog/forms/tabs/PicturesTabController.h"

#include "outputs/pdf/dialog/PdfSettingsStore.h"
#include "outputs/pdf/dialog/PdfText.h"
#include "core/routines/PathRoutines.h"
#include "outputs/tabs/CategoryImages.h"
#include "outputs/pdf/dialog/tabs/PdfPictures.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/Units.h"
#include "platform/pictures/UprightPhoto.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTableView>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace ombrix::pdfdialog {

namespace {

const QString kFilter = QStringLiteral("Fichiers image (*.jpg)");

} // namespace

// Shows a picture scaled to an area given in twips. The box is cleared first, so an empty path, a
// failed check or an undecodable file leaves it blank instead of showing the previous picture.
void showThumbnail(QLabel *box, const QString &path, const QSize &areaTwips)
{
    box->clear();
    if (path.isEmpty() || checkPicture(path) != PictureCheck::Ok)
        return;
    // Upright, as the PDF places it, decoded at the thumbnail's size.
    PhotoReader reader(path);
    const QSize t = thumbnailSize(reader.size(), areaTwips, areaTwips.height());
    if (t.isEmpty())
        return;
    // In a very long or flat picture one side can come down to 0 pixels after conversion. At least
    // 1 is requested so that the size stays valid.
    const QImage img = reader.read(QSize(qMax(1, Units::twipsToPixels(t.width())), qMax(1, Units::twipsToPixels(t.height()))));
    if (!img.isNull())
        box->setPixmap(QPixmap::fromImage(img));
}

PicturesTabController::PicturesTabController(const PicturesControls &controls, const PdfBoardContext &ctx,
                                             std::function<void(const QString &)> logoChanged,
                                             std::function<void(const QString &)> titleChanged, QObject *parent)
    : QObject(parent), c(controls), m_ctx(ctx), m_logoChanged(std::move(logoChanged)),
      m_titleChanged(std::move(titleChanged))
{
    // QLabel has no clicked signal, so clicks on the two picture boxes are caught in eventFilter.
    c.picLogo->installEventFilter(this);
    c.picTitre->installEventFilter(this);
    c.picLogo->setToolTip(QStringLiteral("Cliquer pour charger une image"));
    c.picTitre->setToolTip(QStringLiteral("Cliquer pour charger une image"));
    connect(c.cmdKillLogo, &QPushButton::clicked, this, [this] { cmdKillLogo_Click(); });
    m_razLogo = new QPushButton(QStringLiteral("x"), c.picLogo);
    m_razLogo->setObjectName(QStringLiteral("cmdRAZLogo"));
    m_razLogo->setToolTip(QStringLiteral("Pour supprimer le logo"));
    m_razLogo->setFixedSize(16, 16);
    // Places the button in the top right corner. With the 133 pixel box of the logo tab, x is 133
    // - 17 = 116, which leaves one pixel beside the 16 pixel button; qMax keeps it inside a
    // narrower box.
    m_razLogo->move(qMax(0, c.picLogo->width() - 17), 1);
    m_razLogo->hide();
    connect(m_razLogo, &QPushButton::clicked, this, [this] { cmdRAZLogo_Click(); });
    connect(c.cmdKillPicTitre, &QPushButton::clicked, this, [this] { cmdKillPicTitre_Click(); });
    if (c.flgImagesView)
        connect(c.flgImagesView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { flgImages_Scroll(); });
}

void PicturesTabController::flgImages_Scroll()
{
    if (c.cmdRAZ)
        c.cmdRAZ->hide();
}

// The delete button follows the picture actually displayed, not the path: a stored path whose file
// cannot be shown gives no button.
void PicturesTabController::showLogo(const QString &path)
{
    showThumbnail(c.picLogo, path, logoArea());
    m_razLogo->setVisible(!c.picLogo->pixmap().isNull());
}

// Display only: neither the document nor the callbacks are touched, so it can be used while
// loading.
void PicturesTabController::showStored(const QString &logo, const QString &title)
{
    showLogo(logo);
    showThumbnail(c.picTitre, title, titleArea());
}

// Opens the file dialog at the place of the current picture if that file still exists, otherwise
// in the data folder. Callers take an empty result as a cancel.
QString PicturesTabController::choose(const QString &storedPath) const
{
    const QString start = FileExists(storedPath) ? Chemin_Fichier(storedPath) : m_ctx.dataFolder;
    return CommonDialog::getOpenFileName(QString(), start, kFilter);
}

// Returns true when the picture must not be used. The user has then already been told why, so
// callers simply return.
bool PicturesTabController::refused(const QString &path) const
{
    const PictureCheck check = checkPicture(path);
    if (check == PictureCheck::Ok)
        return false;
    const PictureMessage m = pictureMessage(check, path);
    MsgBox(m.text, m.style, m.title);
    return true;
}

// A failure is reported here and not returned, so callers carry on and the change remains in the
// document in memory.
void PicturesTabController::saveBoard() const
{
    QString error;
    if (!m_ctx.saveBoard(&error))
        MsgBox(QStringLiteral("Le visagerie n'a pas pu être enregistré dans le fichier %1.\r\n%2").arg(m_ctx.boardPath, error),
               vbCritical, QStringLiteral("OMBRIX - Erreur"));
}

void PicturesTabController::picLogo_Click()
{
    if (!m_ctx.doc)
        return;
    // If the element is missing, item(0) is a null node and the attribute comes back empty, which
    // makes choose fall back to the data folder.
    const QString stored =
        m_ctx.doc->elementsByTagName(QStringLiteral("PDFLogo")).item(0).toElement().attribute(QStringLiteral("PDFLogo_Path"));
    const QString path = choose(stored);
    if (path.isEmpty() || refused(path))
        return;
    // Stored before anything is displayed, so a failed store leaves the old logo on screen and the
    // owner is not notified.
    if (!storeLogoPath(*m_ctx.doc, path))
        return;
    showLogo(path.trimmed());
    if (m_logoChanged)
        m_logoChanged(path.trimmed());
}

void PicturesTabController::picTitre_Click()
{
    if (!m_ctx.doc)
        return;
    const bool mirror = pdfDefaultsMirrored(m_ctx.iniPath);
    const QString stored = m_ctx.doc->elementsByTagName(QStringLiteral("PDFPicTitle")).item(0).toElement().text();
    const QString path = choose(stored);
    if (path.isEmpty() || !FileExists(path) || refused(path))
        return;
    if (!storeTitlePicturePath(*m_ctx.doc, path))
        return;
    // When defaults are mirrored, the same path is also written to the INI file as the default
    // title picture.
    if (mirror)
        EcrireINI(m_ctx.iniPath, QStringLiteral("OPTIONSDefaults"), QStringLiteral("PicTitle"), path.trimmed());
    saveBoard();
    showThumbnail(c.picTitre, path.trimmed(), titleArea());
    if (m_titleChanged)
        m_titleChanged(path.trimmed());
}

void PicturesTabController::cmdRAZLogo_Click() { cmdKillLogo_Click(); }

// Clears the display and notifies the owner even when there is no document; only the stored path
// depends on one.
void PicturesTabController::cmdKillLogo_Click()
{
    c.picLogo->clear();
    m_razLogo->hide();
    if (m_ctx.doc)
        storeLogoPath(*m_ctx.doc, QString());
    if (m_logoChanged)
        m_logoChanged(QString());
}

void PicturesTabController::cmdKillPicTitre_Click()
{
    const bool mirror = pdfDefaultsMirrored(m_ctx.iniPath);
    c.picTitre->clear();
    // The INI default and the board file are touched only if the document accepted the removal.
    // The box is cleared and the owner notified in either case.
    if (m_ctx.doc && storeTitlePicturePath(*m_ctx.doc, QString())) {
        if (mirror)
            EcrireINI(m_ctx.iniPath, QStringLiteral("OPTIONSDefaults"), QStringLiteral("PicTitle"), QString());
        saveBoard();
    }
    if (m_titleChanged)
        m_titleChanged(QString());
}

// Assigns a picture to the category value in the given row. Row 0 is refused, so valid rows run
// from 1 to Rows() - 1; column 0 holds the value and column 1 receives the path and thumbnail. The
// grid changes only after the document has taken the assignment, so the two stay in step when it
// fails.
void PicturesTabController::flgImages_ChooseImage(int row)
{
    FlexGridModel &g = *c.flgImages;
    if (!m_ctx.doc || row < 1 || row >= g.Rows())
        return;
    const QString category = c.cboImages->currentText();
    const QString value = g.TextMatrix(row, 0);
    if (category.isEmpty())
        return;
    const QString path = CommonDialog::getOpenFileName(QString(), QString(), kFilter);
    if (path.isEmpty() || refused(path))
        return;
    if (!outputtabs::assignCategoryImage(*m_ctx.doc, category, value, path)) {
        MsgBox(QStringLiteral("L'image de « %1 » n'a pas pu être enregistrée dans le visagerie.").arg(value), vbExclamation,
               QStringLiteral("OMBRIX - Erreur"));
        return;
    }
    g.setRow(row);
    g.setCol(1);
    g.setTextMatrix(row, 1, path);
    g.setCellAlignment(row, 1, FlexGridModel::AlignCenter);
    // The thumbnail is made to the height of its row, converted from twips to pixels.
    g.setCellPicture(row, 1, outputtabs::imageThumbnail(path, Units::twipsToPixels(g.RowHeight(row))));
    saveBoard();
}

// Acts on the release of any mouse button, then passes the event on to the base class, so the
// label still receives it.
bool PicturesTabController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == c.picLogo)
            picLogo_Click();
        else if (watched == c.picTitre)
            picTitre_Click();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ombrix::pdfdialog
