#pragma once
// The keys of the settings file, with the default that applies when a key reads "" (absent or
// empty): those the board, the main window and the person grid read, and every key of the
// preferences dialog (core/settings/PreferencesStore.h). Callers read a key through these accessors
// so that every reader applies the same default.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace ombrix {

struct IniKey {
    QString section;
    QString key;
    QString defaultValue; // what an empty value stands for
};

namespace IniSections {
inline const QString Options = QStringLiteral("Options");
inline const QString File = QStringLiteral("File");
inline const QString Colors = QStringLiteral("Colors");
inline const QString LargeurColonnes = QStringLiteral("Largeur colonnes");
inline const QString SlideShow = QStringLiteral("SlideShow");
inline const QString OptionsDefaults = QStringLiteral("OPTIONSDefaults");
} // namespace IniSections

namespace IniKeys {
// [Options]
inline const IniKey AbsencePhotoRepertoire{IniSections::Options, QStringLiteral("Absence photo du répertoire"), QStringLiteral("1")};
inline const IniKey NomCourtRepertoire{IniSections::Options, QStringLiteral("Nom court répertoire"), QStringLiteral("0")};
inline const IniKey ConfigurationIdentique{IniSections::Options, QStringLiteral("Configuration identique"), QStringLiteral("0")};
inline const IniKey ShowSlideShowAtStartup{IniSections::Options, QStringLiteral("Show SlideShow at startup"), QStringLiteral("0")};
inline const IniKey PhotosReduites{IniSections::Options, QStringLiteral("Photos réduites"), QStringLiteral("0")};
inline const IniKey TriNomAvecParticule{IniSections::Options, QStringLiteral("Tri nom avec particule"), QStringLiteral("1")};
inline const IniKey MajusculeNomPrenom{IniSections::Options, QStringLiteral("Majuscule aux nom et prénom"), QStringLiteral("1")};
inline const IniKey SuffixePrefixeMajuscule{IniSections::Options, QStringLiteral("Suffixe/préfixe majuscule"), QString()};
inline const IniKey SaisieAssistee{IniSections::Options, QStringLiteral("Saisie assistee"), QStringLiteral("1")};
inline const IniKey SilhouetteHomme{IniSections::Options, QStringLiteral("Silhouette Homme"), QString()};
inline const IniKey SilhouetteFemme{IniSections::Options, QStringLiteral("Silhouette Femme"), QString()};
inline const IniKey SilhouetteAbsent{IniSections::Options, QStringLiteral("Silhouette Absent"), QString()};
// [Options], the mail account of Préférences > Connexion. Texts as stored; the senders apply their
// own rules to empty values ("EMAIL_port" reads "25" through readIni).
inline const IniKey EmailExp{IniSections::Options, QStringLiteral("EMAIL_exp"), QString()};
inline const IniKey EmailUsername{IniSections::Options, QStringLiteral("EMAIL_username"), QString()};
inline const IniKey EmailSmtp{IniSections::Options, QStringLiteral("EMAIL_smtp"), QString()};
inline const IniKey EmailPort{IniSections::Options, QStringLiteral("EMAIL_port"), QStringLiteral("25")};
inline const IniKey EmailAuth{IniSections::Options, QStringLiteral("EMAIL_Auth"), QStringLiteral("0")};
inline const IniKey EmailLogin{IniSections::Options, QStringLiteral("EMAIL_Login"), QString()};
inline const IniKey EmailPassword{IniSections::Options, QStringLiteral("EMAIL_Password"), QString()};
inline const IniKey EmailSsl{IniSections::Options, QStringLiteral("EMAIL_SSL"), QStringLiteral("0")};
// [File]; an empty value stands for the default board of the data folder (see startUpFile()).
inline const IniKey StartUpFile{IniSections::File, QStringLiteral("StartUpFile"), QString()};
// [Colors]: colour numbers red + 256 x green + 65536 x blue.
inline const IniKey Row0{IniSections::Colors, QStringLiteral("Row0"), QStringLiteral("7782953")};   // fixed row (titles)
inline const IniKey Row1{IniSections::Colors, QStringLiteral("Row1"), QStringLiteral("13434828")};  // RGB(204, 255, 204)
inline const IniKey Row2{IniSections::Colors, QStringLiteral("Row2"), QStringLiteral("13434879")};  // RGB(255, 255, 204)
inline const IniKey Row3{IniSections::Colors, QStringLiteral("Row3"), QStringLiteral("16764159")};  // RGB(255, 204, 255)
inline const IniKey Row4{IniSections::Colors, QStringLiteral("Row4"), QStringLiteral("12687752")};  // outside the cells
inline const IniKey ColorRows{IniSections::Colors, QStringLiteral("Color rows"), QStringLiteral("1")};
// [Largeur colonnes]
inline const IniKey Memoriser{IniSections::LargeurColonnes, QStringLiteral("Mémoriser"), QStringLiteral("1")};
inline const IniKey Autosize{IniSections::LargeurColonnes, QStringLiteral("Autosize"), QStringLiteral("0")};
} // namespace IniKeys

// The settings file's name in the data folder, and the default board's.
inline const QString kNomFichierINI = QStringLiteral("Config_Ombrix.ini");
inline const QString kNomVisagerieDefaut = QStringLiteral("Ombrix1.obz");

// Reads `key` from `iniFile`, giving its default when the value is "".
QString readIni(const QString &iniFile, const IniKey &key);
// The same on the program's settings file (appState().Chemin_INI).
QString readIni(const IniKey &key);
// True when the key (or its default) is exactly "1".
bool iniOn(const QString &iniFile, const IniKey &key);
bool iniOn(const IniKey &key);
// A colour key as a number; an empty or unreadable value gives the key's default.
std::int32_t iniColour(const QString &iniFile, const IniKey &key);
std::int32_t iniColour(const IniKey &key);
// The particles of [Options] "Suffixe/préfixe majuscule" (separated by chr(160)), in lower case,
// empty entries dropped.
QStringList iniParticles(const QString &iniFile);
// [File] "StartUpFile" without surrounding blanks, or `dataDir` + "Ombrix1.obz" when empty.
QString startUpFile(const QString &iniFile, const QString &dataDir);

} // namespace ombrix
