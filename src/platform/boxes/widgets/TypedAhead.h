#pragma once
// Keys typed ahead of a box: a box (a message, a question, the large-photo advice) that comes up
// while the user is typing takes none of the keys typed before it showed. The user typed them for
// the window they were in ("Roux Anna" into the name search) and had not seen the box: a space typed
// so would tick its check box, a Return answer its question.
//
// Keys come in bursts: a key pressed less than kTypingPauseMs after the one before it belongs to
// the same typing. The burst under way as the box shows (its last key seen before the box, its next
// keys coming to the box) is refused by the box, key press and release alike, dropped; the first key
// that comes after a pause of the user's, or with no burst under way, is the box's. Times are the
// window system's own (the keys' timestamps), so that a key that waited in a queue is told by when
// it was typed, not by when it came.
#include <QtGlobal>

class QWidget;

namespace ombrix {

constexpr int kTypingPauseMs = 500;

// Marks `box`, about to show, as a box (InputHold::kBoxProperty: keys kept for a command are not
// handed to it either) and makes it refuse the keys typed ahead of it, as said above.
void refuseKeysTypedAhead(QWidget *box);

} // namespace ombrix
