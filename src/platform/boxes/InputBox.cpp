/*
 * Passes each question to one handler shared by the whole process. A responder takes its place
 * when built and puts the earlier one back when destroyed, so nested responders must go in reverse
 * order.
 */
#include "platform/boxes/InputBox.h"

namespace ombrix {

namespace {
InputBoxHandler &handler()
{
    // Nobody to ask: the question is cancelled.
    static InputBoxHandler h = [](const QString &, const QString &, const QString &) { return std::optional<QString>(); };
    return h;
}
} // namespace

std::optional<QString> InputBox(const QString &prompt, const QString &title, const QString &proposed)
{
    return handler()(prompt, title, proposed);
}

InputBoxHandler setInputBoxHandler(InputBoxHandler h)
{
    InputBoxHandler previous = handler();
    // An empty handler changes nothing, so the one in place keeps answering.
    if (h)
        handler() = std::move(h);
    return previous;
}

InputBoxResponder::InputBoxResponder()
{
    m_previous = setInputBoxHandler([this](const QString &prompt, const QString &title, const QString &) {
        m_questions.append({prompt, title});
        return m_answers.isEmpty() ? std::optional<QString>() : m_answers.takeFirst();
    });
}

InputBoxResponder::~InputBoxResponder()
{
    setInputBoxHandler(m_previous);
}

} // namespace ombrix
