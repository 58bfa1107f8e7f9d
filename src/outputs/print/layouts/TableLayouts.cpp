// The table layouts. COLONNES: one line per person ("NOM Prénom", "Photo", then a column per shown
// field), all columns of one width, a shaded header line at the top of each page and again after
// each sort change. RANGEES: one column per person, its rows the name, the photo and the shown
// fields, a 20 mm header column naming the rows at the left of each page.
#include "outputs/print/layouts/PrintDriver.h"

#include "outputs/toolkit/CellGeometry.h"

namespace ombrix::printlayouts {

namespace {
const QColor kHeaderFill(180, 220, 240);

QString noRoomMessage()
{
    return QStringLiteral("Les marges sont trop grandes pour la page : les colonnes du tableau n'ont plus de largeur.");
}

class TableDriver : public PrintDriver {
public:
    using PrintDriver::PrintDriver;

protected:
    QStringList captions() const
    {
        QStringList out{QStringLiteral("NOM Prénom"), QStringLiteral("Photo")};
        for (int k : shownFields())
            out << fieldCaption(k);
        return out;
    }
    // The field texts of a person, as the table prints them (one per shown field).
    const QStringList &fieldTexts(const persons::OutputTexts &t) const { return t.fieldTexts; }
};

class ColonnesDriver : public TableDriver {
public:
    using TableDriver::TableDriver;

protected:
    int planAcross() const override { return 0; }
    int planDown() const override { return down; }

    QString refusal() const override
    {
        const int C = int(shownFields().size()) + 2;
        return (paperWidth() - m[0] - m[1]) / C > 0 ? QString() : noRoomMessage();
    }

    void prepare() override
    {
        C = int(shownFields().size()) + 2;
        W = (paperWidth() - m[0] - m[1]) / C;
    }

    // `PRINT_Entete_Colonnes_Modele2`: the header line at y, y moved below it.
    void PRINT_Entete_Colonnes_Modele2(double x, double &y)
    {
        print::PRINT_Police_Imprimante(canvas, fonts, 1, labels->greyscale);
        const double Hh = 1.25 * canvas.textHeight(QStringLiteral("Text"));
        if (pagePrinted) {
            const QRectF box(x, y, C * W, Hh);
            canvas.fillRect(box, kHeaderFill);
            canvas.drawRect(box, Qt::black);
        }
        double cx = x;
        for (const QString &caption : captions()) {
            canvas.setFontName(QStringLiteral("Arial"));
            canvas.setFontBold(true);
            int size = 10;
            canvas.setFontSize(size);
            // Shrinks a point at a time until the caption and 2 mm fit, never below 1 point.
            while (canvas.textWidth(caption) + 2 >= W && size > 1)
                canvas.setFontSize(--size);
            if (pagePrinted) {
                canvas.setCurrentPosition(cx + (W - canvas.textWidth(caption)) / 2,
                                          y + (Hh - canvas.textHeight(caption)) / 2);
                canvas.printText(caption);
                canvas.drawLine(QPointF(cx, y), QPointF(cx, y + Hh), Qt::black);
            }
            cx += W;
        }
        y += Hh;
    }

    void startPage(int i, const QStringList &cur) override
    {
        pageTop(cur, true);
        indexCategory(cur[0]);
        PRINT_Entete_Colonnes_Modele2(m[0], Y);
        pageGeometry(i);
        section = false;
    }

    void pageGeometry(int i) override
    {
        const double T = furniture->PRINT_HtTotal_Titres_TRI(fc, i, 1, down, m[4], 2);
        double area = paperHeight() - (Y - offV) - (m[3] + offV) - T;
        if (!(area >= 10))
            area = 10;
        R = area / down;
    }

    // A sort change ends a block of lines: a gap, the level-1 band of a new group when titles are shown.
    void beforeNextLine(const QStringList &cur, const QStringList &next) override
    {
        const bool change1 = groups1 && levelsDiffer(next[0], cur[0]);
        const bool change2 = s.chkTri[1] == 1 && groups2 && levelsDiffer(next[1], cur[1]);
        if (!change1 && !change2)
            return;
        section = true;
        Y += m[4];
        if (change1 && s.chkTri[0] != 1 && s.chkTitre[1] == 1)
            furniture->PRINT_Titre_TRI(fc, m[0], m[1], m[4], Y, next[0], 4, pagePrinted);
    }

