#pragma once
// Sending a user's file to the desktop's trash, from which the file manager can restore it.
// Each file is confirmed first, as the desktop itself does, and a failure is reported to the user;
// the caller goes on either way.
#include <QString>
#include <functional>

namespace ombrix::table {

// Moves a file to the trash; returns false (with a reason) when it could not be moved.
using TrashFunction = std::function<bool(const QString &path, QString *error)>;
// Installs the function used by moveToTrash (tests install one that records); returns the previous.
TrashFunction setTrashFunction(TrashFunction f);
bool moveToTrash(const QString &path, QString *error = nullptr);

// Asks "Voulez-vous vraiment déplacer ce fichier vers la Corbeille ?" for the file, then moves it.
// A missing file or a failed move is reported in a message box. Returns true when the file went to
// the trash.
bool Corbeille(const QString &path);

} // namespace ombrix::table
