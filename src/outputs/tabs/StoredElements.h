#pragma once
// The readers and the writer of a board document's stored settings that the print and PDF settings
// loaders and stores share: each family keeps its own element names and passes them in. A missing
// element or attribute stops the reading with the run-time error the loaders report (91 "object not
// set", 94 "invalid use of Null").
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <utility>

namespace ombrix::outputtabs::stored {

extern const QString kObjectNotSet;
extern const QString kInvalidNull;
extern const QString kInvalidValue;

// The element `tag` at `position` in document order (null when there is none).
QDomElement item(const QDomDocument &doc, const QString &tag, int position = 0);
// Its text; a missing element throws (91).
QString leafText(const QDomDocument &doc, const QString &tag, int position = 0);
// Its attribute `attr`; a missing element (91) or attribute (94) throws.
QString leafAttribute(const QDomDocument &doc, const QString &tag, const QString &attr, int position = 0);
// The text of the first child `tag` of `parent`; a missing child throws (91).
QString childLeafText(const QDomElement &parent, const QString &tag);
// The text of the first element `tag`; a missing one is created with `text` under the first
// `parent`, then `saved` runs. With no `parent` either, nothing is created: `withoutParent`.
QString textOrCreate(QDomDocument &doc, const QString &tag, const QString &parent, const QString &text,
                  const QString &withoutParent, const std::function<void()> &saved);
// The element's content replaced by the text `value` (left empty when `value` is).
void setText(QDomElement e, const QString &value);
// `text`, or `empty` when it is empty.
inline QString orIfEmpty(const QString &text, const QString &empty) { return text.isEmpty() ? empty : text; }

// A check box stored as a flag of the board document: "1" ticked, "0" otherwise (a greyed box, 2,
// is not ticked: the layouts act on a ticked box alone).
inline QString flag(int state) { return state == 1 ? QStringLiteral("1") : QStringLiteral("0"); }

// The readers above bound to one document, for a loader to inherit.
class Reader {
public:
    explicit Reader(QDomDocument &doc) : m_doc(doc) {}

protected:
    QString leafText(const QString &tag, int position = 0) const { return stored::leafText(m_doc, tag, position); }
    QString leafAttribute(const QString &tag, const QString &attr, int position = 0) const
    {
        return stored::leafAttribute(m_doc, tag, attr, position);
    }

    QDomDocument &m_doc;
};

// Whether the settings file asks for the dialogs' settings to be copied into it as the defaults of
// new boards ([Options] "Configuration identique" is "1").
bool mirrorWanted(const QString &iniPath);

// The writer of a dialog's settings into the board document: each value goes into the text of its
// element or child, or into an attribute, and into [OPTIONSDefaults] of the settings file
// `mirrorIni` under its key (nothing is mirrored when `mirrorIni` is empty). The mirrored values are
// gathered and written to the settings file together, once, when the writer ends (after a stop
// too, with the values written so far). A missing element either stops the writing (91) or is
// noted and skipped, as the family chooses.
class Writer {
public:
    enum class Missing { Stop, Note };
    Writer(QDomDocument &doc, const QString &mirrorIni, Missing onMissing)
        : m_doc(doc), m_ini(mirrorIni), m_onMissing(onMissing)
    {
    }
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // The element `tag` at `position`; a missing one stops the writing or is noted (null then).
    QDomElement element(const QString &tag, int position = 0);
    void mirror(const QString &key, const QString &value);
    void text(const QString &tag, const QString &value, const QString &key, int position = 0);
    void child(const QDomElement &parent, const QString &tag, const QString &value, const QString &key);
    void attr(const QString &tag, const QString &attribute, const QString &value, const QString &key, int position = 0);
    // The elements noted missing, in the order met.
    const QStringList &missing() const { return m_missing; }
    const QDomDocument &document() const { return m_doc; }

private:
    QDomElement found(const QDomElement &e, const QString &tag);

    QDomDocument &m_doc;
    QString m_ini;
    Missing m_onMissing;
    QStringList m_missing;
    QList<std::pair<QString, QString>> m_mirrored; // written to the settings file at the end
};

// The title's place, the six margins and the four sort levels of a family's settings.
struct TitleMarginsAndSort {
    int titlePosition = 1;         // the title's position as the family stores it (0, 1 or 2)
    std::array<int, 6> margins{};  // left, right, top, bottom, vertical, horizontal
    std::array<int, 4> breaks{};   // 0: new page at a level-1 change; 1..3: new line (check boxes)
    std::array<int, 4> columns{};  // each level's column position (0 none)
    std::array<int, 4> orders{};   // 0 ascending, else descending
};
// Writes them under the family's element names (`prefix` "PDF" or "PRINT": "<prefix>Titre_Position",
// "<prefix>Marge", "<prefix>Tri_ChangePage", "<prefix>Tri_SautLigne", "<prefix>Tri" and its child
// "<prefix>TriOrdre"), each mirrored under the key of the same name without the prefix.
void writeTitleMarginsAndSort(Writer &w, const QString &prefix, const TitleMarginsAndSort &v);

// The value order of each sort level on a data column (`v.columns` 3 or more), under "HIERARCol" /
// "HIERARValue" at the column's index, always stored in ascending order (`v.orders` says whether the
// grid shows it descending); the name and first-name columns have no value grid and keep their stored
// order. The settings file's key is "HIERARValue" and the level's number for the PDF, the column's
// index for the printout.
enum class ValueOrderKey { Level, Column };
void writeValueOrders(Writer &w, const TitleMarginsAndSort &v, const std::array<QStringList, 4> &grids,
                      ValueOrderKey key);

} // namespace ombrix::outputtabs::stored
