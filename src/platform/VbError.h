#pragma once
// A run-time error carrying the number and description that the program's error boxes show
// (53 file not found, 76 path not found, 32755 dialog cancelled, ...).
#include <QString>
#include <stdexcept>

namespace ombrix {

class VbError : public std::runtime_error {
public:
    enum Code {
        FileNotFound = 53,
        PermissionDenied = 70,
        PathNotFound = 76,
        InvalidProcedureCall = 5,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        ObjectRequired = 424,
        DialogCancelled = 32755,
    };
    VbError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}
    int number() const { return m_number; }
    const QString &description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

} // namespace ombrix
