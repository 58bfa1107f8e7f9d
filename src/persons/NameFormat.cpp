#include "persons/NameFormat.h"

#include "core/AppState.h"
#include "persons/NameText.h"

namespace ombrix::persons {

namespace {
const QChar kApos = QLatin1Char('\'');
const QChar kSpace = QLatin1Char(' ');

// Capitalisation of words once the first letter is in place (the steps shared by the stored form
// and the capitalised output form). `t` has already been trimmed and its first character raised.
// The text is read once, whatever its length: a name of megabytes (a text pasted into the cell) is
// formatted in a time in proportion to it, and its words are not copied one by one. A letter is
// raised
//  - after a hyphen (a new part of a compound name) and after an apostrophe (O'Vennec, d'Arvanne);
//  - at the start of a word after a separator, unless the word is a particle or holds an apostrophe
//    (left to the apostrophe rules);
//  - at the start of a word that ends with an apostrophe (d'), unless it is a particle: the word
//    runs from the last separator before the apostrophe.
// Raising is the same done once or twice and never makes or removes a separator, hyphen or
// apostrophe, and a particle is compared in lower case: so the rules can be applied together, in
// one reading, and give what applying them one after the other gives.
void capitaliseWords(QString &t, const NameFormatOptions &o)
{
    const QChar sep = o.separator;
    const qsizetype n = t.size();
    QChar *d = t.data();
    auto upperAt = [d, n](qsizetype i) {
        if (i >= 0 && i < n)
            d[i] = d[i].toUpper();
    };
    auto word = [d](qsizetype from, qsizetype to) { return QStringView(d + from, to - from); };

    qsizetype lastSep = -1;          // the last separator met
    bool apostropheInWord = false;   // in the word after it
    auto endOfWord = [&](qsizetype end) {
        if (lastSep >= 0 && !apostropheInWord && !o.isParticle(word(lastSep + 1, end)))
            upperAt(lastSep + 1);
    };
    for (qsizetype p = 0; p < n; ++p) {
        const QChar c = d[p];
        if (c == sep) {
            endOfWord(p);
            lastSep = p;
            apostropheInWord = false;
        } else if (c == QLatin1Char('-')) {
            upperAt(p + 1);
        } else if (c == kApos) {
            apostropheInWord = true;
            upperAt(p + 1);
            if (lastSep >= 0 && !o.isParticle(word(lastSep + 1, p + 1)))
                upperAt(lastSep + 1);
        }
    }
    endOfWord(n);

    // A leading particle with an apostrophe stays in lower case.
    const qsizetype a = t.indexOf(kApos);
    if (a >= 0 && o.isParticle(QStringView(t).left(a + 1)))
        t.replace(0, a + 1, lowerChars(t.left(a + 1)));
    // So does a leading particle word.
    const qsizetype s = t.indexOf(sep);
    if (s >= 0 && o.isParticle(QStringView(t).left(s)))
        t.replace(0, s + 1, lowerChars(t.left(s + 1)));
}

void replaceChar(QString &t, QChar from, QChar to)
{
    if (from != to)
        t.replace(from, to);
}
} // namespace

NameFormatOptions NameFormatOptions::fromValues(const QString &triAvecParticule, const QString &majuscule,
                                                const QString &particleList)
{
    NameFormatOptions o;
    o.separator = (triAvecParticule.isEmpty() || triAvecParticule == QLatin1String("1")) ? kSpace : nbsp();
    o.capitals = majuscule != QLatin1String("0");
    o.particleText = lowerChars(particleList);
    if (!o.particleText.isEmpty()) {
        o.particlesUntrimmed = o.particleText.split(nbsp(), Qt::SkipEmptyParts);
        for (const QString &p : o.particlesUntrimmed)
            o.particles.append(trimSpaces(p));
    }
    return o;
}

NameFormatOptions NameFormatOptions::fromSettings()
{
    const QString section = QStringLiteral("Options");
    return fromValues(LireINI(section, QStringLiteral("Tri nom avec particule")),
                      LireINI(section, QStringLiteral("Majuscule aux nom et prénom")),
                      LireINI(section, QStringLiteral("Suffixe/préfixe majuscule")));
}

bool NameFormatOptions::isParticle(QStringView word) const
{
    // The word in lower case, character by character, equal to a particle; a word longer than
    // every particle is refused without being read.
    for (const QString &p : particles) {
        if (p.size() != word.size())
            continue;
        qsizetype i = 0;
        while (i < p.size() && p.at(i) == word.at(i).toLower())
            ++i;
        if (i == p.size())
            return true;
    }
    return false;
}

void Format_Nom_Saisie(QString &text) { Format_Nom_Saisie(text, NameFormatOptions::fromSettings()); }

void Format_Nom_Saisie(QString &text, const NameFormatOptions &o)
{
    // In place and in one reading: lower case, the non-breaking space as a space, the space as the
    // separator (a name of megabytes is copied at most once, when its storage is shared).
    const QChar sep = o.separator;
    {
        QChar *d = text.data();
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = d[i].unicode();
            QChar c;
            if (u < 0x80)
                c = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
            else
                c = d[i].toLower();
            if (c == nbsp())
                c = kSpace;
            if (c == kSpace)
                c = sep;
            d[i] = c;
        }
    }
    if (!o.capitals)
        return;
    // The first character is raised before the trim: a leading space keeps the first word small.
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    trimSpacesInPlace(text);
    capitaliseWords(text, o);
}

void Format_Nom_Sortie(QString &text, int capitals)
{
    Format_Nom_Sortie(text, capitals, NameFormatOptions::fromSettings());
}

void Format_Nom_Sortie(QString &text, int capitals, const NameFormatOptions &o)
{
    if (text.isEmpty())
        return;
    QString t = text;
    replaceChar(t, kSpace, o.separator);

    if (capitals == 1) {
        t = trimSpaces(upperChars(t));
        if (o.particleText.isEmpty()) {
            text = t;
            return;
        }
        // Cut into words at spaces and non-breaking spaces, and after every apostrophe.
        QStringList words;
        QString cur;
        for (const QChar c : std::as_const(t)) {
            if (c == kSpace || c == nbsp()) {
                words.append(cur);
                cur.clear();
            } else {
                cur.append(c);
                if (c == kApos) {
                    words.append(cur);
                    cur.clear();
                }
            }
        }
        words.append(cur);
        QString out;
        bool needSpace = false;
        for (const QString &w : std::as_const(words)) {
            if (w.isEmpty())
                continue;
            QString word = w;
            const QString lw = lowerChars(w);
            for (const QString &p : o.particlesUntrimmed)
                if (p == lw) {
                    word = p;
                    break;
                }
            if (needSpace)
                out.append(kSpace);
            out.append(word);
            needSpace = !word.endsWith(kApos);
        }
        text = out;
        return;
    }

    // Capitalised form: first letter up, the rest down, then each word as in the stored form.
    t = upperChars(t.left(1)) + lowerChars(t.mid(1));
    t = trimSpaces(t);
    capitaliseWords(t, o);
    text = t;
}

} // namespace ombrix::persons
