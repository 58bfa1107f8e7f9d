#pragma once
// The person card's content and its write-back, without a window: the card shows the person of the
// person grid's selected row (its name, first name, photo and every other field with a publish mark)
// and walks the ordered person list `lstTriBeforeCreate` by person and by group. The window
// (views/forms/FrmFiche) shows `Grid` and the labels, and calls these operations on its events.
//
// Card row r (from 1) shows the column of the COL element r + 1; its cell is the person record's
// child `Col<n>` and the person grid's column n, with n = r + 1 for r up to 3 and n = r + 2 beyond
// (grid column 5 is the hidden sort key).
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/grid/FlexGrid.h"

class QDomDocument;
class QDomElement;

namespace ombrix {
class OrderedPersonList;
namespace persons {
class PersonGrid;
}
namespace pdffurniture {
struct PersonCardField;
}
} // namespace ombrix

namespace ombrix::views {

// Grid column of card row r.
constexpr int cardCell(int r) { return r <= 3 ? r + 1 : r + 2; }

// The publish marks (Wingdings "þ" ticked, "q" not ticked).
inline const QString kMarkTicked = QString(QChar(0x00FE));
inline const QString kMarkEmpty = QStringLiteral("q");

// The photo box: 2500 x 3540 twips at left 7200, top 120 of the card.
inline constexpr int kPhotoBoxLeft = 7200;
inline constexpr int kPhotoBoxTop = 120;
inline constexpr int kPhotoBoxWidth = 2500;
inline constexpr int kPhotoBoxHeight = 3540;

// The place of the photo for a picture of `imageSize` (`Affiche_Photo_Fiche`): a picture wider than
// the box's proportion fills the box's width at the top, a narrower one fills its height and is
// centred across. An invalid size gives the whole box.
QRect photoPlacement(const QSize &imageSize);

// The photo of a card and its place: the picture upright, in true colours, smoothly scaled to the
// pixel size of its place in the box (the platform's `PhotoReader`); a missing file, a folder or a file that is no
// picture gives a null image and the whole box.
// A picture beyond the program's pixel bound is refused from its header (no decoding): `*tooLarge`
// (when given) then says so in French.
QImage cardPhoto(const QString &path, QRect *place, QString *tooLarge = nullptr);

// The group of a list position: the entry's text before its first chr(162) ("" outside the list).
QString groupAt(const OrderedPersonList &list, int position);

// Group navigation from `saved` within first..last: the first entry of the next group (`next`), or
// of the preceding group (the first entry of the list when there is none). The next group asked for
// from the last group stays at `saved`.
int groupStep(const OrderedPersonList &list, int saved, bool next);

// What the card asks of the main window while it walks.
struct CardHooks {
    std::function<void(int row)> setPersonNumber;  // `lblNumPersonne` shows the row number
    std::function<void()> Affiche_Personne_Sel;   // the main window's preview of the selected person
    // The card's window shows the person now current, whole (heading, fields, photo): called as soon
    // as the card holds a new person, before the main window's preview (which may stop on a notice).
    std::function<void()> shown;
};

class PersonCard {
public:
    PersonCard(persons::PersonGrid &pg, OrderedPersonList &list);

    CardHooks &hooks() { return m_hooks; }
    // The card's field grid: row 0 titles "Champ", "Valeur", "A publier"; rows 1.. the fields.
    FlexGridModel &Grid() { return m_grid; }
    const FlexGridModel &Grid() const { return m_grid; }
    int lastRow() const { return m_grid.Rows() - 1; }

    // The load: field titles, every mark ticked, then Affiche_Fiche.
    void load();

    // Fills the card for the selected row of the person grid.
    void Affiche_Fiche();
    // Photo path of the selected person and the place of its photo (nothing: the empty full box).
    QString photoPath() const { return m_photoPath; }

    // Saves one edited value of card row `r` for the selected person: the record's cell, the
    // column's assisted-input list (the old value leaves only when no other person holds it and the
    // text changed; the new value is added once, whatever its case), the board file (saved once) and
    // the person grid's cell. Returns false when the board could not be saved.
    bool Enregistre_Donnee_Fiche(int r, const QString &newText);
    // Why the last save failed ("" after a good one).
    const QString &saveError() const { return m_saveError; }
    // Writes every card value into the person record, without saving the board.
    void Reporte_Fiche();

    // Person navigation after a pending edit was committed: write-back, move, refill. Returns false
    // (nothing done) when the selected row has neither name nor first name.
    bool nextPerson() { return walk(+1); }
    bool previousPerson() { return walk(-1); }
    // Group navigation (no write-back).
    void nextGroup();
    void previousGroup();

    // Toggles a publish mark (column 2 of a field row); other cells are left alone.
    void Cocher_Champ_Publie(int row, int col);

    // The person as a screen reader hears it: name and first name as the person grid holds them
    // ("Berthe Paul").
    QString personHeard() const;

    // Labels and buttons as Affiche_Fiche left them.
    QString nameLabel() const { return m_name; }
    QString firstNameLabel() const { return m_firstName; }
    QString sortLabel() const { return m_sort; }
    bool previousEnabled() const { return m_prevEnabled; }
    bool nextEnabled() const { return m_nextEnabled; }

    // The rows for the PDF card: title, value, mark.
    QList<pdffurniture::PersonCardField> pdfFields() const;

    // The selected person's record (null when none matches).
    QDomElement record() const;

private:
    bool walk(int step);
    void goTo(int position);
    int selectedRow() const;

    persons::PersonGrid &m_pg;
    OrderedPersonList &m_list;
    FlexGridModel m_grid;
    CardHooks m_hooks;
    QString m_name, m_firstName, m_sort, m_photoPath, m_saveError;
    bool m_prevEnabled = false, m_nextEnabled = false;
};

} // namespace ombrix::views
