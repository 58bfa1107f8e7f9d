#include "pdflayouts/UnshowableNames.h"

#include "pdf/WinAnsiFold.h"
#include "platform/MsgBox.h"
#include "platform/Win1252.h"

namespace ombrix::pdflayouts {

void UnshowableNames::note(const PersonTexts &t)
{
    bool showable = pdf::winAnsiShowable(t.nom) && pdf::winAnsiShowable(t.prenom) && pdf::winAnsiShowable(t.display);
    for (qsizetype i = 0; showable && i < t.fieldTexts.size(); ++i)
        showable = pdf::winAnsiShowable(t.fieldTexts[i]);
    if (showable)
        return;
    QString name = (t.prenom.trimmed() + QLatin1Char(' ') + t.nom.trimmed()).trimmed();
    name.replace(Win1252::sepCondition(), QLatin1Char(' '));
    if (name.isEmpty())
        name = t.bookmark;
    if (m_seen.contains(name))
        return;
    m_seen.insert(name);
    m_persons.append(name);
}

void UnshowableNames::report() const
{
    if (m_persons.isEmpty())
        return;
    constexpr int kShown = 20;
    QString list;
    for (qsizetype i = 0; i < m_persons.size() && i < kShown; ++i)
        list += QStringLiteral("\r\n - ") + m_persons[i];
    if (m_persons.size() > kShown)
        list += QStringLiteral("\r\n ... et %1 autres personnes").arg(m_persons.size() - kShown);
    MsgBox(QStringLiteral("Le fichier PDF a été créé, mais les polices du PDF ne peuvent pas afficher certains "
                          "caractères des textes de ces personnes (ils sont remplacés par « ? ») :")
               + list,
           vbExclamation, QStringLiteral("OMBRIX - création PDF"));
}

} // namespace ombrix::pdflayouts
