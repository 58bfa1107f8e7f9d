// ZeltPDF: the outline tree (bookmarks).
#include "outputs/pdf/writer/ZeltPDF.h"

#include "outputs/pdf/writer/PdfFormat.h"

namespace ombrix {

using pdf::integer;
using pdf::raise;

// Collects bookmarks while pages are made and writes them as the PDF outline tree. PDFSetBookmark
// stores the title, level, page and height, where y = -1 means the current position.
// PDFOutOutlines later builds the tree from the order and levels of that flat list, so the
// bookmarks must be added in reading order and the page objects numbered before it runs.
void ZeltPDF::PDFSetBookmark(const QString &text, int iLevel, double y)
{
    if (y == -1)
        y = m_curY;
    BookmarkEntry e;
    e.title = text;
    e.level = iLevel;
    e.y = y;
    e.page = m_pageNumber;
    m_bookmarks.append(e);
    m_bookmarkCount = int(m_bookmarks.size());
}

// Two passes, since an entry refers to later ones: the first links entries by index, the second
// writes them. Levels 0, 1, 1, 0 give entry 0 the first child 1 and last child 2, and make entries
// 0 and 3 siblings.
void ZeltPDF::PDFOutOutlines()
{
    const int count = int(m_bookmarks.size());
    if (count == 0)
        return;
    QVector<int> lastAtLevel;
    int current = 0;
    for (int i = 0; i < count; ++i) {
        BookmarkEntry &e = m_bookmarks[i];
        const int level = e.level;
        // lastAtLevel reaches down to the previous bookmark's level, so the first bookmark must be
        // at level 0 and a later one may go at most one level deeper.
        if (level < 0 || level > lastAtLevel.size() || (level > 0 && level - 1 >= lastAtLevel.size()))
            raise(9, QStringLiteral("signet « %1 » au niveau %2 sans parent").arg(e.title).arg(level));
        if (level > 0) {
            const int parent = lastAtLevel[level - 1];
            e.parent = parent;
            m_bookmarks[parent].last = i;
            m_bookmarks[parent].hasLast = true;
            if (level > current) {
                m_bookmarks[parent].first = i;
                m_bookmarks[parent].hasFirst = true;
            }
        } else {
            // Index count stands for the root, written after the entries as object n + count.
            e.parent = count;
        }
        if (level <= current && i >= 1) {
            const int prev = lastAtLevel[level];
            m_bookmarks[prev].next = i;
            m_bookmarks[prev].hasNext = true;
            e.prev = prev;
            e.hasPrev = true;
        }
        lastAtLevel.resize(level + 1);
        lastAtLevel[level] = i;
        current = level;
    }
    const int n = m_objectCount + 1;
    for (int i = 0; i < count; ++i) {
        const BookmarkEntry &e = m_bookmarks[i];
        if (e.page < 1 || e.page > m_pageObjectNumbers.size())
            raise(9, QStringLiteral("signet « %1 » hors des pages").arg(e.title));
        beginObject();
        QByteArray &o = m_objectBuffer;
        auto ref = [&o](const char *key, qint64 object) {
            o.append(key);
            pdf::appendInteger(o, object);
            o.append(" 0 R\r\n");
        };
        o.append("<</Title (").append(pdf::textString(e.title)).append(")\r\n");
        ref("/Parent ", n + e.parent);
        if (e.hasPrev)
            ref("/Prev ", n + e.prev);
        if (e.hasNext)
            ref("/Next ", n + e.next);
        if (e.hasFirst)
            ref("/First ", n + e.first);
        if (e.hasLast)
            ref("/Last ", n + e.last);
        o.append("/Dest [");
        pdf::appendInteger(o, m_pageObjectNumbers[e.page - 1]);
        o.append(" 0 R /XYZ 0 ");
        // Measured on the bookmark's own page, with the unit scale in force at writing time.
        pdf::appendNumber(o, m_pageHeights.value(e.page - 1) - e.y * m_unitScale, 2);
        o.append(" null]\r\n/Count 0>>\r\nendobj\r\n");
        recordAndWrite(o);
    }
    beginObject();
    // From here on it holds the object number of the outline root, no longer a count.
    m_bookmarkCount = m_objectCount;
    PDFAppendLine(m_objectBuffer, "<</Type /Outlines /First " + integer(n) + " 0 R");
    PDFAppendLine(m_objectBuffer, "/Last " + integer(n + lastAtLevel[0]) + " 0 R>>");
    PDFAppendLine(m_objectBuffer, "endobj");
    recordAndWrite(m_objectBuffer);
}

} // namespace ombrix
