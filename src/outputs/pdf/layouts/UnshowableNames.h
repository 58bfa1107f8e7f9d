#pragma once
// The persons an export names once the file is written: those whose texts the PDF fonts do not
// print as typed (a letter written as its base letter, "Ł" as "L", or as "?" when it has none:
// Arabic, Chinese, emoji ...), and those left without their photo (a file that is not a JPEG, or a
// JPEG file that cannot be read: empty, cut short, another format inside). The job gives back the
// text of the one box that names them all; the window that ran the job shows it.
#include "outputs/pdf/layouts/PersonTexts.h"
#include "persons/NamedPersons.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace ombrix::pdflayouts {

// Persons noted once each, in the order met, and the one box that names them.
using persons::NamedPersons;

class UnshowableNames {
public:
    // Notes the person when any of its written texts (names, display name, shown fields) is not
    // printed as typed; a person (a grid row) is named once.
    void note(const PersonTexts &t, int row);
    const QStringList &persons() const { return m_names.persons(); }
    QString report() const;

private:
    NamedPersons m_names;
};

class LeftOutPhotos {
public:
    // Notes the person whose photo file is there but could not be placed.
    void note(const PersonTexts &t, int row) { m_names.note(t, row); }
    const QStringList &persons() const { return m_names.persons(); }
    QString report() const;

private:
    NamedPersons m_names;
};

class CutLabels {
public:
    // Notes the person one of whose label blocks was cut to its cell (even at size 1 it was too
    // tall): `before` is the writer's count of cut blocks (`PdfLabelJob::blocksCut`) before her
    // labels were written, `after` after.
    void note(const PersonTexts &t, int row, int before, int after)
    {
        if (after > before)
            m_names.note(t, row);
    }
    const QStringList &persons() const { return m_names.persons(); }
    // `shownCut` says which output shows them cut ("le PDF les montre coupés").
    QString report(const QString &shownCut) const;

private:
    NamedPersons m_names;
};

// The text of the one box that ends a job written (warning icon, "OMBRIX - création PDF"): the
// persons whose letters were changed, then those left without photo, then those whose labels were
// cut (`cut`, a report of CutLabels); empty when nobody is named.
QString namedPersonsReport(const UnshowableNames &letters, const LeftOutPhotos &photos, const QString &cut = QString());
// The title of that box.
QString namedPersonsTitle();

} // namespace ombrix::pdflayouts
