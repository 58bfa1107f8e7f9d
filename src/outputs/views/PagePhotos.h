#pragma once
// The page view's photos decoded on worker threads (the platform's `PhotoDecoder`), so that the
// window answers while a page of camera photos decodes: the photos of the page shown first, then
// those of the pages beside it (the next one first), read ahead of the user's click. A photo is
// kept decoded at the size its cell draws it, for the page shown and the pages read ahead; the
// others are let go. The photos are found again by their path and the size of their room, so a
// photo that comes after the user has turned the page can only be drawn in a cell of its own
// person, at its own size.
#include "outputs/views/PageLayout.h"

#include "platform/pictures/PhotoDecoder.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <optional>

namespace ombrix::views {

class PagePhotos : public QObject {
    Q_OBJECT
public:
    // `threads` as `PhotoDecoder`'s.
    explicit PagePhotos(int threads = 0, QObject *parent = nullptr);

    // A page shown: the photos it lacks are asked first (what was asked and not started for
    // another page is dropped), then those `ahead` lacks, page by page; the photos of no page of
    // these are let go.
    void showPage(const PageLayout &page, const QList<PageLayout> &ahead = {});
    // A cell's photo once decoded (its image null when the file is no picture); nothing while it
    // is awaited, and for a cell without a photo path an empty photo at once.
    std::optional<CellPhoto> photo(const PageCell &cell) const;
    // The photos of the page shown not decoded yet.
    int missing() const;
    // The photos still decoding or queued, those read ahead included.
    int pending() const { return m_decoder.pending(); }
    // The view closed: nothing more is decoded, nothing more comes.
    void stop();

signals:
    // A photo of the page shown came.
    void arrived();

private:
    static QString keyOf(const QString &path, const QSizeF &room);
    void ask(const PageLayout &page);

    QHash<QString, CellPhoto> m_kept; // by key; the rect within a room whose top-left is (0, 0)
    QSet<QString> m_shown;            // the keys of the page shown
    QSet<QString> m_wanted;           // those of the page shown and the pages read ahead
    bool m_stopped = false;
    PhotoDecoder m_decoder; // last: gone first, its workers done before the rest goes
};

} // namespace ombrix::views
