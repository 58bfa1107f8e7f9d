#pragma once
// The two written forms of names and first names.
//  - stored form (`Format_Nom_Saisie`): what the grid and the board file hold;
//  - output form (`Format_Nom_Sortie`): what printed boards, PDF boards and web pages show.
// Both are steered by three keys of the [Options] section of the settings file:
//  "Tri nom avec particule"       "1" or empty: words separated by spaces; otherwise by the
//                                 non-breaking space, which ties a particle to the next word;
//  "Majuscule aux nom et prénom"  "0": the stored form stays in lower case;
//  "Suffixe/préfixe majuscule"    the particles (words kept in lower case), joined by the
//                                 non-breaking space; empty means no particle.
#include <QString>
#include <QStringList>

namespace ombrix::persons {

struct NameFormatOptions {
    QChar separator = QLatin1Char(' '); // word separator of the stored form
    bool capitals = true;               // "Majuscule aux nom et prénom" is not "0"
    QString particleText;               // the particle key, lower-cased, as stored
    QStringList particles;              // its entries (non-empty, trimmed)
    QStringList particlesUntrimmed;     // its entries as written (the capitals output form)

    // Reads the three keys from the program's settings file.
    static NameFormatOptions fromSettings();
    // Builds options from key values as the settings file holds them.
    static NameFormatOptions fromValues(const QString &sortWithParticle, const QString &majuscule,
                                        const QString &particleList);
    bool isParticle(QStringView word) const;
};

// Stored form, in place. The first overload reads the settings at every call.
void Format_Nom_Saisie(QString &text);
void Format_Nom_Saisie(QString &text, const NameFormatOptions &options);

// Output form, in place: `capitals` 1 writes the name in capitals (particles kept in lower case),
// any other value capitalises each word.
void Format_Nom_Sortie(QString &text, int capitals);
void Format_Nom_Sortie(QString &text, int capitals, const NameFormatOptions &options);

} // namespace ombrix::persons
