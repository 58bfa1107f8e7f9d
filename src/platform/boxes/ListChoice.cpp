/*
 * Sends a request with entries to one process-wide handler, which a responder replaces for its own
 * lifetime by saving the previous one and restoring it.
 */
#include "platform/boxes/ListChoice.h"

namespace ombrix {

namespace {
ListChoiceHandler &handler()
{
    // Nobody to ask: the question is cancelled.
    static ListChoiceHandler h = [](const ListChoiceRequest &) { return std::optional<int>(); };
    return h;
}
} // namespace

std::optional<int> ListChoice(const ListChoiceRequest &request)
{
    // An empty list counts as cancelled before the handler is reached: a responder neither records
    // the request nor uses up a queued answer.
    if (request.entries.isEmpty())
        return std::nullopt;
    return handler()(request);
}

ListChoiceHandler setListChoiceHandler(ListChoiceHandler h)
{
    ListChoiceHandler previous = handler();
    if (h)
        handler() = std::move(h);
    return previous;
}

ListChoiceResponder::ListChoiceResponder()
{
    m_previous = setListChoiceHandler([this](const ListChoiceRequest &r) {
        m_requests.append(r);
        return m_answers.isEmpty() ? std::optional<int>() : m_answers.takeFirst();
    });
}

ListChoiceResponder::~ListChoiceResponder() { setListChoiceHandler(m_previous); }

} // namespace ombrix
