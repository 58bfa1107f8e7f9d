/*
 * Turns settings, texts and picture files into the lines, sizes and ratios that a layout then
 * draws. Most of it is independent functions that return plain values; text widths come in through
 * a callback, so the fitting loop depends on no drawing surface. Only the index progress keeps
 * state: its constructor sets up the shared progress window, then its step method updates that
 * window as the entries go by.
 */
#include "outputs/toolkit/FurnitureText.h"

#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/Progress.h"
#include "outputs/toolkit/PrintText.h"
#include "platform/pictures/UprightPhoto.h"

#include <QDate>
#include <QFileInfo>
#include <QVector>

#include <algorithm>
#include <numeric>

namespace ombrix::print {

QStringList cutLines(const QString &text)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u'\r' || ch == u'\n') {
            lines.append(current);
            current.clear();
            // Skips the line feed of a CR LF pair, so that the pair counts as one break:
            // "a\r\n\r\nb" gives "a", "" and "b".
            if (ch == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            current.append(ch);
        }
    }
    // Appended even when empty, so a text that ends in a break has an empty last piece.
    lines.append(current);
    return lines;
}

QStringList textLines(const QString &text)
{
    QStringList lines = cutLines(text);
    for (QString &line : lines)
        line = trimBlanks(line);
    return lines;
}

double shrinkToFit(double size, double step, double room, const std::function<double(double)> &widthAt,
                   double &width)
{
    double s = std::max(size, kMinFontSize);
    width = widthAt(s);
    // `step` must be above zero, or a line that is too wide would keep the loop running. The last
    // step is clamped: from 10 by 4, the sizes tried are 10, 6, 2 and 1.
    while (room < width && s > kMinFontSize) {
        s = std::max(s - step, kMinFontSize);
        width = widthAt(s);
    }
    return s;
}

double pictureRatio(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return 0;
    const QSize size = uprightPhotoSize(path);
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0)
        return 0;
    return double(size.width()) / double(size.height());
}

QString editionDate()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QStringList cartoucheLines(const CartoucheFields &f, int page, int total, bool placeholder, const QString &dateCaption)
{
    static const QString captions[3] = {QStringLiteral("Numéro d'édition : "), QStringLiteral("Emis par : "),
                                        QStringLiteral("Diffusion : ")};
    QStringList lines;
    if (f.pageNumber) {
        if (placeholder)
            lines << QStringLiteral("Page xx/xx");
        else if (page > total)
            lines << QStringLiteral("Page %1").arg(page);
        else
            lines << QStringLiteral("Page %1/%2").arg(page).arg(total);
    }
    if (f.date)
        lines << trimBlanks(dateCaption + editionDate());
    for (size_t i = 0; i < 3; ++i) {
        const QString text = trimBlanks(f.texts[i]);
        if (!text.isEmpty())
            lines << captions[i] + QStringLiteral(" ") + text;
    }
    return lines;
}

QStringList sortedNameEntries(const QStringList &entries)
{
    // Each entry's accents are removed once, not at every comparison.
    QStringList keys;
    keys.reserve(entries.size());
    for (const QString &e : entries)
        keys.append(removeAccents(e));
    QVector<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    // Positions are sorted rather than texts, so the entries come back with their accents.
    // Stability keeps entries whose keys compare equal in their incoming order.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return QString::compare(keys[a], keys[b], Qt::CaseInsensitive) < 0; });
    QStringList sorted;
    sorted.reserve(entries.size());
    for (int i : order)
        sorted.append(entries[i]);
    return sorted;
}

QString indexInitial(const QString &name)
{
    return removeAccents(name.left(1).toUpper());
}

IndexProgress::IndexProgress(int n, QString message) : m_n(n), m_message(std::move(message))
{
    // Below two entries the pacer stays null, which is what makes step() return at once.
    if (m_n >= 2) {
        frmWait().setRange(1, m_n);
        m_pace = std::make_unique<ProgressPacer>(m_n);
    }
}

// Defined here, where ProgressPacer is a complete type, as unique_ptr needs that to delete it.
IndexProgress::~IndexProgress() = default;

void IndexProgress::step(int i)
{
    if (!m_pace || !m_pace->step(i))
        return;
    ProgressWindow &w = frmWait();
    w.setValue(i + 1);
    w.setInfo(m_message + QStringLiteral("%1/%2").arg(i + 1).arg(m_n));
    windowTurn();
}

} // namespace ombrix::print
