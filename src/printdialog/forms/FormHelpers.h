#pragma once
// Small helpers of the print dialog's form: control names, upward scroll bars, check states,
// colour numbers.
#include <QCheckBox>
#include <QColor>
#include <QScrollBar>
#include <QString>
#include <QWidget>

namespace ombrix::printdialog::form {

template <typename T>
T *nomme(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

// Members of a control array are named "<name>_<index>".
template <typename T>
T *nomme(T *w, const QString &name, int index)
{
    w->setObjectName(QStringLiteral("%1_%2").arg(name).arg(index));
    return w;
}

// A vertical scroll bar whose upper arrow raises the value.
inline QScrollBar *barre(int min, int max)
{
    auto *b = new QScrollBar(Qt::Vertical);
    b->setInvertedAppearance(true);
    b->setInvertedControls(true);
    b->setRange(min, max);
    b->setFixedHeight(34);
    return b;
}

inline int etat(const QCheckBox *c) { return c->isChecked() ? 1 : 0; }
inline void fixeEtat(QCheckBox *c, int v) { c->setChecked(v != 0); }

// Colour numbers have red in the low byte.
inline QColor couleur(quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
inline quint32 nombre(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

inline void fond(QWidget *w, const QColor &c)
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

} // namespace ombrix::printdialog::form
