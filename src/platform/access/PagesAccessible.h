#pragma once
// What assistive technologies are told of the stack that holds a tab widget's pages. Qt tells it as a
// layered pane, which Orca reads with a count of the children it finds shown ("4 - Tri 0 élément"
// as the focus comes into a page). The stack is told as a group named by its page's tab (the name
// comes from KeyboardAccess's naming of the window's controls), its pages its children.
class QString;
class QObject;
class QAccessibleInterface;

namespace ombrix {

// Puts the program's interface in place for every tab widget's stack of pages (once).
void installPagesAccessible();

// The interface for `object` when it is the stack of a tab widget's pages, else none.
QAccessibleInterface *pagesAccessible(const QString &className, QObject *object);

} // namespace ombrix
