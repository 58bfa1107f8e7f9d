/*
 * Gathers the values of a preferences form from three sources: the settings file, the colour
 * globals of the application state and the board's COL elements. chargerFormulaire runs the group
 * readers in turn and returns a plain value; followColumns later reads the columns again and
 * carries the edits over. Two functions also change their source: defaultColours assigns the line
 * globals, and defaultPhotoOnLoad may write a key to the settings file. The rest turn one value
 * into another: marks, colour texts, SMTP hosts, port texts and picture sizes.
 */
#include "prefs/PreferencesForm.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "core/routines/PathRoutines.h"
#include "persons/BoardPersons.h"
#include "platform/files/IniFile.h"

#include <QFileInfo>

namespace ombrix::prefs {

namespace {
// For literals with characters outside ASCII, such as "þ": their bytes are decoded as UTF-8.
QString u(const char *s) { return QString::fromUtf8(s); }
const QString kCheckedCol = QStringLiteral("CheckedCOL");
} // namespace

QString tickedMark() { return u("þ"); }
QString emptyMark() { return QStringLiteral("q"); }

QString toggleMark(const QString &mark) { return mark == emptyMark() ? tickedMark() : emptyMark(); }

// The upper bound is inclusive, so a count of 3 gives positions 2 to 5, four rows, if the board
// has that many COL elements.
QVector<ColumnRow> readColumns(const QDomDocument &doc, int freeColumnCount)
{
    const QVector<QDomElement> cols = persons::colElements(doc);
    QVector<ColumnRow> rows;
    for (int i = 2; i <= freeColumnCount + 2 && i < cols.size(); ++i) {
        ColumnRow r;
        r.position = i;
        r.currentLabel = cols[i].attribute(QStringLiteral("NameCOL"));
        // Positions count from 0 and the label from 1, hence i + 1. From position 4 on, an empty
        // label stays empty.
        if (r.currentLabel.isEmpty() && (i == 2 || i == 3))
            r.currentLabel = u("Colonne n°") + QString::number(i + 1);
        r.newLabel = r.currentLabel;
        r.marque = persons::childText(cols[i], kCheckedCol);
        if (r.marque.isEmpty())
            r.marque = tickedMark();
        rows.append(r);
    }
    return rows;
}

// Starts from a fresh reading, so positions and current labels are the board's; only the new label
// and the mark come from the old rows. A column whose stored label changed on the board matches no
// row and loses its edits.
QVector<ColumnRow> followColumns(const QVector<ColumnRow> &rows, const QDomDocument &doc, int freeColumnCount)
{
    QVector<ColumnRow> now = readColumns(doc, freeColumnCount);
    QVector<bool> used(rows.size(), false);
    for (ColumnRow &r : now) {
        for (int k = 0; k < rows.size(); ++k) {
            // Each old row serves once: with two columns labelled "A", the first takes the first
            // "A" row's edits and the second the next one's.
            if (!used[k] && rows[k].currentLabel == r.currentLabel) {
                used[k] = true;
                r.newLabel = rows[k].newLabel;
                r.marque = rows[k].marque;
                break;
            }
        }
    }
    return now;
}

std::int32_t textColour(const QString &text, std::int32_t fallback)
{
    bool ok = false;
    const quint32 c = colourOfText(text.trimmed(), 0, &ok);
    // Keeps the low 24 bits, so the result is never negative and fits the three colour bytes.
    return ok ? std::int32_t(c & 0xFFFFFF) : fallback;
}

PreviewColours previewFromGlobals(const AppState &s, bool colorer)
{
    PreviewColours p;
    p.entete = textColour(s.Couleur_Entete_Grille, 7782953);
    p.fond = textColour(s.Couleur_Fond_Grille, 12687752);
    // Otherwise the three entries stay without a value, which is not the same as black (0).
    if (colorer) {
        p.lignes[0] = textColour(s.Couleur_Ligne1, 13434828);
        p.lignes[1] = textColour(s.Couleur_Ligne2, 13434879);
        p.lignes[2] = textColour(s.Couleur_Ligne3, 16764159);
    }
    return p;
}

PreviewColours defaultColours(AppState &s)
{
    // Only the line globals change here; header and background are set in the returned preview
    // alone.
    s.Couleur_Ligne1 = QStringLiteral("13434828");
    s.Couleur_Ligne2 = QStringLiteral("13434879");
    s.Couleur_Ligne3 = QStringLiteral("16764159");
    PreviewColours p;
    p.entete = 7782953;
    p.fond = 12687752;
    p.lignes = {13434828, 13434879, 16764159};
    return p;
}

MailAccount compteAffiche(const QString &iniFile)
{
    MailAccount c = readMailAccount(iniFile);
    if (c.port.isEmpty())
        c.port = IniKeys::EmailPort.defaultValue;
    return c;
}

std::optional<SmtpPreset> presetSmtp(const QString &host)
{
    // Spaces around the host and its case don't matter. An unknown host gives no preset, which
    // differs from a preset with empty fields.
    const QString t = host.trimmed().toLower();
    if (t == QLatin1String("smtp.gmail.com") || t == QLatin1String("smtp.mail.yahoo.com"))
        return SmtpPreset{QStringLiteral("465"), true};
    if (t == exampleSmtpHost())
        return SmtpPreset{QStringLiteral("25"), false};
    return std::nullopt;
}

QString exampleSmtpHost() { return QStringLiteral("smtp.fournisseur.fr"); }

const IniKey &defaultPhotoKey(int k)
{
    static const IniKey *const keys[kDefaultPhotoCount] = {&IniKeys::SilhouetteHomme, &IniKeys::SilhouetteFemme,
                                                         &IniKeys::SilhouetteAbsent};
    // An index out of range is clamped: -1 gives the first key, 7 the last. builtInPhoto clamps
    // the same way, so key and file stay paired.
    return *keys[qBound(0, k, kDefaultPhotoCount - 1)];
}

QString builtInPhoto(int k, const QString &programFolder)
{
    static const char *const files[kDefaultPhotoCount] = {"silhouette_homme.jpg", "silhouette_femme.jpg", "absent.jpg"};
    QString folder = programFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QLatin1String(files[qBound(0, k, kDefaultPhotoCount - 1)]);
}

QString defaultPhotoOnLoad(const QString &iniFile, int k, const QString &programFolder)
{
    const IniKey &key = defaultPhotoKey(k);
    const QString path = LireINI(iniFile, key.section, key.key);
    if (!path.isEmpty() && FileExists(path))
        return path;
    const QString builtIn = builtInPhoto(k, programFolder);
    // Replaces an empty or stale path, so that the next reading of the key gets the built-in one.
    EcrireINI(iniFile, key.section, key.key, builtIn);
    return builtIn;
}

QSize photoPreviewSize(QSize box, QSize picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return box;
    int h = box.height();
    // Multiplies in 64 bits, before dividing, to avoid overflow and keep precision. For a box 1800
    // high, a 300 x 400 picture gives 1350 wide; a 400 x 300 one gives 2400, so the width becomes
    // 1800 and the height 300 * 1800 / 400 = 1350.
    int w = int(qint64(h) * picture.width() / picture.height());
    if (w > 1800) {
        h = int(qint64(picture.height()) * 1800 / picture.width());
        w = 1800;
    }
    return QSize(w, h);
}

PreferencesForm chargerFormulaire(const QString &iniFile, const AppState &state, const QDomDocument &doc,
                                  int freeColumnCount)
{
    PreferencesForm f;
    f.options = readPreferenceOptions(iniFile);
    f.particles = particlesToLines(LireINI(iniFile, IniKeys::SuffixePrefixeMajuscule.section,
                                                IniKeys::SuffixePrefixeMajuscule.key));
    f.colourRows = tickedFromText(readIni(iniFile, IniKeys::ColorRows));
    // Needs the colourRows just read, which decides whether the lines get colours.
    f.apercu = previewFromGlobals(state, f.colourRows);
    f.colonnes = readColumns(doc, freeColumnCount);
    f.compte = compteAffiche(iniFile);
    return f;
}

QString portProblem(const QString &port)
{
    const QString t = port.trimmed();
    if (t.isEmpty())
        return {}; // read back as "25"
    // Checked by hand because toInt would also accept a sign, such as "+25".
    bool digitsOnly = true;
    for (const QChar c : t)
        digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // At most five digits reach toInt, so it cannot overflow. Anything else counts as 0 and is
    // refused below: "00025" passes as 25, "000025" does not.
    const int value = digitsOnly && t.size() <= 5 ? t.toInt() : 0;
    if (value >= 1 && value <= 65535)
        return {};
    return QString::fromUtf8("Le port du serveur SMTP doit être un nombre entier de 1 à 65535 "
                             "(25, 465 ou 587 le plus souvent).\r\n\"%1\" n'est pas un numéro de port.")
        .arg(t);
}

} // namespace ombrix::prefs
