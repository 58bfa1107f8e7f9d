#pragma once
// What the spreadsheet update does to each person, worked out from every key at once before the
// board changes, so that the order of the sheet's rows and of the board's persons decides nothing
// and the same sheet imported twice gives the same board.
//
// Per key (name "*" first name, letter case ignored):
//  - held once by the board and listed once by the sheet (identical rows count once): updated;
//  - held more than once by the board, or held once and listed by rows that differ: the program
//    cannot tell who is who; the board's persons of the key stay as they were and the key is named;
//  - held by no one on the board: each differing row is added as its own person (twins), identical
//    rows as one;
//  - not listed by the sheet: deleted, except that a person the update would delete and a row it
//    would add whose keys are one once case and accents are set aside ("THOMAS NOE" and "Thomas
//    Noé") are one person, updated; when more than one person or row shares such a key, nothing is
//    guessed: those persons stay as they were, those rows are not added, and the key is named.
#include <QString>
#include <QStringList>
#include <QVector>

namespace ombrix::import {

struct PlanPerson {
    QString key;  // compared as given: the caller lower-cases and composes it
    QString name; // the name and first name as the end names them
};

struct PlanRow {
    QString key;
    QString name;
    QStringList cells; // the cleaned cells; two rows of one key differ when their cells differ
};

struct UpdatePlan {
    struct Update {
        int person; // index into the board's persons
        int row;    // index into the sheet's rows
    };
    QVector<Update> updates;   // by person index
    QVector<int> additions;    // sheet row indexes, in sheet order
    QVector<int> deletions;    // person indexes, in board order
    QStringList keptNames;     // one name per key left as it was, in board order
};

UpdatePlan planUpdate(const QVector<PlanPerson> &persons, const QVector<PlanRow> &rows);

// The key with letter case and accents set aside ("thomas*noe" for "Thomas*Noé").
QString looseKey(const QString &key);

} // namespace ombrix::import
