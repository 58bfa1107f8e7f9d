#include "persons/NameFormat.h"

#include "core/AppState.h"
#include "persons/NameText.h"

namespace ombrix::persons {

namespace {
const QChar kApos = QLatin1Char('\'');
const QChar kSpace = QLatin1Char(' ');

// The stored form's character before capitals: lower case, the non-breaking space as a space and
// the space as the word separator.
QChar storedChar(QChar c, QChar sep)
{
    const char16_t u = c.unicode();
    QChar l = u < 0x80 ? QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u) : c.toLower();
    if (l == nbsp())
        l = kSpace;
    return l == kSpace ? sep : l;
}

// A text changed in place character by character and copied (detached from the storage it shares)
// only at its first change: a name of megabytes already in its stored form is only read.
class LazyText {
public:
    explicit LazyText(QString &t) : m_text(t), m_read(t.constData()) {}
    QChar at(qsizetype i) const { return m_read[i]; }
    void set(qsizetype i, QChar c)
    {
        if (m_read[i] == c)
            return;
        if (!m_write) {
            m_write = m_text.data();
            m_read = m_write;
        }
        m_write[i] = c;
    }
    QStringView view(qsizetype from, qsizetype to) const { return QStringView(m_read + from, to - from); }

private:
    QString &m_text;
    const QChar *m_read;
    QChar *m_write = nullptr;
};

// Capitalisation of words (the steps shared by the stored form and the capitalised output form).
// With `stored`, each character is first put in its stored form (storedChar) and the first one
// raised; otherwise `t` has already been trimmed and its first character raised.
// The text is read once, whatever its length: a name of megabytes (a text pasted into the cell) is
// formatted in a time in proportion to it, its words are not copied one by one, and it is copied
// only where it changes. A letter is raised
//  - after a hyphen (a new part of a compound name) and after an apostrophe (O'Vennec, d'Arvanne);
//  - at the start of a word after a separator, unless the word is a particle or holds an apostrophe
//    (left to the apostrophe rules);
//  - at the start of a word that ends with an apostrophe (d'), unless it is a particle: the word
//    runs from the last separator before the apostrophe.
// Raising is the same done once or twice and never makes or removes a separator, hyphen or
// apostrophe, and a particle is compared in lower case: so the rules can be applied together, in
// one reading, and give what applying them one after the other gives.
void capitaliseWords(QString &t, const NameFormatOptions &o, bool stored)
{
    const QChar sep = o.separator;
    const qsizetype n = t.size();
    LazyText d(t);
    auto upperAt = [&d](qsizetype i) { d.set(i, d.at(i).toUpper()); };

    qsizetype lastSep = -1;          // the last separator met
    bool apostropheInWord = false;   // in the word after it
    bool raise = stored;             // the character met next is raised
    auto endOfWord = [&](qsizetype end) {
        if (lastSep >= 0 && !apostropheInWord && !o.isParticle(d.view(lastSep + 1, end)))
            upperAt(lastSep + 1);
    };
    for (qsizetype p = 0; p < n; ++p) {
        QChar c = stored ? storedChar(d.at(p), sep) : d.at(p);
        if (raise)
            c = c.toUpper();
        raise = false;
        d.set(p, c);
        if (c == sep) {
            endOfWord(p);
            lastSep = p;
            apostropheInWord = false;
        } else if (c == QLatin1Char('-')) {
            raise = true;
        } else if (c == kApos) {
            apostropheInWord = true;
            raise = true;
            if (lastSep >= 0 && !o.isParticle(d.view(lastSep + 1, p + 1)))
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

namespace {
// The particle of `list` that `word` is, in lower case, character by character (none: null); a
// word of another length than a particle is not read against it.
const QString *particleMatching(const QStringList &list, QStringView word)
{
    for (const QString &p : list) {
        if (p.size() != word.size())
            continue;
        qsizetype i = 0;
        while (i < p.size() && p.at(i) == word.at(i).toLower())
            ++i;
        if (i == p.size())
            return &p;
    }
    return nullptr;
}
} // namespace

bool NameFormatOptions::isParticle(QStringView word) const { return particleMatching(particles, word) != nullptr; }

void Format_Nom_Saisie(QString &text) { Format_Nom_Saisie(text, NameFormatOptions::fromSettings()); }

void Format_Nom_Saisie(QString &text, const NameFormatOptions &o)
{
    // In place, and copied only where it changes: a name of megabytes already in its stored form
    // (as the board keeps it) is only read.
    const QChar sep = o.separator;
    const qsizetype n = text.size();
    if (n == 0)
        return;
    if (!o.capitals) {
        LazyText d(text);
        for (qsizetype i = 0; i < n; ++i)
            d.set(i, storedChar(d.at(i), sep));
        return;
    }
    // The first character is raised before the trim: a leading space keeps the first word small.
    // Without a space to trim at either end, lowering, raising and the words' capitals are made
    // in one reading.
    if (storedChar(text.at(0), sep) != kSpace && storedChar(text.at(n - 1), sep) != kSpace) {
        capitaliseWords(text, o, true);
        return;
    }
    {
        LazyText d(text);
        for (qsizetype i = 0; i < n; ++i)
            d.set(i, storedChar(d.at(i), sep));
    }
    text[0] = text.at(0).toUpper();
    trimSpacesInPlace(text);
    capitaliseWords(text, o, false);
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
        // Cut into words at spaces and non-breaking spaces, and after every apostrophe; a word that
        // is a particle (in lower case) is written as the particle. Read once, the words taken as
        // views: a name of megabytes is not copied a word at a time.
        QString out;
        out.reserve(t.size());
        bool needSpace = false;
        const auto word = [&](QStringView w) {
            if (w.isEmpty())
                return;
            const QString *particle = particleMatching(o.particlesUntrimmed, w);
            const QStringView written = particle ? QStringView(*particle) : w;
            if (needSpace)
                out.append(kSpace);
            out.append(written);
            needSpace = !written.endsWith(kApos);
        };
        const QStringView all(t);
        qsizetype start = 0;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const QChar c = all.at(i);
            if (c == kSpace || c == nbsp()) {
                word(all.mid(start, i - start));
                start = i + 1;
            } else if (c == kApos) {
                word(all.mid(start, i + 1 - start));
                start = i + 1;
            }
        }
        word(all.mid(start));
        text = out;
        return;
    }

    // Capitalised form: first letter up, the rest down, then each word as in the stored form. The
    // case is set in the one copy made at the first change, not in copies of the whole text.
    {
        LazyText d(t);
        d.set(0, d.at(0).toUpper());
        for (qsizetype i = 1; i < t.size(); ++i) {
            const char16_t u = d.at(i).unicode();
            d.set(i, u < 0x80 ? QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u) : QChar(u).toLower());
        }
    }
    trimSpacesInPlace(t);
    capitaliseWords(t, o, false);
    text = t;
}

} // namespace ombrix::persons
