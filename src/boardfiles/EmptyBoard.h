#pragma once
// The empty board of the new-board wizard: its file in the data folder, named after the typed name,
// and its free columns named by the user, one per line.
#include <QDomDocument>
#include <QString>
#include <QStringList>

#include "core/board/BoardDocument.h"

namespace ombrix::import {

// The base name of the new board's file from the name as typed: the part after the last "/" or
// "\", without an extension of one to four characters (Nom_Sans_Extension), then without the
// characters a file name may not hold (Supprime_Car_Interdits). "" when nothing is left but spaces.
QString boardBaseName(const QString &typed);

// The free column names of the multi-line box: a box that holds only blanks gives "Colonne n°3",
// "Colonne n°4"; otherwise each line (cut at CR LF, CR or LF) is a name as typed, empty lines left
// out; no name gives the two default names, one name is followed by "Colonne n°4".
QStringList columnNameList(const QString &text);

// The document of the empty board: the skeleton of a new board with two free columns, one column
// definition more (with its print, PDF and web column settings and its value order) for each name
// beyond the second, and the names given to the free columns in order.
// Appends the definition of one more free column named `name`: its `COL` (ticked, width 1500, empty
// list), its `PRINTCOL`, `PDFCOL` and `HTMLCOL` (ticked, no introduction text) and its empty value
// order `HIERARCol`. The persons' values are the caller's.
void addColumnDefinition(QDomDocument &doc, const QString &name);

QDomDocument emptyBoardDocument(const NewBoardInputs &inputs, const QStringList &names);

} // namespace ombrix::import
