/*
 * Gathers the persons an export has to name and builds the text of one closing message. While the
 * file is written, a person's texts are tested and the person noted if one of them prints changed;
 * afterwards each report puts its own French sentence before the noted names, and the reports are
 * joined into one text.
 */
#include "outputs/pdf/layouts/UnshowableNames.h"

#include "outputs/pdf/writer/WinAnsiFold.h"
#include "core/routines/StringRoutines.h"
#include "platform/xml/Win1252.h"

namespace ombrix::pdflayouts {

void UnshowableNames::note(const PersonTexts &t, int row)
{
    // An accent typed as a combining mark prints with its letter, and a thin or narrow space or a
    // typographic hyphen as the plain one: none of that changes what a reader reads.
    const auto asTyped = [](const QString &text) {
        QString typed = composedText(text);
        for (QChar &c : typed) {
            const char16_t u = c.unicode();
            if (u == 0x2010 || u == 0x2011 || u == 0x2012 || u == 0x2212)
                c = u'-';
            else if (u == 0x2007 || u == 0x2009 || u == 0x202F)
                c = u' ';
        }
        // The fold's result must equal the typed text once its harmless variants are evened out.
        // "Ł" stays "Ł" in `typed` but folds to "L", so the two differ.
        return pdf::foldToWinAnsi(text) == typed;
    };
    bool same = asTyped(t.name) && asTyped(t.firstName) && asTyped(t.display);
    // One changed text is enough to name the person, so the loop ends at the first.
    for (qsizetype i = 0; same && i < t.fieldTexts.size(); ++i)
        same = asTyped(t.fieldTexts[i]);
    if (!same)
        m_names.note(t, row);
}

QString UnshowableNames::report() const
{
    return m_names.report(QStringLiteral(
        "Le fichier PDF a été créé, mais les polices du PDF ne peuvent pas afficher certaines lettres des textes de "
        "ces personnes (elles sont écrites sans leur accent ou leur signe, «\u00A0Ł\u00A0» comme «\u00A0L\u00A0», ou "
        "remplacées par «\u00A0?\u00A0») :"));
}

QString LeftOutPhotos::report() const
{
    return m_names.report(QStringLiteral("Les photos de ces personnes ne peuvent pas être lues (fichier vide, incomplet "
                                         "ou qui n'est pas au format jpg) : le PDF les montre sans photo :"));
}

QString CutLabels::report(const QString &shownCut) const
{
    return m_names.report(persons::cutLabelsLead(shownCut));
}

QString namedPersonsReport(const UnshowableNames &letters, const LeftOutPhotos &photos, const QString &cut)
{
    QStringList parts;
    // Empty reports are skipped, so no blank paragraph appears and the result is empty when nobody
    // is named.
    for (const QString &part : {letters.report(), photos.report(), cut})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral("\r\n\r\n"));
}

QString namedPersonsTitle() { return QStringLiteral("OMBRIX - création PDF"); }

} // namespace ombrix::pdflayouts
