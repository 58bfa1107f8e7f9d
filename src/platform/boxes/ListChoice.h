#pragma once
// A question answered by choosing one entry of a list (a title, a prompt, the entries, the entry
// chosen first). The live handler (a list dialog) is installed by the widgets layer; tests install a
// ListChoiceResponder.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ombrix {

struct ListChoiceRequest {
    QString title;
    QString prompt;
    QStringList entries;
    int current = 0;
};

// The position of the entry chosen, or nothing when the user cancelled (or the list is empty).
std::optional<int> ListChoice(const ListChoiceRequest &request);

using ListChoiceHandler = std::function<std::optional<int>(const ListChoiceRequest &)>;
// Installs the handler that asks; returns the previous one.
ListChoiceHandler setListChoiceHandler(ListChoiceHandler handler);

// For tests: records every request and answers from a script (then as a cancel). An answer outside
// the list is handed over as it is, so that callers are tested on it too.
class ListChoiceResponder {
public:
    ListChoiceResponder();
    ~ListChoiceResponder();
    ListChoiceResponder(const ListChoiceResponder &) = delete;
    ListChoiceResponder &operator=(const ListChoiceResponder &) = delete;

    void queue(int position) { m_answers.append(position); }
    void queueCancel() { m_answers.append(std::nullopt); }
    const QList<ListChoiceRequest> &requests() const { return m_requests; }

private:
    QList<ListChoiceRequest> m_requests;
    QList<std::optional<int>> m_answers;
    ListChoiceHandler m_previous;
};

} // namespace ombrix
