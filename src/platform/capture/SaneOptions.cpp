/*
 * Reads and writes the options of an open device by name, converting between text or dpi and the
 * words and strings SANE exchanges. Each call looks its option up afresh among the active ones,
 * because setting one option may change which others are active or what they offer. Reads answer
 * with an empty text or 0 on failure, and writes with false, without telling a missing option from
 * a refused one.
 */
#include "platform/capture/SaneOptions.h"

#include <sane/saneopts.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>

namespace ombrix::capture {

namespace {
const QList<int> kUsualResolutions{50, 75, 100, 150, 200, 240, 300, 400, 600, 1200, 2400, 4800};
} // namespace

int SaneOptions::count() const
{
    if (!m_handle)
        return 0;
    // Option 0 holds the number of options, itself included, which is why the search in `find`
    // runs from 1 to n - 1.
    const SANE_Option_Descriptor *zero = sane_get_option_descriptor(m_handle, 0);
    if (!zero || zero->type != SANE_TYPE_INT)
        return 0;
    SANE_Int n = 0;
    if (sane_control_option(m_handle, 0, SANE_ACTION_GET_VALUE, &n, nullptr) != SANE_STATUS_GOOD)
        return 0;
    return n;
}

// Gives -1 and leaves `descriptor` untouched when no active option has the name, so callers test
// the index before they use the descriptor.
int SaneOptions::find(const char *name, const SANE_Option_Descriptor **descriptor) const
{
    const int n = count();
    for (int i = 1; i < n; ++i) {
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(m_handle, i);
        if (d && d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_ACTIVE(d->cap)) {
            *descriptor = d;
            return i;
        }
    }
    return -1;
}

QString SaneOptions::text(const char *name, QStringList *choices) const
{
    const SANE_Option_Descriptor *d = nullptr;
    const int i = find(name, &d);
    if (i < 0 || d->type != SANE_TYPE_STRING || d->size <= 0)
        return {};
    // One zero byte beyond the declared size, so that the text ends even if the device fills the
    // whole of it.
    QByteArray value(d->size + 1, '\0');
    if (sane_control_option(m_handle, i, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
        return {};
    if (choices && d->constraint_type == SANE_CONSTRAINT_STRING_LIST)
        for (const SANE_String_Const *s = d->constraint.string_list; s && *s; ++s)
            choices->append(QString::fromUtf8(*s));
    return QString::fromUtf8(value.constData());
}

int SaneOptions::resolution(QList<int> *choices) const
{
    const SANE_Option_Descriptor *d = nullptr;
    const int i = find(SANE_NAME_SCAN_RESOLUTION, &d);
    // At least one word is needed for the copy below. An option of several words is read whole
    // into the buffer, and its first word taken.
    if (i < 0 || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED) || d->size < int(sizeof(SANE_Word)))
        return 0;
    QByteArray buffer(d->size, '\0');
    if (sane_control_option(m_handle, i, SANE_ACTION_GET_VALUE, buffer.data(), nullptr) != SANE_STATUS_GOOD)
        return 0;
    SANE_Word word;
    std::memcpy(&word, buffer.constData(), sizeof word);
    const bool fixed = d->type == SANE_TYPE_FIXED;
    // A fixed value counts in 1/65536; adding 0.5 before the cut rounds 299.7 to 300 instead of
    // 299.
    auto toDpi = [fixed](SANE_Word w) { return fixed ? int(SANE_UNFIX(w) + 0.5) : int(w); };
    const int current = toDpi(word);
    if (choices) {
        if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
            // The first entry of the list is its length, the values follow from index 1.
            for (int k = 1; k <= d->constraint.word_list[0]; ++k)
                choices->append(toDpi(d->constraint.word_list[k]));
        } else if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
            const int lo = toDpi(d->constraint.range->min);
            const int hi = toDpi(d->constraint.range->max);
            // A step of 0 means none, and would divide by zero below. With a range of 50 to 1200
            // by 50, 100 is kept (50 % 50 = 0) and 75 is not (25 % 50 = 25).
            const int quant = std::max(1, toDpi(d->constraint.range->quant));
            for (int v : kUsualResolutions)
                if (v >= lo && v <= hi && (v - lo) % quant == 0)
                    choices->append(v);
        }
        // The value in force is offered even when it is not among the usual ones, so that it can
        // be shown as chosen.
        if (current > 0 && !choices->contains(current))
            choices->append(current);
        // Sorted first, because `unique` drops equal values only when they are neighbours.
        std::sort(choices->begin(), choices->end());
        choices->erase(std::unique(choices->begin(), choices->end()), choices->end());
    }
    return current;
}

bool SaneOptions::set(const QString &name, const QString &value) const
{
    const QByteArray key = name.toUtf8();
    const SANE_Option_Descriptor *d = nullptr;
    const int i = find(key.constData(), &d);
    if (i < 0 || !SANE_OPTION_IS_SETTABLE(d->cap) || d->size <= 0)
        return false;
    // A word at least, since the numeric types below copy a whole word in whatever the declared
    // size.
    QByteArray buffer(std::max<int>(d->size, int(sizeof(SANE_Word))), '\0');
    switch (d->type) {
    case SANE_TYPE_STRING: {
        const QByteArray text = value.toUtf8();
        // The size counts the closing zero: a size of 6 takes "Color" (5 bytes) and refuses a text
        // of 6. The zeros already in the buffer end the text.
        if (text.size() >= d->size)
            return false;
        std::memcpy(buffer.data(), text.constData(), size_t(text.size()));
        break;
    }
    case SANE_TYPE_BOOL:
    case SANE_TYPE_INT:
    case SANE_TYPE_FIXED: {
        SANE_Word word = 0;
        bool ok = true;
        if (d->type == SANE_TYPE_BOOL) {
            const QString v = value.trimmed().toLower();
            word = (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1")) ? SANE_TRUE : SANE_FALSE;
        } else if (d->type == SANE_TYPE_INT) {
            word = value.trimmed().toInt(&ok);
        } else {
            // Stored in 1/65536: "1.5" becomes 98304.
            word = SANE_FIX(value.trimmed().toDouble(&ok));
        }
        if (!ok)
            return false;
        std::memcpy(buffer.data(), &word, sizeof word);
        break;
    }
    default:
        return false;
    }
    SANE_Int info = 0;
    // A value the device has adjusted to one it supports also counts as set, as `info` is not
    // looked at.
    return sane_control_option(m_handle, i, SANE_ACTION_SET_VALUE, buffer.data(), &info) == SANE_STATUS_GOOD;
}

} // namespace ombrix::capture
