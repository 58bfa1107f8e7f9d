// Completion of board documents written by earlier versions: each step tests one settings element
// and, when it is missing, appends the missing elements with fixed values to the first element of
// their group. A step whose group is missing attaches nothing and the next step runs.
#include "core/board/BoardDocument.h"
#include "core/board/NewBoardBuild.h"
#include "core/board/TagIndex.h"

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

QString S(const char *s) { return QString::fromUtf8(s); }

void addLineBreakFlags(Completion &c, const char *family)
{
    const QString f = S(family);
    if (c.present(f + S("Tri_SautLigne")))
        return;
    QDomElement tris = c.first(f + S("Tris"));
    for (int i = 0; i < 3; ++i)
        c.addAttr(tris, f + S("Tri_SautLigne"), f + S("TriValue_SautLigne"), S("0"));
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
    if (!c.present(S("PRINTConfiguration"))) {
        const PrinterValues p = (printerIfNeeded ? printerIfNeeded() : std::nullopt).value_or(PrinterValues{});
        QDomElement conf = c.add(c.first(S("PRINT")), S("PRINTConfiguration"));
        c.add(conf, S("PRINTDeviceName"), p.deviceName);
        c.add(conf, S("PRINTQuality"), p.quality);
        c.add(conf, S("PRINTPaperSize"), p.paperSize);
    }

    // 2. Print fonts 4 and 5 (green, then blue). A board with fewer than three fonts gets the pair
    // again until it has five: one opening completes it (it gained a pair at each opening).
    QDomElement options = c.first(S("PRINTOptions"));
    for (int pair = 0; pair < 3 && !options.isNull() && !c.present(S("PRINTFont"), 4); ++pair) {
        for (const char *color : {"&H0000C000&", "&H00FF0000&"}) {
            QDomElement font = c.addAttr(options, S("PRINTFont"), S("PRINTFontName"), S("Tahoma"));
            c.add(font, S("PRINTFontSize"), S("14"));
            c.add(font, S("PRINTFontBold"), S("0"));
            c.add(font, S("PRINTFontItalic"), S("0"));
            c.add(font, S("PRINTFontColor"), S(color));
        }
    }

    // 3. Photo-search leaves, empty: the photo-search dialog gives empty values its own defaults.
    for (const char *tag : {"CarSeparation", "Path_PhotoDefaut_Man", "Path_PhotoDefaut_Woman", "Path_PhotoDefaut_Unknown",
                            "PhotoDefaut_Checked_0", "PhotoDefaut_Colonne_0", "PhotoDefaut_Texte_0",
                            "PhotoDefaut_Checked_1", "PhotoDefaut_Colonne_1", "PhotoDefaut_Texte_1",
                            "PhotoDefaut_Checked_2", "PhotoDefaut_Colonne_2", "PhotoDefaut_Texte_2", "Search_DIR",
                            "Files_sorted"}) {
        if (!c.present(S(tag)))
            c.add(c.first(S("SEARCH_PIC")), S(tag));
    }

    // 4. Value orders: one per column, and the PDF sort directions set to ascending. The orders go
    // into the first HIERARCHIE in document order. The group is added to the settings only when
    // they have none: a board without columns keeps an empty one, and each opening added another.
    if (!c.present(S("HIERARCol"))) {
        if (c.first(S("PARAMETRES")).firstChildElement(S("HIERARCHIE")).isNull())
            c.add(c.first(S("PARAMETRES")), S("HIERARCHIE"));
        const int count = c.first(S("COLONNES")).childNodes().count();
        for (int i = 0; i < count; ++i) {
            c.add(c.first(S("HIERARCHIE")), S("HIERARCol"));
            c.setAttr(S("HIERARCol"), i, S("HIERARValue"), QString());
        }
        for (int i = 0; i < 4; ++i)
            c.setText(S("PDFTriOrdre"), i, S("0"));
    }

    // 5. Print comments, with the comment font size.
    if (!c.present(S("PRINTCommentaires"))) {
        QDomElement comm = c.add(c.first(S("PRINT")), S("PRINTCommentaires"));
        c.add(comm, S("PRINTCommentaires_Position"), S("0"));
        c.add(comm, S("PRINTCommentaires_Texte"));
        c.add(comm, S("PRINTCommentaires_Alignment"), S("4"));
        c.add(comm, S("PRINTCommentaires_SizeFont"), S("14"));
    }

    // 6. PDF comments.
    if (!c.present(S("PDFCOMMENTAIRES"))) {
        QDomElement comm = c.add(c.first(S("PDF")), S("PDFCOMMENTAIRES"));
        c.add(comm, S("PDFCOMMENTAIRES_Position"), S("0"));
        c.add(comm, S("PDFCOMMENTAIRES_Texte"));
        c.add(comm, S("PDFCOMMENTAIRES_Alignment"), S("4"));
    }

    // 7 to 9. New-line flags of sort levels 2 to 4, off.
    addLineBreakFlags(c, "PRINT");
    addLineBreakFlags(c, "PDF");
    addLineBreakFlags(c, "HTML");

    // 10. Colours of the PDF sort titles; the second one only when it is missing too, so that a
    // board that lost the first one does not gain a second copy of the other.
    if (!c.present(S("PDFColorTitleTri1"))) {
        QDomElement colors = c.first(S("PDFColors"));
        c.add(colors, S("PDFColorTitleTri1"), S("&HC000&"));
        if (!c.present(S("PDFColorTitleTri2")))
            c.add(colors, S("PDFColorTitleTri2"), S("&HFF0000"));
    }

    // 11 and 12. Header of landscape cells, shown.
    if (!c.present(S("PDFBadgeEntete_AAfficher")))
        c.add(c.first(S("PDFDisposition")), S("PDFBadgeEntete_AAfficher"), S("1"));
    if (!c.present(S("PRINTBadgeEntete_AAfficher")))
        c.add(c.first(S("PRINTDisposition")), S("PRINTBadgeEntete_AAfficher"), S("1"));

    // 13. Mailing settings (date in the title on).
    if (!c.present(S("EMAIL"))) {
        QDomElement email = c.add(c.first(S("PARAMETRES")), S("EMAIL"));
        c.add(email, S("EMAIL_colonne"), S("0"));
        c.add(email, S("EMAIL_send"), S("0"));
        c.add(email, S("EMAIL_exp"));
        c.add(email, S("EMAIL_username"));
        c.add(email, S("EMAIL_smtp"));
        c.add(email, S("EMAIL_password"));
        c.add(email, S("EMAIL_title"), S("Visagerie"));
        c.add(email, S("EMAIL_body"), newboard::defaultEmailBody());
        c.add(email, S("EMAIL_date"), S("1"));
    }

    // 14. The date flag alone.
    if (!c.present(S("EMAIL_date")))
        c.add(c.first(S("EMAIL")), S("EMAIL_date"), S("1"));

    return c.changed();
}

} // namespace ombrix
