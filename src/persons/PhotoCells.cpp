// Photos of the person grid: thumbnails in the photo column and the preview of the selected person.
// A photo file above 500 KB is never drawn; its display brings the photo-size notice (until the user
// stops it), once: the start-up and the sorts refresh the preview several times, and a refresh of the
// same person's photo is no new display. A file that cannot be read as a picture counts as no photo.
#include "persons/PersonGrid.h"

#include "core/GridLayout.h"
#include "platform/grid/FlexGrid.h"
#include "persons/NameText.h"
#include "platform/pictures/UprightPhoto.h"

#include <QFileInfo>

namespace ombrix::persons {

namespace {
bool isFile(const QString &path, qint64 *size)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    if (!fi.isFile()) // a device, FIFO or socket counts as no photo: reading it could block
        return false;
    *size = fi.size();
    return true;
}

QString displayOf(const FlexGridModel &grid, int row, const QString &path)
{
    return grid.TextMatrix(row, 0) + QLatin1Char('*') + grid.TextMatrix(row, 1) + QLatin1Char('\n') + path.trimmed();
}
} // namespace

void PersonGrid::resizeNotice(int row, const QString &path)
{
    const QString display = displayOf(m_grid, row, path);
    if (Info_Redim_Pic != QLatin1String("0") || !m_hooks.showResizeNotice || display == m_noticedDisplay)
        return;
    m_noticedDisplay = display;
    m_hooks.showResizeNotice(*this);
}

void PersonGrid::Affiche_Miniature_Photo(int row)
{
    const int col = GridLayout::kColPhoto;
    if (reducedPhotosSetting() != QLatin1String("1")) {
        if (!m_grid.CellPicture(row, col).isNull())
            m_grid.setCellPicture(row, col, QImage());
        return;
    }
    const QString path = trimSpaces(m_grid.TextMatrix(row, col));
    qint64 size = 0;
    if (!isFile(path, &size)) {
        m_grid.setCellPicture(row, col, QImage());
        return;
    }
    if (isLargePhoto(size)) {
        pump();
        if (Info_Redim_Pic == QLatin1String("0") && m_hooks.showResizeNotice) {
            const bool redraw = m_grid.Redraw();
            m_grid.setRedraw(true);
            resizeNotice(row, path);
            m_grid.setRedraw(redraw);
            m_reducedPhotosRead = false; // the notice may have switched thumbnails off
        }
        m_grid.setCellPicture(row, col, QImage());
        return;
    }
    PhotoReader reader(path);
    const QSize full = reader.size();
    const int h = qMax(1, m_grid.RowHeight(row) / 15); // twips to pixels
    const QImage img = full.isValid() ? reader.read(QSize(qMax(1, full.width() * h / full.height()), h)) : QImage();
    m_grid.setCellPicture(row, col, img);
    pump();
}

PreviewState PersonGrid::Affiche_Personne_Sel()
{
    PreviewState p;
    bool largeShown = false;
    p.photoRect = emptyPhotoRect(previewFrame);
    if (m_grid.Rows() > 1) {
        if (m_grid.Row() == 0)
            m_grid.setRow(1);
        const int row = m_grid.Row();
        p.caption = previewCaption(m_grid.TextMatrix(row, 0), m_grid.TextMatrix(row, 1));
        p.photoPath = m_grid.TextMatrix(row, GridLayout::kColPhoto);
        qint64 size = 0;
        if (isFile(p.photoPath, &size)) {
            if (isLargePhoto(size)) {
                p.largePhoto = true;
                pump();
                p.noticeDue = Info_Redim_Pic == QLatin1String("0");
                largeShown = true;
                if (p.noticeDue && m_hooks.showResizeNotice) {
                    m_grid.setRedraw(true);
                    resizeNotice(row, p.photoPath);
                }
                m_grid.setCellPicture(m_grid.Row(), m_grid.Col(), QImage());
            } else {
                QRectF box;
                p.photo = previewPhoto(p.photoPath, previewFrame, &box, &p.photoMessage);
                if (!p.photo.isNull()) {
                    p.hasPhoto = true;
                    p.photoRect = box;
                }
            }
        }
    }
    // Another person or another photo on screen: the next display of a large photo is a new one.
    if (!largeShown)
        m_noticedDisplay.clear();
    m_preview = p;
    if (m_hooks.showPreview)
        m_hooks.showPreview(m_preview);
    return m_preview;
}

} // namespace ombrix::persons
