#pragma once
// Colours as the settings and board files hold them: a number with red in the lowest byte,
// green in the next and blue in the third (red + 256 x green + 65536 x blue).
#include <QColor>
#include <QList>
#include <QString>
#include <cstdint>

namespace ombrix {

// Splits a colour number into its red, green and blue bytes. A new object holds the colour 0.
class RVB {
public:
    void setCouleur(std::int32_t couleur) { m_couleur = couleur; }
    std::uint8_t Rouge() const { return std::uint8_t(m_couleur & 255); }
    std::uint8_t Vert() const { return std::uint8_t((m_couleur / 256) & 255); }
    std::uint8_t Bleu() const { return std::uint8_t((m_couleur / 65536) & 255); }

private:
    std::int32_t m_couleur = 0;
};

// "#RRGGBB" in upper-case hexadecimal: 255, 8, 0 gives "#FF0800".
QString RGB_to_HTML(std::uint8_t rouge, std::uint8_t vert, std::uint8_t bleu);

// red + 256 x green + 65536 x blue.
constexpr std::int32_t RGB(int r, int g, int b) { return (r & 255) | ((g & 255) << 8) | ((b & 255) << 16); }
std::int32_t vbColour(const QColor &c);
QColor toQColor(std::int32_t couleur);
// Reads a stored colour text: decimal ("7782953") or a hexadecimal literal ("&HFF", "&H76C229&").
// Surrounding blanks are ignored. Returns false (and leaves `couleur` alone) for an empty or
// unreadable text, so that the caller keeps its default.
bool parseColour(const QString &text, std::int32_t *couleur);

// The colour dialog's caption, "Ombrix v.<major>.<minor> - Choix de la couleur", under which the
// windows open it.
QString colourDialogTitle();

} // namespace ombrix
