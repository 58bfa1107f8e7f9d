/*
 * Keeps the current refusal words in one static string; nested scopes must end in reverse order to
 * restore them.
 */
#include "platform/jobs/ProgressRefusal.h"

namespace ombrix {

namespace {
QString &current()
{
    static QString words;
    return words;
}
} // namespace

ProgressRefusal::ProgressRefusal(const QString &words) : m_previous(current()) { current() = words; }

ProgressRefusal::~ProgressRefusal() { current() = m_previous; }

QString ProgressRefusal::words() { return current(); }

} // namespace ombrix
