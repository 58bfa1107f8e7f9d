#pragma once
// Label texts for the label fitting's tests, drawn from a seed: words of every kind (compound,
// accented, a full stop, a slash, one too long for a narrow cell) between gaps of every kind (blanks,
// a cell separator, line breaks, a blank line). Header only.
#include <QString>
#include <QStringList>

namespace testsupport {

class LabelTexts {
public:
    explicit LabelTexts(quint32 seed) : m_seed(seed) {}

    // A number below n.
    int next(int n) { return int(((m_seed = m_seed * 1103515245 + 12345) >> 16) % quint32(n)); }

    // A text of one word and up to `moreWords` more, each after a gap.
    QString text(int moreWords)
    {
        static const QStringList words = {QStringLiteral("Marie"), QStringLiteral("Jean-Baptiste"),
                                          QStringLiteral("école"), QStringLiteral("rue"),
                                          QStringLiteral("n°"), QStringLiteral("Lyon."),
                                          QStringLiteral("a/b"), QStringLiteral("Anticonstitutionnellement"),
                                          QStringLiteral("x")};
        static const QStringList gaps = {QStringLiteral(" "), QStringLiteral("  "), QStringLiteral(" - "),
                                         QStringLiteral("\r\n"), QStringLiteral("\r\n  \r\n")};
        QString t = words[next(int(words.size()))];
        for (int k = next(moreWords + 1); k > 0; --k)
            t += gaps[next(int(gaps.size()))] + words[next(int(words.size()))];
        return t;
    }

private:
    quint32 m_seed;
};

} // namespace testsupport
