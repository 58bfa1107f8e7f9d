#pragma once
// The words of a PDF file as pdftotext -bbox reads them (page, text, box in points from the
// top-left corner), and the printed lines of a page rebuilt from them.
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace pdfwords {

inline constexpr double kPt = 72 / 25.4; // points a millimetre

struct Word {
    int page = 0; // from 1
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

inline QList<Word> readWords(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<Word> words;
    int page = 0;
    static const QRegularExpression re(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        text = text.normalized(QString::NormalizationForm_KC); // ligatures ("ﬀ") as their letters
        words.append({page, text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()});
    }
    return words;
}

// The printed lines of one page, top to bottom, each line's words left to right (words whose
// bottoms lie within 1.5 points make one line; a gap wider than 15 points starts another text).
inline QStringList pageLines(const QList<Word> &words, int page)
{
    QList<Word> on;
    for (const Word &w : words)
        if (w.page == page)
            on.append(w);
    std::stable_sort(on.begin(), on.end(), [](const Word &a, const Word &b) { return a.yMax < b.yMax; });
    QList<QList<Word>> lines;
    for (const Word &w : on) {
        if (lines.isEmpty() || w.yMax - lines.last().first().yMax > 1.5)
            lines.append(QList<Word>());
        lines.last().append(w);
    }
    QStringList out;
    for (auto &line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const Word &a, const Word &b) { return a.xMin < b.xMin; });
        QStringList texts;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (i > 0 && line[i].xMin - line[i - 1].xMax > 15) {
                out.append(texts.join(u' '));
                texts.clear();
            }
            texts.append(line[i].text);
        }
        out.append(texts.join(u' '));
    }
    return out;
}

// Whether `wanted` stand in `lines` in that order (other lines between them allowed).
inline bool inOrder(const QStringList &lines, const QStringList &wanted)
{
    qsizetype at = 0;
    for (const QString &w : wanted) {
        at = lines.indexOf(w, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

inline const Word *find(const QList<Word> &words, int page, const QString &text)
{
    for (const Word &w : words)
        if (w.page == page && w.text == text)
            return &w;
    return nullptr;
}


} // namespace pdfwords
