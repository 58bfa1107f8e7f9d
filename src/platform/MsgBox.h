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
enum MsgBoxStyle {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};

// The title shown when a box is given none.
QString defaultMsgBoxTitle();
void setDefaultMsgBoxTitle(const QString &title);

// Shows a box and returns the answer.
int MsgBox(const QString &text, int style = 0, const QString &title = QString());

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
// Installing one replaces the live handler until it is destroyed.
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

private:
    QList<Box> m_boxes;
    QList<int> m_answers;
    MsgBoxHandler m_previous;
};

} // namespace ombrix
