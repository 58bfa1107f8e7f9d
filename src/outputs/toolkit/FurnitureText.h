#pragma once
// What the page furniture of the printed and the PDF boards share, whatever they draw on: the lines
// of a multi-line setting, the shrink-to-fit loop of one line (never below 1 point), picture
// proportions, the edition cartouche's lines and date, the names index's order and letter headings,
// and the progress of an index being written.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

namespace ombrix {
class ProgressPacer;
}

namespace ombrix::print {

// A position that is not set; it compares as an ordinary number, below every real position.
inline constexpr double kUnset = -100000;
// The smallest font size a fitting loop goes down to.
inline constexpr double kMinFontSize = 1;
// The text of an empty sort value.
inline const QString kNonClasses = QStringLiteral("<Non classés>");

// The pieces of a multi-line text as typed, cut at each line break (CR LF, a lone CR or a lone LF),
// untrimmed. An empty text gives one empty piece.
QStringList cutLines(const QString &text);
// The same pieces, each trimmed of spaces.
QStringList textLines(const QString &text);

// The shrink loop of a line: from `size`, lowered by `step` while `widthAt(size)` exceeds `room`,
// never below kMinFontSize (a line that cannot fit stops there). Returns the size reached; `width`
// receives the width at that size.
double shrinkToFit(double size, double step, double room, const std::function<double(double)> &widthAt,
                   double &width);

// Width divided by height of a picture file, 0 when it is no regular file or holds no readable picture.
double pictureRatio(const QString &path);

// The edition cartouche's settings: "Afficher numéro de page", "Afficher date d'édition" and the
// three edition texts (number, issuer, diffusion).
struct CartoucheFields {
    bool pageNumber = false;
    bool date = false;
    std::array<QString, 3> texts;
};
// The edition date as the cartouche writes it (dd/mm/yyyy).
QString editionDate();
// The cartouche lines, in order: "Page n/total" ("Page n" past the total; "Page xx/xx" with
// `placeholder`, the line the header measures), the date line `dateCaption` + the date, then each
// edition text that is not blank after its caption ("Numéro d'édition : ", "Emis par : ",
// "Diffusion : ") and one space.
QStringList cartoucheLines(const CartoucheFields &f, int page, int total, bool placeholder, const QString &dateCaption);

// The names index's order: by the whole entry text, capitals and accents aside (as a sorted list
// box keeps it).
QStringList sortedNameEntries(const QStringList &entries);
// The letter heading of a name: its first character in upper case, accent removed.
QString indexInitial(const QString &name);

// The progress of an index of `n` entries in the progress window (nothing for fewer than two):
// the bar's range 1..n, then before each entry its position and `message` followed by "i/n".
class IndexProgress {
public:
    IndexProgress(int n, QString message);
    ~IndexProgress();
    void step(int i); // entry i, from 0
private:
    int m_n;
    QString m_message;
    std::unique_ptr<ProgressPacer> m_pace;
};

} // namespace ombrix::print
