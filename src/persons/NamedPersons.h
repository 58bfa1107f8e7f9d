#pragma once
// The persons an output names once its job is over (those whose photo it could not read, those
// whose letters its fonts could not show ...): each once, in the order met, with her grid row, and
// the text that names them in the job's end box.
#include "persons/OutputTexts.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace ombrix::persons {

class NamedPersons {
public:
    // Notes the person of grid row `row` once: her first name and name (or the bookmark text when
    // both are empty) and her row, "Léa MARTIN (ligne 3)", so that two persons of one name are
    // both named, each with her row.
    void note(const OutputTexts &t, int row) { note(t.firstName, t.name, t.bookmark, row); }
    // The same from the texts as the output shows them.
    void note(const QString &firstName, const QString &name, const QString &fallback, int row);
    const QStringList &persons() const { return m_persons; }
    bool isEmpty() const { return m_persons.isEmpty(); }
    // `lead`, then the persons a line each (at most 20, then how many more); empty when none was
    // noted.
    QString report(const QString &lead) const;

private:
    QStringList m_persons;
    QSet<int> m_seen; // the rows noted
};

// The cause every output gives for a photo it could not read: the file is there, but empty, cut
// short, or of a format the program does not read (a HEIC or WebP photo named .jpg, as phones send
// them). `shownWithout` says what the output did with those persons ("les pages web les montrent
// sans photo").
QString unreadPhotosLead(const QString &shownWithout);

// The cause every output gives for a label block it had to cut: too long for its cell even at the
// smallest size. `shownCut` says what the output did ("le visagerie imprimé les montre coupés").
QString cutLabelsLead(const QString &shownCut);

} // namespace ombrix::persons
