/*
 * Moves a file to the trash through a replaceable function, with the user's consent. Corbeille
 * checks that the file exists, asks, then calls moveToTrash, which forwards to the installed
 * function without asking anything itself.
 */
#include "editing/table/Recycle.h"

#include "platform/boxes/MsgBox.h"
#include "platform/desktop/Shell.h"

#include <QFile>
#include <QFileInfo>

namespace ombrix::table {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

bool systemTrash(const QString &path, QString *error) { return Shell::moveToTrash(path, error); }

TrashFunction &trashFunction()
{
    // A local static is created on first use, so it is ready even if called during the
    // initialisation of other globals.
    static TrashFunction f = systemTrash;
    return f;
}
} // namespace

TrashFunction setTrashFunction(TrashFunction f)
{
    TrashFunction previous = trashFunction();
    // An empty function restores the system trash, so moveToTrash does not call an empty
    // std::function.
    trashFunction() = f ? std::move(f) : TrashFunction(systemTrash);
    return previous;
}

bool moveToTrash(const QString &path, QString *error) { return trashFunction()(path, error); }

bool Corbeille(const QString &path)
{
    const QFileInfo fi(path);
    const QString title = u("Supprimer le fichier");
    if (!fi.exists()) {
        MsgBox(u("Impossible de trouver le fichier : ") + path + u("\r\nVérifiez le nom et l'emplacement du fichier."),
               vbExclamation, title);
        return false;
    }
    // The second button, No, is the default; a refusal returns false without a message.
    if (MsgBox(u("Voulez-vous vraiment déplacer ce fichier vers la Corbeille ?\r\n") + fi.fileName(),
               vbYesNo + vbQuestion + vbDefaultButton2, title) != vbYes)
        return false;
    QString why;
    if (moveToTrash(path, &why))
        return true;
    MsgBox(u("Impossible de déplacer le fichier ") + fi.fileName() + u(" vers la Corbeille.")
               + (why.isEmpty() ? QString() : u("\r\n") + why),
           vbCritical, title);
    return false;
}

} // namespace ombrix::table
