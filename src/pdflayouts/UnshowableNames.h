#pragma once
// The persons whose texts hold characters the PDF fonts cannot show (Arabic, Chinese, emoji ...,
// once letters with a base letter were folded to it): noted while the persons are written, and told
// once, after the file is written, in one message that names them.
#include "pdflayouts/PersonTexts.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace ombrix::pdflayouts {

class UnshowableNames {
public:
    // Notes the person when any of its written texts (names, display name, shown fields) holds such
    // characters; a person is named once.
    void note(const PersonTexts &t);
    const QStringList &persons() const { return m_persons; }
    // The message naming the persons (at most 20, then how many more), or nothing when none.
    void report() const;

private:
    QStringList m_persons;
    QSet<QString> m_seen;
};

} // namespace ombrix::pdflayouts
