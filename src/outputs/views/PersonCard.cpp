/*
 * Fills a small field grid from the person grid's selected row, writes edits back into the board
 * document, and moves the selection through the ordered list by person or by group. Each move ends
 * in goTo, which sets the list position, selects the matching grid row and refills the card
 * through Affiche_Fiche, so these three stay in step. A move by person first copies the card's
 * values into the record; a move by group only refreshes the list. Only Enregistre_Donnee_Fiche
 * saves the board file.
 */
#include "outputs/views/PersonCard.h"

#include "core/GridLayout.h"
#include "core/board/BoardDocument.h"
#include "platform/pictures/UprightPhoto.h"
#include "sort/OrderedPersonList.h"
#include "outputs/pdf/furniture/PersonCardPdf.h"
#include "persons/AssistedInput.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "persons/ValueLists.h"
#include "platform/desktop/Units.h"

#include <QDomElement>

namespace ombrix::views {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

QString withoutLineFeeds(QString s)
{
    s.remove(QLatin1Char('\n'));
    return s;
}
} // namespace

QRect photoPlacement(const QSize &imageSize)
{
    const QRect box(kPhotoBoxLeft, kPhotoBoxTop, kPhotoBoxWidth, kPhotoBoxHeight);
    if (imageSize.width() <= 0 || imageSize.height() <= 0)
        return box;
    const double ratio = double(imageSize.width()) / imageSize.height();
    // The box's proportion is 2500 / 3540, about 0.706. A 4000 x 3000 picture has 1.333, so it
    // takes the full width and a height of 2500 / 1.333 = 1875.
    if (ratio > double(kPhotoBoxWidth) / kPhotoBoxHeight)
        return QRect(kPhotoBoxLeft, kPhotoBoxTop, kPhotoBoxWidth, qRound(kPhotoBoxWidth / ratio));
    // A 1000 x 2000 picture has the ratio 0.5: width 1770, left edge 7200 + (2500 - 1770) / 2 =
    // 7565.
    const int w = qRound(ratio * kPhotoBoxHeight);
    return QRect(kPhotoBoxLeft + (kPhotoBoxWidth - w) / 2, kPhotoBoxTop, w, kPhotoBoxHeight);
}

// The whole box is stored in `place` first and replaced only after a successful read, so every
// failing path leaves a usable place.
QImage cardPhoto(const QString &path, QRect *place, QString *tooLarge)
{
    *place = photoPlacement(QSize());
    PhotoReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid())
        return QImage();
    const QRect at = photoPlacement(size);
    // A very long, thin picture can round to a height or width of 0; the floor of 1 keeps the
    // requested size from being empty.
    const QSize shown(qMax(1, Units::twipsToPixels(at.width())), qMax(1, Units::twipsToPixels(at.height())));
    const QImage image = reader.read(shown);
    if (!image.isNull())
        *place = at;
    else if (reader.tooLarge() && tooLarge)
        *tooLarge = reader.errorString();
    return image;
}

QString groupAt(const OrderedPersonList &list, int position)
{
    if (position < 0 || position >= list.count())
        return QString();
    return OrderedEntry::read(list.entries[position]).levels[0];
}

int groupStep(const OrderedPersonList &list, int saved, bool next)
{
    const int first = list.Tri_Pos_Premier, last = list.Tri_Pos_Dernier;
    auto inRange = [&](int p) { return p >= first && p <= last; };
    // Lower case makes neighbouring entries that differ only in letter case one group.
    auto group = [&](int p) { return groupAt(list, p).toLower(); };
    const QString g0 = group(saved);
    const int step = next ? 1 : -1;
    // The upper bound is raised to `first` when the range is empty, because qBound needs its
    // minimum not to exceed its maximum.
    int p = qBound(first, saved + step, qMax(first, last));
    while (inRange(p) && group(p) == g0)
        p += step;
    // Going back, the first loop stops on the last entry of the preceding group, so a second walk
    // finds that group's start. With groups A A B B C at 0 to 4 and `saved` 3, p stops at 1, runs
    // on to -1, and the final increment gives 0.
    if (!next) {
        const QString g1 = p < first ? g0 : group(p);
        p = qBound(first, p - 1, qMax(first, last));
        while (inRange(p) && group(p) == g1)
            --p;
        ++p;
    }
    // From the last group the forward walk ends at last + 1, which is turned back into `saved`.
    if (!inRange(p))
        p = saved;
    return p;
}

