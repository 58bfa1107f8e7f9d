#pragma once
// Message boxes as the program uses them: a style number (buttons 0 OK, 1 OK/Cancel, 3 Yes/No/Cancel,
// 4 Yes/No, 5 Retry/Cancel; icons 16 critical, 32 question, 48 exclamation, 64 information; 256 second
// button by default) and an answer (1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No).
// The live handler (a QMessageBox) is installed by the widgets layer; tests install a MsgBoxResponder.
#include <QList>
#include <QString>
#include <functional>

namespace ombrix {

enum MsgBoxAnswer { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };
enum MsgBoxStyle {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64, vbDefaultButton2 = 256,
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

// Whether a question (its text and title) asks to delete, send, replace or overwrite something: its
// window, of buttons alone, then opens on the answer that does none of it ("Non", "Annuler"), so that
// an Enter pressed at once changes nothing. The live box and the program's own question windows
// (`KeyboardAccess`) both follow it.
bool questionActs(const QString &text, const QString &title = QString());

// For tests: records every box and answers from a script (then with the style's first button).
// Installing one replaces the live handler until it is destroyed.
class MsgBoxResponder {
public:
    struct Box {
        QString text;
        int style;
        QString title;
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
