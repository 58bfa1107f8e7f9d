#pragma once
// The open board: one XML document (`DocXML`) holding the persons, the column definitions and every
// output setting of the board, tied to its file `Fichier_Courant`.
//
// Settings are found by tag name anywhere in the document, first match; a repeated element (margins,
// sort levels, fonts, options) by its position among the elements of its name in document order.
// Two forms of leaves: an element whose text is the value (`PRINTTitre_Texte`), or an element that
// carries the value in an attribute (`PRINTMarge` with `PRINTMargeValue`).
//
// Colours are numbers with red in the low byte; the new-board defaults write them as hexadecimal
// literals ("&HFF", "&H000000FF&"), the dialogs as decimal text ("255"): Lire_Couleur reads both.
#include <QDate>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/XmlDocument.h"

namespace ombrix {

// ---------------------------------------------------------------------------------------------
// Leaf access on any board document. Every function accepts a null or empty document and a missing
// element: readers then return "" (or a null element / 0), writers return false and change nothing.

// The element named `tag` at `position` (0-based) among the elements of that name, document order.
QDomElement Element_XML(const QDomDocument &doc, const QString &tag, int position = 0);
// Number of elements named `tag` in the document.
int Nombre_XML(const QDomDocument &doc, const QString &tag);
// True when an element named `tag` exists at `position`.
bool Existe_XML(const QDomDocument &doc, const QString &tag, int position = 0);

// Text of a leaf of the first form (all text of the element and its descendants).
QString Lire_XML(const QDomDocument &doc, const QString &tag, int position = 0);
// Value attribute of a leaf of the second form (`attribute` is the full attribute name).
QString Lire_Attribut_XML(const QDomDocument &doc, const QString &tag, const QString &attribute,
                          int position = 0);
// Sets the text of a leaf (its children are replaced by one text node; none for an empty value).
bool Ecrire_XML(QDomDocument &doc, const QString &tag, const QString &value, int position = 0);
bool Ecrire_Attribut_XML(QDomDocument &doc, const QString &tag, const QString &attribute,
                         const QString &value, int position = 0);

// Element-level helpers used by every writer of the document.
// Text of an element as the DOM's text property gives it ("" for a null element).
QString Texte_Element(const QDomElement &element);
// Replaces the children of `element` by one text node holding `value` (no node for "").
void Fixe_Texte(QDomElement element, const QString &value);
// Creates `tag` with the given text (no text node when empty), appends it to `parent`, returns it.
QDomElement Ajoute_Element(QDomElement parent, const QString &tag, const QString &text = QString());
// Creates `tag` with one attribute, appends it to `parent`, returns it.
QDomElement Ajoute_Element_Attribut(QDomElement parent, const QString &tag, const QString &attribute,
                                    const QString &value);

// Colour text "&H…&", "&H…" (hexadecimal) or decimal text as a number with red in the low byte.
// Returns `defaultValue` (and *ok = false) for empty or unreadable text.
quint32 Lire_Couleur(const QString &text, quint32 defaultValue = 0, bool *ok = nullptr);
// Red, green and blue of such a number.
inline int Couleur_Rouge(quint32 c) { return int(c & 0xFF); }
inline int Couleur_Vert(quint32 c) { return int((c >> 8) & 0xFF); }
inline int Couleur_Bleu(quint32 c) { return int((c >> 16) & 0xFF); }
// The colour as the dialogs write it back: decimal text.
inline QString Couleur_Texte(quint32 c) { return QString::number(c); }

// ---------------------------------------------------------------------------------------------
// The current printer, as a new board and the completion of older boards record it. The widget layer
// installs a provider; with none installed, or when it returns nothing, no printer is installed and
// the printer leaves stay empty.
struct PrinterValues {
    QString deviceName;
    QString quality;    // print-quality code, decimal text
    QString paperSize;  // paper-size code, decimal text
    QString copies;     // number of copies, decimal text
};
using CurrentPrinterProvider = std::function<std::optional<PrinterValues>()>;
void setCurrentPrinterProvider(CurrentPrinterProvider provider);
std::optional<PrinterValues> currentPrinter();

// ---------------------------------------------------------------------------------------------
// Everything a new board is built from, so that the build can run on explicit inputs.
struct NewBoardInputs {
    QStringList gridTitles;      // row 0 of the person grid, grid columns 0..nbrColonnesLibres+3
                                 // (missing entries count as blank)
    int nbrColonnesLibres = 2;   // number of free columns (a default board has 2)
    QString iniPath;             // settings file: [Options] "Configuration identique", [OPTIONSDefaults]
    QString dataFolder;          // `Dossier_Donnees`, as stored (with its trailing "/")
    QString programFolder;       // program folder, without a trailing "/"
    QDate today;                 // `Date_creation`
    QChar dateSeparator = QLatin1Char('/');
    std::optional<PrinterValues> printer; // none: no printer installed
    bool builtInOnly = false;    // every setting takes its built-in value: the template is not read
};
// Inputs from the running program: appState() settings file and data folder, ProgramFolder, today's
// date and the system's date separator, currentPrinter().
NewBoardInputs Entrees_Nouveau_Visagerie(const QStringList &gridTitles, int nbrColonnesLibres);
// The whole document of a new board (no persons), built from `in` without touching any file.
QDomDocument Construit_Document_XML(const NewBoardInputs &in);

// The ordered "add if missing" steps that bring an older board up to date. Returns true when the
// document changed. `printer` gives the values of a missing printer set-up (none: empty texts).
bool Complete_Document_XML(QDomDocument &doc, const std::optional<PrinterValues> &printer);
// Same, asking `printerIfNeeded` for the printer only when its set-up is missing.
bool Complete_Document_XML_Selon(QDomDocument &doc, const std::function<std::optional<PrinterValues>()> &printerIfNeeded);

// ---------------------------------------------------------------------------------------------
// The settings that a window reads from the board, made whole before it reads them: each settings
// element and value attribute of the groups named (children of `PARAMETRES`: "PRINT", "PDF", "HTML",
// "SEARCH_PIC", "IMAGES", "HIERARCHIE", "EMAIL") that the document lacks is added with the value a
// new board of the same columns holds without the template, a whole group when the group itself is
// missing. Elements are matched as the readers find them: by tag name and position in the whole
// document, and the children of a repeated element (a column, a sort level, a font) within that
// element. Nothing that the document holds is changed; a second run adds nothing.
struct SettingsDefaults {
    QString dataFolder;     // `Dossier_Donnees`, as stored
    QString programFolder;  // the program folder (a trailing "/" is dropped)
    // The current printer, asked only when the print family lacks part of its printer set-up.
    std::function<std::optional<PrinterValues>()> printer;