PersonCard::PersonCard(persons::PersonGrid &pg, OrderedPersonList &list) : m_pg(pg), m_list(list) {}

// Row 0 holds the headings, so 0 stands for "no person" and record() answers it with a null
// element.
int PersonCard::selectedRow() const { return m_pg.HfgdOmbrix().Rows() > 1 ? m_pg.HfgdOmbrix().Row() : 0; }

QDomElement PersonCard::record() const
{
    const int row = selectedRow();
    return row < 1 ? QDomElement() : m_pg.recordOfRow(row);
}

QString PersonCard::personHeard() const
{
    const FlexGridModel &g = m_pg.HfgdOmbrix();
    const int row = selectedRow();
    return (g.TextMatrix(row, 0) + QLatin1Char(' ') + g.TextMatrix(row, 1)).simplified();
}

void PersonCard::load()
{
    // The grid must have its rows before Affiche_Fiche runs, since lastRow() bounds the filling of
    // the values. The extra row is the heading.
    const int fields = m_pg.Nbr_Colonnes_Libres() + 1;
    m_grid.setRows(fields + 1);
    m_grid.setCols(3);
    m_grid.setFixedRows(1);
    m_grid.setFixedCols(1);
    const QVector<QDomElement> cols = persons::colElements(m_pg.board().DocXML());
    const QStringList titles{u("Champ"), u("Valeur"), u("A publier")};
    for (int c = 0; c < 3; ++c) {
        m_grid.setTextMatrix(0, c, titles[c]);
        m_grid.setCellFontBold(0, c, true);
        m_grid.setCellAlignment(0, c, FlexGridModel::AlignCenter);
    }
    for (int r = 1; r <= fields; ++r) {
        m_grid.setTextMatrix(r, 0, r + 1 < cols.size() ? cols[r + 1].attribute(QStringLiteral("NameCOL")) : QString());
        m_grid.setCellAlignment(r, 0, FlexGridModel::AlignCenter);
        m_grid.setTextMatrix(r, 2, kMarkTicked);
        m_grid.setCellAlignment(r, 2, FlexGridModel::AlignCenter);
    }
    Affiche_Fiche();
    m_grid.setRow(1);
    m_grid.setCol(1);
}

void PersonCard::Affiche_Fiche()
{
    FlexGridModel &g = m_pg.HfgdOmbrix();
    // The selection is moved off the heading row before anything is read from it.
    if (g.Rows() > 1 && g.Row() == 0)
        g.setRow(1);
    const int row = selectedRow();
    if (m_hooks.setPersonNumber)
        m_hooks.setPersonNumber(row);

    m_name = withoutLineFeeds(g.TextMatrix(row, 0)).toUpper();
    const QString first = withoutLineFeeds(g.TextMatrix(row, 1));
    m_firstName = first.left(1).toUpper() + first.mid(1).toLower();

    // Strict comparisons disable a button when the current position is at that end of the browsing
    // range.
    m_prevEnabled = m_list.Tri_Pos_Premier < m_list.Tri_Pos_Courant;
    m_nextEnabled = m_list.Tri_Pos_Courant < m_list.Tri_Pos_Dernier;

    const QDomElement person = record();
    if (!person.isNull())
        for (int r = 1; r <= lastRow(); ++r)
            m_grid.setTextMatrix(r, 1, persons::personCell(person, cardCell(r)));

    QString group = groupAt(m_list, m_list.Tri_Pos_Courant).trimmed();
    if (group.isEmpty())
        group = u("<vide>");
    const int col = qMax(0, m_list.Fiche_Colonne_Tri);
    // Grid column 5 has no COL element, so later columns sit one place lower among the elements:
    // column 6 is element 5.
    const int k = col > 5 ? col - 1 : col;
    const QVector<QDomElement> cols = persons::colElements(m_pg.board().DocXML());
    const QString title = k < cols.size() ? cols[k].attribute(QStringLiteral("NameCOL")) : QString();
    m_sort = u("Classement par ") + title + u(" : ") + group;

    m_photoPath = g.TextMatrix(row, GridLayout::kColPhoto);
}

