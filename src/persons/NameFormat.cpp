#include "persons/NameFormat.h"

#include "core/AppState.h"
#include "persons/NameText.h"

namespace ombrix::persons {

namespace {
const QChar kApos = QLatin1Char('\'');
const QChar kSpace = QLatin1Char(' ');

// Capitalisation of words once the first letter is in place (the steps shared by the stored form
// and the capitalised output form). `t` has already been trimmed and its first character raised.
// Each step reads the text once, whatever its length: a name of megabytes (a text pasted into the
// cell) is formatted in a time in proportion to it, and its words are not copied one by one.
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

    // A letter after a hyphen starts a new part of a compound name.
    for (qsizetype p = 0; p < n; ++p)
        if (d[p] == QLatin1Char('-'))
            upperAt(p + 1);

    // Words after a separator, unless particles; words holding an apostrophe are left to the
    // apostrophe rules below.
    for (qsizetype p = 0; p < n;) {
        if (d[p] != sep) {
            ++p;
            continue;
        }
        qsizetype end = p + 1;
        bool apostrophe = false;
        for (; end < n && d[end] != sep; ++end)
            apostrophe = apostrophe || d[end] == kApos;
        if (!apostrophe && !o.isParticle(word(p + 1, end)))
            upperAt(p + 1);
        p = end;
    }

    // The letter after an apostrophe (O'Vennec, d'Arvanne).
    for (qsizetype p = 0; p < n; ++p)
        if (d[p] == kApos)
            upperAt(p + 1);

    // A word ending with its apostrophe (d') takes a capital unless it is a particle: the word runs
    // from the last separator before the apostrophe.
    qsizetype lastSep = -1;
    for (qsizetype p = 0; p < n; ++p) {
        if (d[p] == sep) {
            lastSep = p;
        } else if (d[p] == kApos && lastSep >= 0) {
            if (!o.isParticle(word(lastSep + 1, p + 1)))
                upperAt(lastSep + 1);
        }
    }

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

NameFormatOptions NameFormatOptions::fromValues(const QString &sortWithParticle, const QString &majuscule,
                                                const QString &particleList)
{
    NameFormatOptions o;
    o.separator = (sortWithParticle.isEmpty() || sortWithParticle == QLatin1String("1")) ? kSpace : nbsp();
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
    QString t = lowerChars(text);
    replaceChar(t, nbsp(), kSpace);
    replaceChar(t, kSpace, o.separator);
    if (!o.capitals) {
        text = t;
        return;
    }
    // The first character is raised before the trim: a leading space keeps the first word small.
    if (!t.isEmpty())
        t[0] = t.at(0).toUpper();
    t = trimSpaces(t);
    capitaliseWords(t, o);
    text = t;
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
