#pragma once
// What the spreadsheet update does to each person, worked out from every key at once before the
// board changes, so that the order of the sheet's rows and of the board's persons decides nothing
// and the same sheet imported twice gives the same board.
//
// Keys (name "*" first name) are compared loosely: letter case and accents set aside by the
// program's one fold (core/routines/TextFold.h), so "THOMAS NOE", "Thomas Noé" and "Thomas Noe"
// are one name. Two rows of one name are one row when they give the same values (their names
// compared loosely too). Per name:
//  - held once by the board and listed once by the sheet: updated (and named when the sheet
//    writes the name otherwise than the board, beyond letter case);
//  - held more than once by the board and listed by the sheet, or held once and listed by rows
//    that differ: the program cannot tell who is who; the board's persons of the name stay as they
//    were, its rows are not added, and the end names them with that reason;
//  - held by no one on the board: each differing row is added as its own person (twins),
//    identical rows as one;
//  - not listed by the sheet: deleted, however many the board holds.
// The plan's cost grows with the persons and rows, not their square.
#include <QString>
#include <QStringList>
#include <QVector>

namespace ombrix::import {

struct PlanPerson {
    QString key;  // the exact key, as the caller compares it (lower-cased, composed)
    QString name; // the name and first name as the end names them
};

struct PlanRow {
    QString key;
    QString name;
    QStringList cells; // the cleaned cells; rows of one name differ when their cells from 2 on differ
};

struct UpdatePlan {
    struct Update {
        int person; // index into the board's persons
        int row;    // index into the sheet's rows
        bool loose; // the sheet writes the name otherwise (accents, invisible characters ...)
    };
    // A name the update leaves alone: its persons stay as they were and its rows are not added.
    struct Unsettled {
        enum Reason { SeveralPersons, SeveralRows };
        Reason reason;
        QVector<int> persons; // board order
        QVector<int> rows;    // sheet order, one per differing row
    };
    QVector<Update> updates;      // by person index
    QVector<int> additions;       // sheet row indexes, in sheet order
    QVector<int> deletions;       // person indexes, in board order
    QVector<Unsettled> unsettled; // in the board order of their first person
};

UpdatePlan planUpdate(const QVector<PlanPerson> &persons, const QVector<PlanRow> &rows);

// For each person the update deletes (`deleted`, her cells), the persons it adds (indexes into
// `added`, their cells) whose values in `columns` are all hers, compared as keys are (case and
// accents aside), at least one of them not empty: a pupil whose name the sheet writes anew
// ("Julien Noah" become "Julien-Lemoine Noah") is deleted and added again, the same class, birth
// date and number on both sides. The update does not join them (nothing says they are one);
// its question names them side by side, with what the one deleted carries.
QVector<QVector<int>> sameValues(const QVector<QStringList> &deleted, const QVector<QStringList> &added,
                                 const QVector<int> &columns);

// The key with letter case and accents set aside ("thomas*noe" for "Thomas*Noé").
QString looseKey(const QString &key);

} // namespace ombrix::import
