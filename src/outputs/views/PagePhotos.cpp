/*
 * Keeps the decoded photos of the page shown and of its neighbours. showPage works out which keys
 * are wanted, lets the other photos go and queues what is missing; each result comes back through
 * the decoder's signal into m_kept, where photo() looks it up. m_wanted contains m_shown, so a
 * photo of the page shown is not refused on arrival.
 */
#include "outputs/views/PagePhotos.h"

namespace ombrix::views {

PagePhotos::PagePhotos(int threads, QObject *parent) : QObject(parent), m_decoder(threads)
{
    // With `this` as context the slot runs in this object's thread, so the sets need no lock.
    connect(&m_decoder, &PhotoDecoder::decoded, this, [this](const QString &key, const DecodedPhoto &d) {
        if (m_stopped || !m_wanted.contains(key))
            return; // the user has gone on to other pages
        m_kept.insert(key, CellPhoto{d.image, d.rect, d.note});
        if (m_shown.contains(key))
            emit arrived();
    });
}

QString PagePhotos::keyOf(const QString &path, const QSizeF &room)
{
    // 17 digits tell any two different sizes apart, and a null character cannot occur in a path.
    return path + QChar(0) + QString::number(room.width(), 'g', 17) + QLatin1Char('x')
        + QString::number(room.height(), 'g', 17);
}

void PagePhotos::ask(const PageLayout &page)
{
    for (const PageCell &c : page.cells) {
        if (c.photoPath.isEmpty())
            continue;
        const QString key = keyOf(c.photoPath, c.photoRoom.size());
        if (m_kept.contains(key))
            continue;
        // The job holds its own copies, as the layout may be gone when it runs. It decodes for a
        // room at (0, 0); photo() moves the rectangle to the cell.
        m_decoder.request(key, [path = c.photoPath, room = QRectF(QPointF(0, 0), c.photoRoom.size())] {
            const CellPhoto p = loadCellPhoto(path, room);
            return DecodedPhoto{p.image, QSize(), p.rect, p.tooLarge};
        });
    }
}

void PagePhotos::showPage(const PageLayout &page, const QList<PageLayout> &ahead)
{
    if (m_stopped)
        return;
    m_shown.clear();
    for (const PageCell &c : page.cells)
        if (!c.photoPath.isEmpty())
            m_shown.insert(keyOf(c.photoPath, c.photoRoom.size()));
    m_wanted = m_shown;
    for (const PageLayout &l : ahead)
        for (const PageCell &c : l.cells)
            if (!c.photoPath.isEmpty())
                m_wanted.insert(keyOf(c.photoPath, c.photoRoom.size()));
    for (auto it = m_kept.begin(); it != m_kept.end();)
        it = m_wanted.contains(it.key()) ? std::next(it) : m_kept.erase(it);
    // The old queue goes first, so the page shown is asked before its neighbours.
    m_decoder.dropQueued();
    ask(page);
    for (const PageLayout &l : ahead)
        ask(l);
}

std::optional<CellPhoto> PagePhotos::photo(const PageCell &cell) const
{
    if (cell.photoPath.isEmpty())
        return CellPhoto{};
    const auto it = m_kept.constFind(keyOf(cell.photoPath, cell.photoRoom.size()));
    if (it == m_kept.cend())
        return std::nullopt;
    CellPhoto p = *it;
    p.rect.translate(cell.photoRoom.topLeft());
    return p;
}

int PagePhotos::missing() const
{
    int n = 0;
    for (const QString &key : m_shown)
        n += m_kept.contains(key) ? 0 : 1;
    return n;
}

void PagePhotos::stop()
{
    m_stopped = true;
    m_decoder.dropQueued();
}

} // namespace ombrix::views
