#pragma once
// Small helpers that the output dialogs' forms (print, PDF, web pages) share: control names,
// upward scroll bars, check states, colour numbers, bold captions, the line breaks of text boxes.
#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QScrollBar>
#include <QString>
#include <QWidget>

namespace ombrix::outputtabs::form {

template <typename T>
T *withName(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

// Members of a control array are named "<name>_<index>"; a negative index names a lone control.
template <typename T>
T *withName(T *w, const QString &name, int index)
{
    w->setObjectName(index < 0 ? name : QStringLiteral("%1_%2").arg(name).arg(index));
    return w;
}

// A vertical scroll bar whose upper arrow raises the value: the top is the largest value.
inline QScrollBar *makeScrollBar(int min, int max, int height)
{
    auto *b = new QScrollBar(Qt::Vertical);
    b->setInvertedAppearance(true);
    b->setInvertedControls(false); // the Up key and the wheel turned up raise it too
    b->setRange(min, max);
    b->setFixedHeight(height);
    b->setFocusPolicy(Qt::StrongFocus); // a Tab stop: Up and Down change the number
    return b;
}

// Two-state check boxes: 1 ticked, 0 clear; any value but 0 ticks.
inline int tickValue(const QCheckBox *c) { return c->isChecked() ? 1 : 0; }
inline void setTicked(QCheckBox *c, int v) { c->setChecked(v != 0); }

// Check state as stored where a box may be greyed: 0 clear, 1 ticked, 2 greyed.
inline int triState(const QCheckBox *c)
{
    return c->checkState() == Qt::Checked ? 1 : (c->checkState() == Qt::PartiallyChecked ? 2 : 0);
}

inline void setTriState(QCheckBox *c, int v)
{
    c->setCheckState(v == 1 ? Qt::Checked : (v == 2 ? Qt::PartiallyChecked : Qt::Unchecked));
}

// Colour numbers have red in the low byte.
inline QColor qColorOf(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

inline quint32 nombre(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

inline void setBackgroundColour(QWidget *w, const QColor &c)
{
    w->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
}

// The index of the checked button of a group (0 when none is).
template <typename Buttons>
int choix(const Buttons &buttons)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return int(i);
    return 0;
}

// A caption in bold.
inline QLabel *boldCaption(const QString &text)
{
    auto *l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// CR LF between the lines of a box's text.
inline QString crlf(const QString &plain)
{
    QString t = plain;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

inline QString plain(const QString &crlfText)
{
    QString t = crlfText;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

} // namespace ombrix::outputtabs::form
