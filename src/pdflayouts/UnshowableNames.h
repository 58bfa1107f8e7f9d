#pragma once
// The persons an export names once the file is written: those whose texts hold characters the PDF
// fonts cannot show (Arabic, Chinese, emoji ..., once letters with a base letter were folded to
// it), and those whose photo is a JPEG file that cannot be read (empty, cut short, another format
// inside), left without photo. Each list is told in one message that names its persons.
#include "pdflayouts/PersonTexts.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace ombrix::pdflayouts {

// Persons noted once each, in the order met, and the one box that names them.
class NamedPersons {
public:
    // Notes the person of grid row `row` once: its first name and name (or its bookmark text when
    // both are empty) and its row, "Léa MARTIN (ligne 3)", so that two persons of one name are
    // both named, each with its row.
    void note(const PersonTexts &t, int row);
    const QStringList &persons() const { return m_persons; }
    // The message (warning icon, "OMBRIX - création PDF"): `lead`, then the persons (at most 20,
    // then how many more); nothing when none was noted.
    void report(const QString &lead) const;

private:
    QStringList m_persons;
    QSet<int> m_seen; // the rows noted
};

class UnshowableNames {
public:
    // Notes the person when any of its written texts (names, display name, shown fields) holds such
    // characters; a person (a grid row) is named once.
    void note(const PersonTexts &t, int row);
    const QStringList &persons() const { return m_names.persons(); }
    void report() const;

private:
    NamedPersons m_names;
};

class UnreadablePhotos {
public:
    // Notes the person whose photo, a file named as a JPEG, could not be read.
    void note(const PersonTexts &t, int row) { m_names.note(t, row); }
    const QStringList &persons() const { return m_names.persons(); }
    void report() const;

private:
    NamedPersons m_names;
};

} // namespace ombrix::pdflayouts