    // The running program's folder and current printer, with the data folder given.
    static SettingsDefaults ofProgram(const QString &dataFolder);
};

// What one window reads: its groups, the new board's values, and the missing leaves that the window
// gives a value of its own instead (by tag, for a leaf without child elements).
struct WindowSettings {
    QStringList groups;
    SettingsDefaults defaults;
    QHash<QString, QString> ownValues = {};
};

// Every window that reads settings calls this before it reads them: the groups are completed and,
// when anything was added, `save` is called once (it saves the board and tells the user of a
// failure as the window does). Returns the number of elements and attributes added.
int Complete_Reglages_XML(QDomDocument &doc, const WindowSettings &window, const std::function<void()> &save);

// ---------------------------------------------------------------------------------------------
// The open board of the run.
class Board {
public:
    // `DocXML`: created empty on first use. Callers may read and change it freely, then call Sauve_XML.
    // Taking it for changes makes the next save write every person anew (see Sauve_XML_Suivi).
    QDomDocument &DocXML()
    {
        m_suivi = false;
        ++m_epoch;
        return m_doc;
    }
    // Changes each time the document is taken through DocXML(), replaced, loaded or saved other
    // than by Sauve_XML_Suivi: what was worked out from the persons before (an index of them) may
    // no longer hold.
    quint64 epoque() const { return m_epoch; }
    const QDomDocument &DocXML() const { return m_doc; }
    // The document for the person records' own writes, which name every person they change to
    // personneModifiee() and every person they remove to personnesDeplacees() before the next
    // Sauve_XML_Suivi. Any other change goes through DocXML().
    QDomDocument &docSuivi() { return m_doc; }
    // `person` (or a node inside it) has changed: the next save writes it anew.
    void personneModifiee(const QDomNode &node) { m_cache.changed(node); }
    // A person (or any other child of the root element) added, removed or moved through docSuivi().
    // A new person named to personneModifiee counts as added.
    void personnesDeplacees() { m_cache.childrenChanged(); }

    // `Fichier_Courant`: the path of the board file.
    const QString &Fichier_Courant() const { return m_path; }
    // Naming another file forgets what was read from or written to the previous one.
    void setFichier_Courant(const QString &path)
    {
        if (path != m_path)
            m_stored.clear();
        m_path = path;
    }

    // True when the document holds no element (released, or never loaded or built).
    bool estVide() const;
    // Releases the document: DocXML becomes a new, empty document.
    void Libere();

