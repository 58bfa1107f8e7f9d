#pragma once
// The photo search settings of a board: the children of the first `SEARCH_PIC` element of the board
// document. Every value is text; flags are "1" and "0". The board's creation and the completion of
// older boards build the family (core/board); this file reads and writes it.
#include <QDomDocument>
#include <QString>

namespace ombrix::photos {

namespace SearchPic {
// The children, by name.
inline const char *TypeSearch = "TYPE_SEARCH_PIC";
inline const char *Sensibility = "Sensibility";
inline const char *MajMin = "MajMin";
inline const char *CarSpec = "CarSpec";
inline const char *DrivePicDefault = "DrivePicDefault";
inline const char *ExtBMP = "ExtBMP";
inline const char *ExtJPEG = "ExtJPEG";
inline const char *ExtGIF = "ExtGIF";
inline const char *EraseRefPic = "EraseRefPic";
inline const char *PrefixeFile = "PrefixeFile";
inline const char *CarSeparation = "CarSeparation";
inline const char *SearchDir = "Search_DIR";
inline const char *FilesSorted = "Files_sorted";
// "PhotoDefaut_Checked_<n>", "PhotoDefaut_Colonne_<n>", "PhotoDefaut_Texte_<n>".
QString checkedTag(int n);
QString columnTag(int n);
QString tagText(int n);
// "Path_PhotoDefaut_Man", "Path_PhotoDefaut_Woman", "Path_PhotoDefaut_Unknown".
QString pathTag(int n);
// The program folder's picture that stands in for a missing default picture of profile n:
// "silhouette_homme.jpg", "silhouette_femme.jpg", "absent.jpg".
QString fallbackName(int n);
} // namespace SearchPic

// Text of a child of the first SEARCH_PIC ("" when the family or the child is missing).
QString readSearchPic(const QDomDocument &doc, const QString &tag);
inline QString readSearchPic(const QDomDocument &doc, const char *tag)
{
    return readSearchPic(doc, QLatin1String(tag));
}
// Replaces the text of that child; a missing child is appended to SEARCH_PIC. False when the
// document has no SEARCH_PIC element.
bool writeSearchPic(QDomDocument &doc, const QString &tag, const QString &value);
inline bool writeSearchPic(QDomDocument &doc, const char *tag, const QString &value)
{
    return writeSearchPic(doc, QLatin1String(tag), value);
}

// The number at the start of a text (optional sign, digits), 0 when there is none: how the flags and
// the precision are read.
int numberAtStart(const QString &text);
// A whole text read as a number (spaces around allowed); false when it is not one.
bool readWholeNumber(const QString &text, int *value);

// The default picture of profile n as stored; when empty or naming no existing file, the program
// folder's picture (`programFolder` with its trailing "/" and the fallback name), which is then
// written into the element. Returns the path.
QString repairDefaultPhoto(QDomDocument &doc, int n, const QString &programFolder);

} // namespace ombrix::photos
