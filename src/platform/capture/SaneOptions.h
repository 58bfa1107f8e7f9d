#pragma once
// The options of an open SANE device, by their SANE names: the active ones read (a text and its
// choices, the resolution in dpi and the values offered) and set from text ("Color", "300", "yes").
#include <QList>
#include <QString>
#include <QStringList>

#include <sane/sane.h>

namespace ombrix::capture {

class SaneOptions {
public:
    explicit SaneOptions(SANE_Handle handle) : m_handle(handle) {}

    // How many options the device has (0 when they cannot be read).
    int count() const;
    // The value of a text option, and its choices when the device lists them ("" when none).
    QString text(const char *name, QStringList *choices) const;
    // The resolution in dpi (0 when none), and the values offered: a list as the device gives it, or
    // the usual values within its range.
    int resolution(QList<int> *choices) const;
    // Sets an option from text; false when the device has no such option or refuses the value.
    bool set(const QString &name, const QString &value) const;

private:
    int find(const char *name, const SANE_Option_Descriptor **descriptor) const;

    SANE_Handle m_handle;
};

} // namespace ombrix::capture