    void startLine(int, const QStringList &cur, bool) override
    {
        X = m[0];
        if (!section)
            return; // the next line of the same block: Y already stands below the last one
        section = false;
        levelTwoBandAtLineStart(cur);
        indexCategory(cur[0]);
        PRINT_Entete_Colonnes_Modele2(m[0], Y);
    }

    void drawEntry(int gridRow, const OrderedEntry &, const persons::OutputTexts *t) override
    {
        if (t) {
            double y = Y;
            printNames(*t, W, R, m[0], y);
            placePhoto(gridRow, m[0] + W, Y, W, R);
            const QStringList &fields = fieldTexts(*t);
            for (int k = 0; k < fields.size(); ++k) {
                double yf = Y;
                printBlock(2, fields[k], W, R, m[0] + (k + 2) * W, yf);
            }
        }
        if (pagePrinted)
            for (int c = 0; c < C; ++c)
                canvas.drawRect(QRectF(m[0] + c * W, Y, W, R), Qt::black);
    }

    void advance() override { Y += R; }

private:
    int C = 2;
    double W = 0;
    double R = 10;
    bool section = false;
};

class RangeesDriver : public TableDriver {
public:
    using TableDriver::TableDriver;

protected:
    static constexpr double kHeaderWidth = 20;

    int planAcross() const override { return across; }
    int planDown() const override { return 1; }

    QString refusal() const override
    {
        const int A = qBound(1, s.vsbNbrEtq[0], 15);
        return (paperWidth() - m[0] - m[1] - kHeaderWidth) / A > 0 ? QString() : noRoomMessage();
    }

    void prepare() override
    {
        rows = int(shownFields().size()) + 2;
        W = (paperWidth() - m[0] - m[1] - kHeaderWidth) / across;
    }

    // `PRINT_Entete_Lignes_Modele3`: the header column of a page.
    void PRINT_Entete_Lignes_Modele3(double x, double y)
    {
        print::PRINT_Police_Imprimante(canvas, fonts, 1, labels->greyscale);
        if (!pagePrinted || !(R > 0))
            return;
        const QRectF box(x, y, kHeaderWidth, rows * R);
        canvas.fillRect(box, kHeaderFill);
        canvas.drawRect(box, Qt::black);
        const QStringList titles = captions();
        for (int r = 1; r <= titles.size(); ++r) {
            double yt = y + (r - 1) * R;
            printBlock(1, titles[r - 1], kHeaderWidth, R, x, yt);
            canvas.drawLine(QPointF(x, y + r * R), QPointF(x + kHeaderWidth, y + r * R), Qt::black);
        }
    }

    void startPage(int i, const QStringList &cur) override
    {
        indexCategory(cur[0]);
        pageTop(cur, false);
        pageGeometry(i);
        PRINT_Entete_Lignes_Modele3(m[0], Y);
        column = 1;
        X = m[0] + kHeaderWidth;
    }

    void pageGeometry(int) override { R = (paperHeight() - (Y - offV) - (m[3] + offV)) / rows; }

    void drawEntry(int gridRow, const OrderedEntry &e, const persons::OutputTexts *t) override
    {
        level1 = e.levels.value(0);
        if (!(R > 0))
            return; // the page header left no room for the table: nothing is drawn on this page
        if (t) {
            double y = Y;
            printNames(*t, W, R, X, y);
            placePhoto(gridRow, X, Y + R, W, R);
            const QStringList &fields = fieldTexts(*t);
            for (int k = 0; k < fields.size(); ++k) {
                double yf = Y + (k + 2) * R;
                printBlock(2, fields[k], W, R, X, yf);
            }
        }
        if (pagePrinted) {
            canvas.drawRect(QRectF(X, Y, W, rows * R), Qt::black);
            for (int v = 1; v < rows; ++v)
                canvas.drawLine(QPointF(X, Y + v * R), QPointF(X + W, Y + v * R), Qt::black);
        }
    }

    void advance() override
    {
        X += W;
        ++column;
        indexCategory(level1);
    }

private:
    int rows = 2;
    double W = 0;
    double R = 0;
    QString level1;
};

} // namespace

PrintJobResult PRINT_Export_Modele2(const PrintJobInput &in)
{
    ColonnesDriver job(in);
    return job.run();
}

PrintJobResult PRINT_Export_Modele3(const PrintJobInput &in)
{
    RangeesDriver job(in);
    return job.run();
}

} // namespace ombrix::printlayouts
