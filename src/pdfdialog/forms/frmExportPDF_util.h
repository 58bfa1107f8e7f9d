#pragma once
// Small helpers shared by the files of the PDF dialog's form.
#include <QCheckBox>
#include <QColor>
#include <QScrollBar>
#include <QString>
#include <QWidget>

namespace ombrix::pdfdialog::form {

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

inline QScrollBar *barre(int min, int max)
{
    auto *b = new QScrollBar(Qt::Vertical);
    // The bars grow upwards: the top is the largest value.
    b->setInvertedAppearance(true);
    b->setInvertedControls(true);
    b->setRange(min, max);
    b->setFixedHeight(36);
    return b;
}

// Check state as stored: 0 clear, 1 ticked, 2 greyed.
inline int etat(const QCheckBox *c)
{
    return c->checkState() == Qt::Checked ? 1 : (c->checkState() == Qt::PartiallyChecked ? 2 : 0);
}

inline void fixeEtat(QCheckBox *c, int v)
{
    c->setCheckState(v == 1 ? Qt::Checked : (v == 2 ? Qt::PartiallyChecked : Qt::Unchecked));
}

// Colour numbers have red in the low byte.
inline QColor couleur(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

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

} // namespace ombrix::pdfdialog::form
