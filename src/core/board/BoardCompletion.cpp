// Completion of board documents written by earlier versions: each step tests one settings element
// and, when it is missing, appends the missing elements with fixed values to the first element of
// their group. A step whose group is missing attaches nothing and the next step runs.
#include "core/board/BoardDocument.h"
#include "core/board/NewBoardBuild.h"
#include "core/board/TagIndex.h"
#include "platform/xml/Utf8.h"

namespace ombrix {

namespace {
class Completion {
public:
    explicit Completion(QDomDocument &doc) : m_doc(doc), m_index(doc) {}
    bool changed() const { return m_changed; }

    // Lookups go through one index of the document's elements, kept up to date as elements are
    // added: the same answers as a search of the whole document, for one walk of it.
    bool present(const QString &tag, int position = 0) { return !m_index.element(tag, position).isNull(); }
    QDomElement first(const QString &tag) { return m_index.element(tag, 0); }

    // Appends a new element to `parent` (nothing when the parent is missing) and returns it.
    QDomElement add(QDomElement parent, const QString &tag, const QString &text = QString())
    {
        if (parent.isNull())
            return {};
        m_changed = true;
        QDomElement e = appendElement(parent, tag, text);
        m_index.appended(e);
        return e;
    }
    QDomElement addAttr(QDomElement parent, const QString &tag, const QString &attr, const QString &value)
    {
        QDomElement e = add(parent, tag);
        if (!e.isNull())
            e.setAttribute(attr, value);
        return e;
    }
    void setText(const QString &tag, int position, const QString &value)
    {
        QDomElement e = m_index.element(tag, position);
        if (e.isNull() || domText(e) == value)
            return;
        // Replacing the children may take elements out of the document.
        bool elementsInside = false;
        for (QDomNode c = e.firstChild(); !c.isNull() && !elementsInside; c = c.nextSibling())
            elementsInside = c.isElement() || c.hasChildNodes();
        setDomText(e, value);
        if (elementsInside)
            m_index.invalidate();
        m_changed = true;
    }
    void setAttr(const QString &tag, int position, const QString &attr, const QString &value)
    {
        QDomElement e = m_index.element(tag, position);
        if (e.isNull() || (e.hasAttribute(attr) && e.attribute(attr) == value))
            return;
        e.setAttribute(attr, value);
        m_changed = true;
    }

private:
    QDomDocument &m_doc;
    TagIndex m_index;
    bool m_changed = false;
};


void addLineBreakFlags(Completion &c, const char *family)
{
    const QString f = u(family);
    if (c.present(f + u("Tri_SautLigne")))
        return;
    QDomElement tris = c.first(f + u("Tris"));
    for (int i = 0; i < 3; ++i)
        c.addAttr(tris, f + u("Tri_SautLigne"), f + u("TriValue_SautLigne"), u("0"));
}

} // namespace

bool completeBoardDocument(QDomDocument &doc, const std::optional<PrinterValues> &printer)
{
    return completeBoardDocumentWith(doc, [&printer] { return printer; });
}

bool completeBoardDocumentWith(QDomDocument &doc, const std::function<std::optional<PrinterValues>()> &printerIfNeeded)
{
    if (doc.documentElement().isNull())
        return false; // an empty document is not a board: nothing to complete
    Completion c(doc);

    // 1. Printer set-up (no number of copies, unlike a new board).
    if (!c.present(u("PRINTConfiguration"))) {
        const PrinterValues p = (printerIfNeeded ? printerIfNeeded() : std::nullopt).value_or(PrinterValues{});
        QDomElement conf = c.add(c.first(u("PRINT")), u("PRINTConfiguration"));
        c.add(conf, u("PRINTDeviceName"), p.deviceName);
        c.add(conf, u("PRINTQuality"), p.quality);
        c.add(conf, u("PRINTPaperSize"), p.paperSize);
    }

    // 2. Print fonts 4 and 5 (green, then blue). A board with fewer than three fonts gets the pair
    // again until it has five: one opening completes it (it gained a pair at each opening).
    QDomElement options = c.first(u("PRINTOptions"));
    for (int pair = 0; pair < 3 && !options.isNull() && !c.present(u("PRINTFont"), 4); ++pair) {
        for (const char *color : {"&H0000C000&", "&H00FF0000&"}) {
            QDomElement font = c.addAttr(options, u("PRINTFont"), u("PRINTFontName"), u("Tahoma"));
            c.add(font, u("PRINTFontSize"), u("14"));
            c.add(font, u("PRINTFontBold"), u("0"));
            c.add(font, u("PRINTFontItalic"), u("0"));
            c.add(font, u("PRINTFontColor"), u(color));
        }
    }

    // 3. Photo-search leaves, empty: the photo-search dialog gives empty values its own defaults.
    for (const char *tag : {"CarSeparation", "Path_PhotoDefaut_Man", "Path_PhotoDefaut_Woman", "Path_PhotoDefaut_Unknown",
                            "PhotoDefaut_Checked_0", "PhotoDefaut_Colonne_0", "PhotoDefaut_Texte_0",
                            "PhotoDefaut_Checked_1", "PhotoDefaut_Colonne_1", "PhotoDefaut_Texte_1",
                            "PhotoDefaut_Checked_2", "PhotoDefaut_Colonne_2", "PhotoDefaut_Texte_2", "Search_DIR",
                            "Files_sorted"}) {
        if (!c.present(u(tag)))
            c.add(c.first(u("SEARCH_PIC")), u(tag));
    }

    // 4. Value orders: one per column, and the PDF sort directions set to ascending. The orders go
    // into the first HIERARCHIE in document order. The group is added to the settings only when
    // they have none: a board without columns keeps an empty one, and each opening added another.
    if (!c.present(u("HIERARCol"))) {
        if (c.first(u("PARAMETRES")).firstChildElement(u("HIERARCHIE")).isNull())
            c.add(c.first(u("PARAMETRES")), u("HIERARCHIE"));
        const int count = c.first(u("COLONNES")).childNodes().count();
        for (int i = 0; i < count; ++i) {
            c.add(c.first(u("HIERARCHIE")), u("HIERARCol"));
            c.setAttr(u("HIERARCol"), i, u("HIERARValue"), QString());
        }
        for (int i = 0; i < 4; ++i)
            c.setText(u("PDFTriOrdre"), i, u("0"));
    }

    // 5. Print comments, with the comment font size.
    if (!c.present(u("PRINTCommentaires"))) {
        QDomElement comm = c.add(c.first(u("PRINT")), u("PRINTCommentaires"));
        c.add(comm, u("PRINTCommentaires_Position"), u("0"));
        c.add(comm, u("PRINTCommentaires_Texte"));
        c.add(comm, u("PRINTCommentaires_Alignment"), u("4"));
        c.add(comm, u("PRINTCommentaires_SizeFont"), u("14"));
    }

    // 6. PDF comments.
    if (!c.present(u("PDFCOMMENTAIRES"))) {
        QDomElement comm = c.add(c.first(u("PDF")), u("PDFCOMMENTAIRES"));
        c.add(comm, u("PDFCOMMENTAIRES_Position"), u("0"));
        c.add(comm, u("PDFCOMMENTAIRES_Texte"));
        c.add(comm, u("PDFCOMMENTAIRES_Alignment"), u("4"));
    }

    // 7 to 9. New-line flags of sort levels 2 to 4, off.
    addLineBreakFlags(c, "PRINT");
    addLineBreakFlags(c, "PDF");
    addLineBreakFlags(c, "HTML");

    // 10. Colours of the PDF sort titles; the second one only when it is missing too, so that a
    // board that lost the first one does not gain a second copy of the other.
    if (!c.present(u("PDFColorTitleTri1"))) {
        QDomElement colors = c.first(u("PDFColors"));
        c.add(colors, u("PDFColorTitleTri1"), u("&HC000&"));
        if (!c.present(u("PDFColorTitleTri2")))
            c.add(colors, u("PDFColorTitleTri2"), u("&HFF0000"));
    }

    // 11 and 12. Header of landscape cells, shown.
    if (!c.present(u("PDFBadgeEntete_AAfficher")))
        c.add(c.first(u("PDFDisposition")), u("PDFBadgeEntete_AAfficher"), u("1"));
    if (!c.present(u("PRINTBadgeEntete_AAfficher")))
        c.add(c.first(u("PRINTDisposition")), u("PRINTBadgeEntete_AAfficher"), u("1"));

    // 13. Mailing settings (date in the title on).
    if (!c.present(u("EMAIL"))) {
        QDomElement email = c.add(c.first(u("PARAMETRES")), u("EMAIL"));
        c.add(email, u("EMAIL_colonne"), u("0"));
        c.add(email, u("EMAIL_send"), u("0"));
        c.add(email, u("EMAIL_exp"));
        c.add(email, u("EMAIL_username"));
        c.add(email, u("EMAIL_smtp"));
        c.add(email, u("EMAIL_password"));
        c.add(email, u("EMAIL_title"), u("Visagerie"));
        c.add(email, u("EMAIL_body"), newboard::defaultEmailBody());
        c.add(email, u("EMAIL_date"), u("1"));
    }

    // 14. The date flag alone.
    if (!c.present(u("EMAIL_date")))
        c.add(c.first(u("EMAIL")), u("EMAIL_date"), u("1"));

    return c.changed();
}

} // namespace ombrix
