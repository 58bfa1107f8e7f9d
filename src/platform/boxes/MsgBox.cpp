/*
 * Shows message boxes through one replaceable handler and works out from the style number which
 * answers a box offers. MsgBox counts the box, fills in a missing title and calls the handler in
 * place: the stderr fallback, a responder or an installed one. A responder answers from its queue,
 * and when destroyed restores the previous handler and reports the answers left over. Handler,
 * title, count and report are function-local statics, shared by the whole process.
 */
#include "platform/boxes/MsgBox.h"
#include "platform/boxes/MsgBoxCount.h"

#include <QHash>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace ombrix {

namespace {
QString &titleStore()
{
    static QString t = QStringLiteral("Ombrix");
    return t;
}

// With no window layer installed (a command-line tool), a box is written to stderr and answered
// with its first button.
int fallbackHandler(const QString &text, int style, const QString &title)
{
    std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(title), qUtf8Printable(text));
    return defaultMsgBoxAnswer(style);
}

MsgBoxHandler &handler()
{
    static MsgBoxHandler h = fallbackHandler;
    return h;
}

// A test program without a report of its own: the mistake is told and the program stops, so that
// the test does not pass.
void stopOnUnusedAnswers(const QString &message)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    std::abort();
}

UnusedAnswersReport &unusedAnswersReport()
{
    static UnusedAnswersReport r = stopOnUnusedAnswers;
    return r;
}
} // namespace

QString defaultMsgBoxTitle() { return titleStore(); }
void setDefaultMsgBoxTitle(const QString &title) { titleStore() = title; }

QList<int> msgBoxButtons(int style)
{
    // The low three bits hold the buttons: 36 (4 + 32) gives 4, Yes/No. Values 6 and 7 fall to OK
    // alone.
    switch (style & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int msgBoxOpeningAnswer(int style)
{
    const QList<int> buttons = msgBoxButtons(style);
    // The third button is tested first, so it wins if both bits are set. 260 (4 + 256) opens on
    // vbNo; 516 (4 + 512) asks for a third button that Yes/No lacks, and value() falls back to
    // vbYes.
    const int index = (style & int(vbDefaultButton3)) ? 2 : (style & int(vbDefaultButton2)) ? 1 : 0;
    return buttons.value(index, buttons.first());
}

// Must stay in step with the first entry of each list in msgBoxButtons.
int defaultMsgBoxAnswer(int style)
{
    switch (style & 7) {
    case vbOKOnly:
    case vbOKCancel:
        return vbOK;
    case vbAbortRetryIgnore:
        return vbAbort;
    case vbYesNoCancel:
    case vbYesNo:
        return vbYes;
    case vbRetryCancel:
        return vbRetry;
    }
    return vbOK;
}

namespace {
quint64 &boxesShown()
{
    static quint64 shown = 0;
    return shown;
}
} // namespace

quint64 msgBoxesShown() { return boxesShown(); }

int MsgBox(const QString &text, MsgBoxStyle style, const QString &title)
{
    // Counted before the handler runs, so a handler that reads the count already finds its own box
    // in it.
    ++boxesShown();
    return handler()(text, int(style), title.isEmpty() ? defaultMsgBoxTitle() : title);
}

MsgBoxHandler setMsgBoxHandler(MsgBoxHandler h)
{
    MsgBoxHandler previous = handler();
    // An empty handler brings back the stderr fallback, so a call never meets an empty
    // std::function.
    handler() = h ? std::move(h) : MsgBoxHandler(fallbackHandler);
    return previous;
}

MsgBoxResponder::MsgBoxResponder()
{
    m_previous = setMsgBoxHandler([this](const QString &text, int style, const QString &title) {
        m_boxes.append({text, style, title});
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        return defaultMsgBoxAnswer(style);
    });
}

MsgBoxResponder::~MsgBoxResponder()
{
    // Comes before the early return, since the installed lambda holds `this` and must not outlive
    // the responder.
    setMsgBoxHandler(m_previous);
    if (m_answers.isEmpty())
        return;
    static const QHash<int, QString> names{{vbOK, QStringLiteral("OK")},       {vbCancel, QStringLiteral("Annuler")},
                                           {vbAbort, QStringLiteral("Abandonner")}, {vbRetry, QStringLiteral("Réessayer")},
                                           {vbIgnore, QStringLiteral("Ignorer")}, {vbYes, QStringLiteral("Oui")},
                                           {vbNo, QStringLiteral("Non")}};
    QStringList unused;
    // An answer with no name here is shown as its number, 9 as "9".
    for (int answer : std::as_const(m_answers))
        unused.append(names.value(answer, QString::number(answer)));
    QString message = QStringLiteral("MsgBoxResponder: %1 answer(s) queued that no box took: %2. Boxes shown: %3.")
                          .arg(m_answers.size())
                          .arg(unused.join(QStringLiteral(", ")))
                          .arg(m_boxes.size());
    // Box texts are appended after the arg() calls, so a "%1" inside one stays as written.
    for (const Box &box : std::as_const(m_boxes))
        message += QStringLiteral("\n  - ") + box.text.left(120).replace(QLatin1Char('\n'), QLatin1Char(' '));
    unusedAnswersReport()(message);
}

UnusedAnswersReport setUnusedAnswersReport(UnusedAnswersReport report)
{
    UnusedAnswersReport previous = unusedAnswersReport();
    // As with the box handler, an empty report restores the default one.
    unusedAnswersReport() = report ? std::move(report) : UnusedAnswersReport(stopOnUnusedAnswers);
    return previous;
}

} // namespace ombrix
