/*
 * Gathers persons as ready-made lines while an output runs, then joins them under a lead sentence.
 * The grid row identifies a person, so texts are formatted only at the first note of a row and
 * later ones change nothing. The two lead functions supply the opening sentence that report()
 * expects.
 */
#include "persons/NamedPersons.h"

#include "platform/xml/Win1252.h"
#include "sort/OutputBound.h"

namespace ombrix::persons {

void NamedPersons::note(const QString &firstName, const QString &name, const QString &fallback, int row)
{
    if (m_seen.contains(row))
        return;
    m_seen.insert(row);
    // Trimming drops the joining space when one of the two names is empty, and leaves nothing when
    // both are.
    QString shown = (boxListedText(firstName) + QLatin1Char(' ') + boxListedText(name)).trimmed();
    shown.replace(Win1252::sepCondition(), QLatin1Char(' '));
    if (shown.isEmpty())
        shown = boxListedText(fallback);
    m_persons.append(shown + QStringLiteral(" (ligne %1)").arg(row));
}

QString NamedPersons::report(const QString &lead) const
{
    if (m_persons.isEmpty())
        return QString();
    constexpr int kShown = 20;
    QString list;
    for (qsizetype i = 0; i < m_persons.size() && i < kShown; ++i)
        list += QStringLiteral("\r\n - ") + m_persons[i];
    // With 23 persons, 20 are listed and the tail counts 3; with exactly 20 there is no tail.
    if (m_persons.size() > kShown)
        list += QStringLiteral("\r\n ... et %1 autres personnes").arg(m_persons.size() - kShown);
    return lead + list;
}

QString unreadPhotosLead(const QString &shownWithout)
{
    return QStringLiteral("Les photos de ces personnes ne peuvent pas être lues (fichier vide, incomplet ou d'un "
                          "format que le programme ne lit pas) : ")
           + shownWithout + QStringLiteral(" :");
}

QString cutLabelsLead(const QString &shownCut)
{
    return QStringLiteral("Les libellés de ces personnes sont trop longs pour leur case, même écrits en corps 1 : ")
           + shownCut + QStringLiteral(" :");
}

} // namespace ombrix::persons