bool PersonCard::Enregistre_Donnee_Fiche(int r, const QString &newText)
{
    // A row outside the fields has nothing to save, which counts as success.
    if (r < 1 || r > lastRow())
        return true;
    const int row = selectedRow();
    const int n = cardCell(r);
    QDomDocument &doc = m_pg.board().DocXML();
    QDomElement person = record();
    QString old;
    if (!person.isNull()) {
        old = persons::personCell(person, n);
        // The record takes the new text before the old value is considered for withdrawal; that
        // check leaves this person out.
        persons::setElementText(persons::personChild(person, n), newText);
        // The old value leaves the column's list once nobody else holds it; an unchanged value
        // (letter case aside) is no withdrawal.
        if (QString::compare(old, newText, Qt::CaseInsensitive) != 0
            && !persons::cellTextHeldByOtherThan(doc, n, old, person))
            persons::Ecrit_Colonne_BDD(doc, n, old, nullptr, person);
    }
    // Each value is added once whatever its case; an empty value is listed once at most.
    persons::Ajout_SaisieAssistee(doc, n, newText);
    persons::Tri_SaisieAssistee(doc);
    const bool saved = m_pg.board().saveFile(&m_saveError);
    // The grid cell follows the record even when the save failed, so both hold the same text in
    // memory.
    if (row > 0)
        m_pg.HfgdOmbrix().setTextMatrix(row, n, newText);
    return saved;
}

void PersonCard::Reporte_Fiche()
{
    QDomElement person = record();
    if (person.isNull())
        return;
    for (int r = 1; r <= lastRow(); ++r) {
        const QString tag = persons::colTag(cardCell(r));
        // A field without an element in the record is skipped; none is created here.
        QDomElement child = person.firstChildElement(tag);
        if (!child.isNull())
            persons::setElementText(child, m_grid.TextMatrix(r, 1));
    }
}

bool PersonCard::walk(int step)
{
    const FlexGridModel &g = m_pg.HfgdOmbrix();
    const int row = selectedRow();
    // The joined text is a lone star only when both names are blank.
    if ((g.TextMatrix(row, 0) + QLatin1Char('*') + g.TextMatrix(row, 1)).trimmed() == QStringLiteral("*"))
        return false;
    Reporte_Fiche();
    // The refresh comes before Tri_Pos_Courant is read, so the step starts from the position it
    // leaves.
    m_list.refresh(g, row);
    int p = m_list.Tri_Pos_Courant + step;
    if (step > 0)
        p = qMin(p, m_list.Tri_Pos_Dernier);
    else
        p = qMax(p, m_list.Tri_Pos_Premier);
    // At either end the position is held at the limit and the card is simply refilled; an empty
    // range still gives 0.
    goTo(qMax(0, p));
    return true;
}

void PersonCard::nextGroup()
{
    m_list.refresh(m_pg.HfgdOmbrix(), selectedRow());
    goTo(groupStep(m_list, m_list.Tri_Pos_Courant, true));
}
void PersonCard::previousGroup()
{
    m_list.refresh(m_pg.HfgdOmbrix(), selectedRow());
    goTo(groupStep(m_list, m_list.Tri_Pos_Courant, false));
}

void PersonCard::goTo(int position)
{
    m_list.Tri_Pos_Courant = position;
    FlexGridModel &g = m_pg.HfgdOmbrix();
    const int row = m_list.Index_Tri_vers_Ligne(g, position);
    // A position without a matching row leaves the grid's selection where it was, and the heading
    // row is never selected.
    if (row >= 1 && row < g.Rows())
        g.setRow(row);
    Affiche_Fiche();
    if (m_hooks.shown)
        m_hooks.shown();
    if (m_hooks.Affiche_Personne_Sel)
        m_hooks.Affiche_Personne_Sel();
}

void PersonCard::Cocher_Champ_Publie(int row, int col)
{
    if (row < 1 || row > lastRow() || col != 2)
        return;
    m_grid.setTextMatrix(row, col, m_grid.TextMatrix(row, col) == kMarkEmpty ? kMarkTicked : kMarkEmpty);
}

QList<pdffurniture::PersonCardField> PersonCard::pdfFields() const
{
    QList<pdffurniture::PersonCardField> out;
    for (int r = 1; r <= lastRow(); ++r)
        out.append({m_grid.TextMatrix(r, 0), m_grid.TextMatrix(r, 1), m_grid.TextMatrix(r, 2)});
    return out;
}

} // namespace ombrix::views