    // Loads `path`. On success DocXML is the file's document and Fichier_Courant is `path`.
    // On failure (missing file, unreadable, not well-formed) returns false with the parser's
    // reason, code, line and column in `error`, and leaves DocXML and Fichier_Courant unchanged:
    // the unreadable file is never overwritten by this object.
    bool Charge_XML(const QString &path, XmlDocument::ParseError *error = nullptr);

    // Saves DocXML to Fichier_Courant through a temporary file and a rename. Refuses (returns false)
    // when the document is empty or the path is empty, so that no empty document ever replaces a
    // board file. On failure the previous file is whole and `errorText` says why.
    bool Sauve_XML(QString *errorText = nullptr);
    // The same, taking the saved bytes of the persons that did not change from the last save. Every
    // person changed since must have been named to personneModifiee(). The bytes of the last save
    // are trusted only when it was one of these saves and the document was neither taken through
    // DocXML() nor replaced since; otherwise every person is written anew. The bytes written are
    // those of Sauve_XML.
    bool Sauve_XML_Suivi(QString *errorText = nullptr);
    // As Sauve_XML, for the end of a job whose window answers: the document's bytes are made here,
    // then written and flushed on a worker while `answer` runs (the progress window's events; a
    // flush waits for the disk, a second on a busy one). Nothing may save the board meanwhile.
    bool Sauve_XML_Repondant(const std::function<void()> &answer, QString *errorText = nullptr);
    // Of the last save: persons written anew and persons whose bytes were taken again.
    int personnesEcrites() const { return m_cache.lastWritten(); }
    int personnesReprises() const { return m_cache.lastReused(); }

    // Whether DocXML differs from the document last read from or written to the board file by this
    // object (Charge_XML, Sauve_XML, Creation_XML). A document never read nor written counts as
    // changed.
    bool estModifie() const;
    // Saves only when estModifie(): start-up and closing never rewrite an unchanged board. True when
    // nothing needed writing or the save succeeded; otherwise as Sauve_XML.
    bool Sauve_XML_Si_Modifie(QString *errorText = nullptr);

    // Builds the document of a new board in DocXML and saves it to Fichier_Courant (which the caller
    // sets first). The column titles come from row 0 of the person grid (blank: default titles).
    // Returns the save's result; the document stays in DocXML either way.
    bool Creation_XML(const QStringList &gridTitles, int nbrColonnesLibres, QString *errorText = nullptr);
    // Same, from explicit inputs.
    bool Creation_XML(const NewBoardInputs &inputs, QString *errorText = nullptr);

    // Adds the settings that older boards lack (with the current printer) and saves once when
    // anything was added. Never throws; returns true when the document changed. When that save
    // fails, `saveError` (when given) receives its cause; the additions stay in DocXML.
    bool Completer_Fichier_XML(QString *saveError = nullptr);

    // Shortcuts on DocXML (see the free functions above).
    QDomElement element(const QString &tag, int position = 0) const { return Element_XML(m_doc, tag, position); }
    int nombre(const QString &tag) const { return Nombre_XML(m_doc, tag); }
    QString lire(const QString &tag, int position = 0) const { return Lire_XML(m_doc, tag, position); }
    QString lireAttribut(const QString &tag, const QString &attribute, int position = 0) const
    {
        return Lire_Attribut_XML(m_doc, tag, attribute, position);
    }
    bool ecrire(const QString &tag, const QString &value, int position = 0)
    {
        return Ecrire_XML(m_doc, tag, value, position);
    }
    bool ecrireAttribut(const QString &tag, const QString &attribute, const QString &value, int position = 0)
    {
        return Ecrire_Attribut_XML(m_doc, tag, attribute, value, position);
    }
    quint32 lireCouleur(const QString &tag, quint32 defaultValue = 0, int position = 0) const
    {
        return Lire_Couleur(lire(tag, position), defaultValue);
    }

private:
    bool save(bool trustCache, QString *errorText, const std::function<void()> &answer = {});
    // The document's saved form in pieces, the persons' bytes from the cache when `trust`.
    XmlDocument::Pieces pieces(bool trust);

    QDomDocument m_doc;
    QString m_path;
    // The document as last read or written, in pieces (empty: none). The pieces share their bytes
    // with the cache, so keeping them costs little.
    XmlDocument::Pieces m_stored;
    XmlDocument::SaveCache m_cache{QStringLiteral("UTILISATEUR")};
    // True from a Sauve_XML_Suivi while every change of a person since was named to personneModifiee.
    bool m_suivi = false;
    quint64 m_epoch = 0;
};

// The one open board of the run.
Board &board();

} // namespace ombrix
