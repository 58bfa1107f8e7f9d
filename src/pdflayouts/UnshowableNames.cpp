/*
 * Gathers the persons an export has to mention and names them in one warning box per subject.
 * UnshowableNames tests the texts itself, while UnreadablePhotos relies on its caller to note a
 * person; both leave the list and the message to a NamedPersons of their own. Notes must come
 * before the report, which leaves the list as it is.
 */
#include "pdflayouts/UnshowableNames.h"

#include "pdf/WinAnsiFold.h"
#include "platform/MsgBox.h"
#include "platform/Win1252.h"

namespace ombrix::pdflayouts {

void NamedPersons::note(const PersonTexts &t, int row)
{
    // A row can come up several times, for instance once per list entry; only its first texts are
    // kept.
    if (m_seen.contains(row))
        return;
    m_seen.insert(row);
    QString name = (t.prenom.trimmed() + QLatin1Char(' ') + t.nom.trimmed()).trimmed();
    name.replace(Win1252::sepCondition(), QLatin1Char(' '));
    if (name.isEmpty())
        name = t.bookmark;
    m_persons.append(name + QStringLiteral(" (ligne %1)").arg(row));
}

void NamedPersons::report(const QString &lead) const
{
    if (m_persons.isEmpty())
        return;
    constexpr int kShown = 20;
    QString list;
    for (qsizetype i = 0; i < m_persons.size() && i < kShown; ++i)
        list += QStringLiteral("\r\n - ") + m_persons[i];
    // With 23 persons noted, 20 are listed and the last line counts the other 3.
    if (m_persons.size() > kShown)
        list += QStringLiteral("\r\n ... et %1 autres personnes").arg(m_persons.size() - kShown);
    MsgBox(lead + list, vbExclamation, QStringLiteral("OMBRIX - création PDF"));
}

void UnshowableNames::note(const PersonTexts &t, int row)
{
    bool showable = pdf::winAnsiShowable(t.nom) && pdf::winAnsiShowable(t.prenom) && pdf::winAnsiShowable(t.display);
    // Stops at the first text that cannot be shown, since one is enough to name the person.
    for (qsizetype i = 0; showable && i < t.fieldTexts.size(); ++i)
        showable = pdf::winAnsiShowable(t.fieldTexts[i]);
    if (!showable)
        m_names.note(t, row);
}

void UnshowableNames::report() const
{
    m_names.report(QStringLiteral("Le fichier PDF a été créé, mais les polices du PDF ne peuvent pas afficher certains "
                                  "caractères des textes de ces personnes (ils sont remplacés par « ? ») :"));
}

void UnreadablePhotos::report() const
{
    m_names.report(QStringLiteral("Les photos de ces personnes ne peuvent pas être lues (fichier vide, incomplet ou qui "
                                  "n'est pas au format jpg) : le PDF les montre sans photo :"));
}

} // namespace ombrix::pdflayouts
