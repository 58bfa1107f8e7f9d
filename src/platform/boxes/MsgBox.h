#pragma once
// Message boxes as the program uses them: a style number (buttons 0 OK, 1 OK/Cancel, 3 Yes/No/Cancel,
// 4 Yes/No, 5 Retry/Cancel; icons 16 critical, 32 question, 48 exclamation, 64 information; the button
// the box opens on: 0 the first, 256 the second, 512 the third) and an answer (1 OK, 2 Cancel, 4 Retry,
// 6 Yes, 7 No).
// A question states at its call the button it opens on: a question whose "Oui" (or "OK") deletes,
// replaces, overwrites or sends opens on "Non" (or "Annuler"), written `vbDefaultButton2`; the others
// write `vbDefaultButton1`. The box never guesses it from the question's words.
// The live handler (a QMessageBox) is installed by the widgets layer; tests install a MsgBoxResponder.
#include <QList>
#include <QString>
#include <functional>

namespace ombrix {

enum MsgBoxAnswer { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// A style is built from typed pieces, so that a question cannot leave out the button it opens on:
// the buttons of a question (`vbYesNo`, `vbOKCancel`, ...), with an icon or not, are a
// `MsgBoxButtons`, which no box takes; only with a `MsgBoxDefault` (`vbDefaultButton1` ... 3) do they
// make a `MsgBoxQuestion`. A box with "OK" alone (`vbOKOnly`, an icon, or both) needs none. A style is
// never written as a number: no box takes an int. Each piece reads as its style number (`int(style)`)
// for the handlers and the tests.
struct MsgBoxIcon {
    int bits;
    constexpr operator int() const { return bits; }
};
struct MsgBoxMessage {
    int bits;
    constexpr operator int() const { return bits; }
};
struct MsgBoxButtons {
    int bits;
    constexpr operator int() const { return bits; }
};
struct MsgBoxQuestion {
    int bits;
    constexpr operator int() const { return bits; }
};
enum class MsgBoxDefault { Button1 = 0, Button2 = 256, Button3 = 512 };

inline constexpr MsgBoxMessage vbOKOnly{0};
inline constexpr MsgBoxButtons vbOKCancel{1}, vbAbortRetryIgnore{2}, vbYesNoCancel{3}, vbYesNo{4}, vbRetryCancel{5};
inline constexpr MsgBoxIcon vbCritical{16}, vbQuestion{32}, vbExclamation{48}, vbInformation{64};
inline constexpr MsgBoxDefault vbDefaultButton1 = MsgBoxDefault::Button1, vbDefaultButton2 = MsgBoxDefault::Button2,
                               vbDefaultButton3 = MsgBoxDefault::Button3;

// The pieces put together, in any order, with `|` or `+`.
#define OMBRIX_MSGBOX_JOIN(A, B, R)                                                                                  \
    constexpr R operator|(A a, B b) { return R{int(a) | int(b)}; }                                                \
    constexpr R operator|(B b, A a) { return R{int(a) | int(b)}; }                                                \
    constexpr R operator+(A a, B b) { return R{int(a) | int(b)}; }                                                \
    constexpr R operator+(B b, A a) { return R{int(a) | int(b)}; }
OMBRIX_MSGBOX_JOIN(MsgBoxMessage, MsgBoxIcon, MsgBoxMessage)
OMBRIX_MSGBOX_JOIN(MsgBoxButtons, MsgBoxIcon, MsgBoxButtons)
OMBRIX_MSGBOX_JOIN(MsgBoxButtons, MsgBoxDefault, MsgBoxQuestion)
OMBRIX_MSGBOX_JOIN(MsgBoxQuestion, MsgBoxIcon, MsgBoxQuestion)
#undef OMBRIX_MSGBOX_JOIN

// What a box takes: a message ("OK" alone) or a question with the button it opens on. A question
// without its default button does not build (the constructor from `MsgBoxButtons` is deleted).
class MsgBoxStyle {
public:
    constexpr MsgBoxStyle() = default;
    constexpr MsgBoxStyle(MsgBoxMessage s) : m_bits(s.bits) {}
    constexpr MsgBoxStyle(MsgBoxIcon s) : m_bits(s.bits) {}
    constexpr MsgBoxStyle(MsgBoxQuestion s) : m_bits(s.bits) {}
    // A question must state the button it opens on: add vbDefaultButton1, 2 or 3.
    MsgBoxStyle(MsgBoxButtons) = delete;
    constexpr operator int() const { return m_bits; }

private:
    int m_bits = 0;
};

// The title shown when a box is given none.
QString defaultMsgBoxTitle();
void setDefaultMsgBoxTitle(const QString &title);

// Shows a box and returns the answer.
int MsgBox(const QString &text, MsgBoxStyle style = vbOKOnly, const QString &title = QString());

using MsgBoxHandler = std::function<int(const QString &text, int style, const QString &title)>;
// Installs the handler that shows boxes; returns the previous one.
MsgBoxHandler setMsgBoxHandler(MsgBoxHandler handler);

// The first button's answer for a style (what a box answers when nobody is there to choose).
int defaultMsgBoxAnswer(int style);

// The answers of a style's buttons, in their order ("Oui", "Non", "Annuler" for 3).
QList<int> msgBoxButtons(int style);
// The answer of the button the box opens on (its default button, which Enter presses), as the style
// states it; the first button when the style names a button the box does not have.
int msgBoxOpeningAnswer(int style);

// For tests: records every box and answers from a script (then with the style's first button).
// Installing one replaces the live handler until it is destroyed. An answer queued that no box took
// is a mistake of the test (a question it expected never came, or came fewer times): when the
// responder goes with answers left, it reports them through the unused-answers report, which the
// test mains make a failure of the running test.
class MsgBoxResponder {
public:
    struct Box {
        QString text;
        int style;
        QString title;
        // The answer of the button the box opened on (the one Enter presses).
        int openingAnswer() const { return msgBoxOpeningAnswer(style); }
    };
    MsgBoxResponder();
    ~MsgBoxResponder();
    MsgBoxResponder(const MsgBoxResponder &) = delete;
    MsgBoxResponder &operator=(const MsgBoxResponder &) = delete;

    // Answers given to the next boxes, in order.
    void queue(int answer) { m_answers.append(answer); }
    const QList<Box> &boxes() const { return m_boxes; }
    void clear() { m_boxes.clear(); }

    // The answers queued that no box has taken yet.
    const QList<int> &unusedAnswers() const { return m_answers; }

private:
    QList<Box> m_boxes;
    QList<int> m_answers;
    MsgBoxHandler m_previous;
};

// Where a responder reports the answers nobody took (a text naming them and the boxes it did show):
// the test mains install a report that fails the running test. With none installed the text goes
// to the standard error and the program stops.
using UnusedAnswersReport = std::function<void(const QString &message)>;
UnusedAnswersReport setUnusedAnswersReport(UnusedAnswersReport report);

} // namespace ombrix
