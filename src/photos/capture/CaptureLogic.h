#pragma once
// What the webcam window and the camera and scanner import window share, without their widgets: the
// person list and the walk through it, the name boxes, the photo's file name (another person's photo
// of that name kept), the JPEG written from memory, the person record of a new photo, the save folder
// remembered in the settings, the listing of the save folder's tree and the photo search run at
// closing.
#include "photos/search/PhotoSearch.h"

#include <QDomDocument>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::photos::capture {

// One person of the list: the name and first name as the list shows them. The entry keeps them
// apart, so a name holding a non-breaking space is never cut again.
struct PersonEntry {
    QString name;  // in upper case
    QString first; // as the board holds it, its first letter in upper case
    int row = -1;  // the grid row the entry stands for (two persons of one name are two entries)
    // What tells apart persons of one name: " (Classe : 6A)", " (ligne 107)"; empty for a name
    // held once.
    QString apart;
    // The list's text: name, chr(160), first name, then what tells her apart.
    QString text() const;
};

// The entry of a grid row's name and first name ("Lorem", "ébène-arc" give LOREM, chr(160), Ébène-arc;
// "Bernard", "Lucas Pierre" give BERNARD, chr(160), Lucas Pierre).
PersonEntry personEntry(const QString &name, const QString &first);
// The entries of the grid's rows 1 to the last, in grid order (columns 0 and 1); persons of one name
// told apart by the first free column whose values differ between them, or by their grid row.
QVector<PersonEntry> personList(const FlexGridModel &grid);

// The person box, the name boxes and the walk of both windows.
class PersonWalk {
public:
    void setEntries(const QVector<PersonEntry> &entries) { m_entries = entries; }
    const QVector<PersonEntry> &entries() const { return m_entries; }
    int count() const { return m_entries.size(); }

    bool automatic() const { return m_automatic; }
    // The list position of the next person in automatic mode (-1: none).
    int index() const { return m_index; }
    QString nameBox() const { return m_name; }
    QString firstBox() const { return m_first; }
    void setNameBox(const QString &t) { m_name = t; }
    void setFirstBox(const QString &t) { m_first = t; }

    // A person chosen in the list (`cboPersonne_Click`): the position becomes the walk's, the name
    // boxes take the entry's name and first name.
    void select(int position);
    // A text typed in the person box (`cboPersonne_Change`): in automatic mode, a selection of the
    // entry whose text it is (-1 and the text cut at its first chr(160) when none); in manual mode
    // both name boxes are emptied.
    void typed(const QString &text);
    // A mode button: automatic mode takes the list position of the person box's text (`boxPosition`,
    // the entry the box shows, when its text is that one: of two entries of one text, the one shown);
    // both modes fill the name boxes from it.
    void setMode(bool automatic, const QString &personText, int boxPosition = -1);

    // After a photo saved in automatic mode: the next person, or false at the end of the list (the
    // name boxes then keep the last person). Manual mode: nothing moves (true).
    bool advance();

    // The position of the entry whose text is `text` (exact), -1 when none.
    int find(const QString &text) const;
    // The entry a photo of these names stands for: the person of the walk (the last one once the walk
    // has passed the end of the list) when the names are hers, ignoring case; otherwise the only entry
    // of that name and first name. -1 when none is, or when several are and none of them is the
    // walk's: a photo of a name typed for one of two persons of that name goes to neither.
    int personOf(const QString &name, const QString &first) const;

private:
    void fillFromText(const QString &text);

    QVector<PersonEntry> m_entries;
    bool m_automatic = true;
    int m_index = -1;
    QString m_name, m_first;
};

// The message of the end of the list.
QString listEnd();

// The photo's file: the folder, the name box trimmed, without accents and without the characters a
// file name may not hold, then a space and the first-name box cleaned the same way when it is not
// empty, then ".jpg". Gives "" with `refusal` set when nothing is left of the name, so that no file
// can land outside the folder.
QString photoFileName(const QString &folder, const QString &nameBox, const QString &firstBox, QString *refusal);

// The photo's file for the person whose record is `own` (null: a name of no listed person): the file
// photoFileName gives, unless a file of that name is another person's photo (the photo path of
// another record of `doc`, the same file however the path is written): that one stays, and the name
// takes " (2)" before ".jpg", else " (3)" and so on, up to the first that is no other person's. Her
// own photo among these names is the one a retake replaces; a file of the name that is nobody's photo
// is replaced as well.
QString personPhotoFile(const QString &folder, const QString &nameBox, const QString &firstBox,
                        const QDomDocument &doc, const QDomElement &own, QString *refusal);

// The JPEG quality of a compression slider's code: the code itself from 3 up (at most 100); 0, 1
// and 2 give 100, a ".jpg" file always holding a JPEG picture.
int jpegQuality(int sliderCode);
// Writes the picture as a JPEG file (the file already there replaced only once the new one is
// whole). Throws VbError: 26001 for the encoder, 75 with the French cause for the file.
void saveJpeg(const QImage &picture, const QString &path, int sliderCode);

// The person record of a new photo (the record of the grid row of the entry the photo stands for,
// PersonWalk::personOf) gets the photo's path as its `Col4`. False for a null record.
bool storePersonPhoto(QDomElement record, const QString &path);

// The save folder at opening: the settings' key under [File], the data folder when it is empty or
// names no folder.
QString initialSaveFolder(const QString &iniPath, const QString &key, const QString &dataFolder);
inline QString webcamKey() { return QStringLiteral("Path Webcam Save"); }
inline QString cameraKey() { return QStringLiteral("Path APN Save"); }

// Every file of a folder and of its sub-folders (`Lister_Fichiers_Dossier`): at most `maxFolders`
// sub-folders entered and `maxFiles` files listed in all; names with chr(160) shown as spaces,
// sorted.
QStringList Lister_Fichiers_Dossier(const QString &folder, int maxFolders = 120, int maxFiles = 10000);
// The photo files of the folder itself (`flbPic`: *.jpg, *.bmp, *.gif), sorted.
QStringList listFolderPhotos(const QString &folder);

// The options of the photo search run at closing: the folder's photo files, the precision on its
// scale, case and accents ignored, no path cleared beforehand (only the persons the search assigns
// are changed); `taken`, the photos the window took for grid rows, go to those rows as they are.
SearchPicOptions searchOptions(const QString &folder, int precision, int precisionMax,
                               const QMap<int, QString> &taken = {});

// The question before deleting a folder that holds files, and the title of that box.
QString removalQuestion(const QString &folder);
inline QString removalTitle() { return QStringLiteral("Ombrix - Suppression dossier"); }

} // namespace ombrix::photos::capture
