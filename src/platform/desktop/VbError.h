#pragma once
// A run-time error carrying the number and description that the program's error boxes show
// (53 file not found, 76 path not found, 32755 dialog cancelled, ...).
#include <QString>
#include <new>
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

// What an error box says of an error caught as a C++ exception: a run-time error's own description;
// for the standard library's errors, whose texts are English ("std::bad_alloc", "vector::_M_range_check"),
// a French one.
inline QString errorDescription(const std::exception &e)
{
    if (const auto *vb = dynamic_cast<const VbError *>(&e))
        return vb->description();
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QStringLiteral("Mémoire insuffisante");
    if (dynamic_cast<const std::out_of_range *>(&e) || dynamic_cast<const std::length_error *>(&e))
        return QStringLiteral("L'indice n'appartient pas à la sélection");
    return QStringLiteral("Erreur interne du programme");
}

} // namespace ombrix
