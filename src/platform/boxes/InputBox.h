#pragma once
// A question answered by a line of text (a prompt, a title, a proposed answer). The live handler
// (a QInputDialog) is installed by the widgets layer; tests install an InputBoxResponder.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace ombrix {

// The text typed, or nothing when the user cancelled.
std::optional<QString> InputBox(const QString &prompt, const QString &title = QString(), const QString &proposed = QString());

using InputBoxHandler = std::function<std::optional<QString>(const QString &prompt, const QString &title, const QString &proposed)>;
// Installs the handler that asks; returns the previous one.
InputBoxHandler setInputBoxHandler(InputBoxHandler handler);

// For tests: records every question and answers from a script (then as a cancel).
class InputBoxResponder {
public:
    struct Question {
        QString prompt, title;
    };
    InputBoxResponder();
    ~InputBoxResponder();
    InputBoxResponder(const InputBoxResponder &) = delete;
    InputBoxResponder &operator=(const InputBoxResponder &) = delete;

    void queue(const QString &answer) { m_answers.append(answer); }
    void queueCancel() { m_answers.append(std::nullopt); }
    const QList<Question> &questions() const { return m_questions; }

private:
    QList<Question> m_questions;
    QList<std::optional<QString>> m_answers;
    InputBoxHandler m_previous;
};

} // namespace ombrix
