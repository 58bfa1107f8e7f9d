// Photos of the person grid: thumbnails in the photo column and the preview of the selected person.
// A photo file above 500 KB is never drawn; the first one met after a rebuild brings the photo-size
// notice. A file that cannot be read as a picture counts as no photo.
#include "persons/PersonGrid.h"

#include "core/GridLayout.h"
#include "platform/FlexGrid.h"
#include "persons/NameText.h"

#include <QFileInfo>
#include <QImageReader>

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
} // namespace

void PersonGrid::Affiche_Miniature_Photo(int row)
{
    const int col = GridLayout::kColPhoto;
    if (photosReduites() != QLatin1String("1")) {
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
            m_hooks.showResizeNotice(*this);
            m_grid.setRedraw(redraw);
            m_photosReduitesRead = false; // the notice may have switched thumbnails off
        }
        m_grid.setCellPicture(row, col, QImage());
        return;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    const int h = qMax(1, m_grid.RowHeight(row) / 15); // twips to pixels
    if (full.isValid() && full.height() > 0)
        reader.setScaledSize(QSize(qMax(1, full.width() * h / full.height()), h));
    QImage img = reader.read();
    if (img.isNull()) {
        m_grid.setCellPicture(row, col, QImage());
        return;
    }
    if (img.height() != h)
        img = img.scaled(qMax(1, img.width() * h / img.height()), h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_grid.setCellPicture(row, col, img);
    pump();
}

PreviewState PersonGrid::Affiche_Personne_Sel()
{
    PreviewState p;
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
                if (p.noticeDue && m_hooks.showResizeNotice) {
                    m_grid.setRedraw(true);
                    m_hooks.showResizeNotice(*this);
                }
                m_grid.setCellPicture(m_grid.Row(), m_grid.Col(), QImage());
            } else {
                QImageReader reader(p.photoPath);
                reader.setAutoTransform(true);
                p.photo = reader.read();
                if (!p.photo.isNull()) {
                    p.hasPhoto = true;
                    p.photoRect = photoRectInFrame(QSizeF(p.photo.size()), previewFrame);
                }
            }
        }
    }
    m_preview = p;
    if (m_hooks.showPreview)
        m_hooks.showPreview(m_preview);
    return m_preview;
}

} // namespace ombrix::persons
