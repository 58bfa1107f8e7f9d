/*
 * Converts colours between the stored number, QColor, HTML text and settings text, and runs the
 * colour dialog on such a number. The conversions hold no state; chooseColour builds on them,
 * turning the caller's number into a QColor for the dialog and the chosen one back.
 */
#include "core/routines/Colours.h"

#include "core/routines/Version.h"
#include "platform/boxes/CommonDialog.h"

namespace ombrix {

QString RGB_to_HTML(std::uint8_t rouge, std::uint8_t vert, std::uint8_t bleu)
{
    return QStringLiteral("#%1%2%3")
        .arg(rouge, 2, 16, QLatin1Char('0'))
        .arg(vert, 2, 16, QLatin1Char('0'))
        .arg(bleu, 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::int32_t vbColour(const QColor &c) { return RGB(c.red(), c.green(), c.blue()); }

QColor toQColor(std::int32_t couleur)
{
    RVB x;
    x.setCouleur(couleur);
    return QColor(x.Rouge(), x.Vert(), x.Bleu());
}

// Writes to `couleur` only once the whole text has been read and its range checked. "&H76C229&"
// loses its prefix and final "&", and 76C229 in base 16 gives 7782953.
bool parseColour(const QString &text, std::int32_t *couleur)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        t = t.mid(2);
        if (t.endsWith(u'&'))
            t.chop(1);
        v = t.toLongLong(&ok, 16);
    } else {
        v = t.toLongLong(&ok, 10);
    }
    // Values above INT32_MAX are let through up to 32 bits and wrap: "4294967295" is stored as -1.
    if (!ok || v < INT32_MIN || v > 0xFFFFFFFFLL)
        return false;
    *couleur = std::int32_t(std::uint32_t(v));
    return true;
}

QString colourDialogTitle()
{
    return QStringLiteral("Ombrix v.%1.%2 - Choix de la couleur").arg(versionMajeure()).arg(versionMineure());
}

bool chooseColour(std::int32_t &couleur, QList<QColor> *personnalisees)
{
    CommonDialogRequest r;
    r.kind = CommonDialogRequest::Colour;
    r.title = colourDialogTitle();
    r.colour = toQColor(couleur);
    if (personnalisees)
        r.customColours = *personnalisees;
    const CommonDialogResult res = CommonDialog::show(r);
    // Custom colours are taken back even when the dialog is cancelled; `couleur` changes only on a
    // valid choice.
    if (personnalisees && !res.customColours.isEmpty())
        *personnalisees = res.customColours;
    if (res.cancelled || !res.colour.isValid())
        return false;
    couleur = vbColour(res.colour);
    return true;
}

} // namespace ombrix
