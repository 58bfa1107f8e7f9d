#pragma once
// What the preferences dialog shows and "Valider" saves, as a plain value, and how each of its
// groups is filled. Every group is read on its own: one that cannot be read (a board without its
// column definitions, a default photo that cannot be found) leaves the others as the settings file
// and the key table's defaults give them, so that "Valider" never writes a field that was not loaded.
#include "core/settings/PreferencesStore.h"

#include <QDomDocument>
#include <QSize>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <optional>

namespace ombrix {
struct AppState;
}

namespace ombrix::prefs {

// The marks of the column list's "A afficher" cells (Wingdings): ticked and empty box.
QString tickedMark(); // "þ"
QString emptyMark();   // "q"
// A click on a mark: "q" becomes "þ", any other text "q".
QString toggleMark(const QString &mark);

// One data row of the column list: the board's COL element at position `position` (2 up).
struct ColumnRow {
    int position = 0;
    QString currentLabel;  // "Libellé actuel": NameCOL as stored (or the default label)
    QString newLabel; // "Nouveau libellé": what the save stores
    QString marque;         // "A afficher": "þ" shown, "q" hidden
};

// The rows for positions 2 to freeColumnCount + 2. An empty label reads "Colonne n°3" at position
// 2 and "Colonne n°4" at position 3; an empty or missing CheckedCOL reads "þ". A board with fewer
// COL elements gives rows for those it has.
QVector<ColumnRow> readColumns(const QDomDocument &doc, int freeColumnCount);

// The column list kept in step with the board while the dialog is open: `rows` were read from an
// earlier state of the board; the result has one row per column the board has now, each keeping
// the edits of the row that stood for the same column (matched by its stored label, in order), and
// the board's own label and mark for a column that is new.
QVector<ColumnRow> followColumns(const QVector<ColumnRow> &rows, const QDomDocument &doc, int freeColumnCount);

// The colour preview: fixed row, the three line colours (none: rows without a colour of their own,
// as when "Colorer les lignes de la grille" is clear) and the background. Numbers red + 256 x green
// + 65536 x blue.
struct PreviewColours {
    std::int32_t entete = 7782953;
    std::array<std::optional<std::int32_t>, 3> lignes;
    std::int32_t fond = 12687752;
};
// A colour text of the grid globals as a number; `fallback` for a text that is no number.
std::int32_t textColour(const QString &text, std::int32_t fallback);
// The preview as the dialog paints it from the colour globals: lines coloured only when `colorer`.
PreviewColours previewFromGlobals(const AppState &state, bool colorer);
// "Couleurs par défaut": the three line globals become 13434828, 13434879 and 16764159 (at once),
// and the preview gets the header 7782953, the background 12687752 and the new lines, coloured
// whatever the check box says.
PreviewColours defaultColours(AppState &state);

// The mail account as the Connexion tab shows it: the port "25" when the key is empty.
MailAccount compteAffiche(const QString &iniFile);

// SMTP presets, applied when the host box changes: the hosts of two providers set the port "465"
// and tick "SSL requis"; the example host of the label sets "25" and clears it.
struct SmtpPreset {
    QString port;
    bool ssl = false;
};
std::optional<SmtpPreset> presetSmtp(const QString &host);
// What is wrong with the port box's text for "Valider": "" for a whole number from 1 to 65535
// (spaces around it allowed, the save trims them) or an empty box (read back as "25"), else the French message that says what the box
// needs ("127.0.0.1" is an address, not a port).
QString portProblem(const QString &port);
QString exampleSmtpHost(); // shown in the label "Adresse du serveur SMTP (par exemple : ...)"

// The three default photos: 0 men ("Silhouette Homme"), 1 women, 2 anonymous.
inline constexpr int kDefaultPhotoCount = 3;
const IniKey &defaultPhotoKey(int k);
// The built-in file of the program folder: "silhouette_homme.jpg", "silhouette_femme.jpg", "absent.jpg".
QString builtInPhoto(int k, const QString &programFolder);
// At load: the key's path when it names an existing file; otherwise the built-in file, and the key
// is written with it at once.
QString defaultPhotoOnLoad(const QString &iniFile, int k, const QString &programFolder);

// The preview box of a default photo for a picture of `picture` pixels, from the box's current size
// (twips): the width follows the picture's proportions at the current height; a width above 1800
// becomes 1800 and the height follows. A landscape photo gives 1800 wide and less high, a portrait
// one 1800 high and narrower (from a box of 1800 x 1800). An empty picture keeps the box as it is.
QSize photoPreviewSize(QSize boxTwips, QSize picture);

// Everything "Valider" reads.
struct PreferencesForm {
    std::array<bool, kPreferenceOptionCount> options{};
    QString particles;      // the particle box's text (lines separated by CR LF)
    bool colourRows = true;
    PreviewColours apercu;
    QVector<ColumnRow> colonnes;
    MailAccount compte;
};

// The form as the dialog loads it: options and particles from `iniFile`, colours from the globals
// of `state`, columns from `doc`, the mail account from `iniFile`.
PreferencesForm chargerFormulaire(const QString &iniFile, const AppState &state, const QDomDocument &doc,
                                  int freeColumnCount);

} // namespace ombrix::prefs
