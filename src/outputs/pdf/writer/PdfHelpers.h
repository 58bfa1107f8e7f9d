#pragma once
// The PDF layout helpers and the label fitting for PDF cells.
// The dialog's choices come in as plain values, never read from its controls: the position of the
// font list `cboFontSel`, of the text alignment list `cboAlign(1)`, the job flags
// and the progress window's hide and show. Nothing here shows a box: the questions and warnings go
// back to the caller (`PdfLabelJob::tell`), which shows them.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace ombrix {

class ZeltPDF;

// What one PDF export job shares with the label writer.
struct PdfLabelJob {
    int fontPosition = 0;  // `cboFontSel`: 0 Arial, 1 Courier, 2 Helvetica, 3 Times New Roman
    int alignPosition = 0; // `cboAlign(1)`: 0 "Centré", 1 "Aligné à gauche"
    int orderedPersonCount = 0; // entries of `lstTriBeforeCreate`
    bool Alerte_Hauteur_Libelles = false;
    bool Alerte_Mots_Longs = false;
    bool Annulation_Demandee = false;
    // The blocks PDF_Verif_Libelles had to cut, or leave out, since the job began: a layout reads
    // it around a person's cell to name her at the end of the job.
    int blocksCut = 0;
    std::function<void()> hideProgress; // `frmWait.Hide`
    std::function<void()> showProgress; // `frmWait.Show`
    // What the label fitting tells the user (a height too small, a word too long), which the caller
    // shows: a question "Oui"/"Non" when `question`, answered false for "Non". The progress window is
    // out of the way meanwhile when more than two persons are ordered. Unset: nothing is shown and a
    // question counts as "Oui".
    std::function<bool(const QString &text, bool question)> tell;
};

// // Selects the dialog's font in the writer (list position to writer font number 0, 1, 3, 2); any
// other position leaves the writer's font unchanged.
void PDF_Police_Choisie(ZeltPDF &pdf, int fontPosition, int size, int style);

// The photo paths of the persons (column 4 of the person grid): asks `ask` (which shows the
// question and returns false for "Non") once per photo whose extension is neither jpg, jpeg nor
// empty; returns false as soon as the answer is "Non".
bool PDF_Verif_Photos_JPEG(const QStringList &photoPaths, const std::function<bool(const QString &question)> &ask);

// Ends a page of photo cells with its bookmarks and `PDFEndPage`. level1Column: 0 name, 1 first
// name, 2 and more a free column, -1 none. The three lists run in cell order.
void PDF_FinPage_Signets(ZeltPDF &pdf, int level1Column, const QStringList &values, const QStringList &labels,
                         const QList<double> &positions);

// // Where the text may be broken at or after `start` (1-based), 0 when it may not; a break
// character at `start` itself advances `start`.
int Position_Coupure(const QString &text, int &start);

// Position_Coupure over the parts [from, to) of one line, in time proportional to the distance to
// the break it finds: the line is read once from its end for its last "@", "http" and "www" (no
// break is made in the rest of a text that holds an address), then each break is searched from
// where the search stands. A line of megabytes is wrapped without being read again for each word.
class LineBreakSearch {
public:
    explicit LineBreakSearch(QStringView line) : m_line(line) {}
    int next(qsizetype from, qsizetype to, int &start);

private:
    void lastAddressMarks(qsizetype to);

    QStringView m_line;
    qsizetype m_to = -1;
    qsizetype m_lastAt = -1, m_lastHttp = -1, m_lastWww = -1;
};

// The width of a line's head as it grows a word at a time (the label fitting's search for what fits),
// each time measuring only what the head gained since the last: the same figure as measuring the
// head whole (PDFGetStringWidth, in the current font at `size`), as long as each head ends before
// a break character (a space, "-", "/", ".", the list separator) or a blank, where nothing composes
// across the cut. A head that does not start where the last one did, or is shorter, is measured anew.
class GrowingWidth {
public:
    GrowingWidth(ZeltPDF &pdf, int size) : m_pdf(pdf), m_size(size) {}
    double of(QStringView head);

private:
    ZeltPDF &m_pdf;
    int m_size;
    const QChar *m_start = nullptr;
    qsizetype m_measured = 0;
    qint64 m_units = 0;
};

// Breaks the label text into lines (joined with chr(160)) that fit right - left, measured in the
// font in use; returns the text exactly as passed when it fits already. With `enoughLines`, the
// wrapping stops once that many lines are made: the start of the whole result, holding that many.
QString PDF_Ajuste_Texte(ZeltPDF &pdf, const PdfLabelJob &job, int size, int style, double left, double right,
                         const QString &text, int enoughLines = 0);

// PDF_Ajuste_Texte for a block that PDF_Verif_Libelles writes in `height`: the wrapping stops at the
// first line too many for that height at `size`, since a block longer cannot fit at that size and is
// wrapped again as its size shrinks (a value of thousands of words is not wrapped whole).
QString fitPdfLabelBlock(ZeltPDF &pdf, const PdfLabelJob &job, int size, int style, double left, double right,
                         const QString &text, double height);

// The height that holds a line of each of the text's values (its lines) at size 1 in `style`: what
// the values written after a name keep of the cell (roomBefore).
double pdfValuesFloor(ZeltPDF &pdf, const PdfLabelJob &job, int style, const QString &text);

// The question asked, once a job, when a block of labels cannot fit its cell even at size 1.
QString pdfLabelHeightQuestion();

// Writes the label block into the cell, shrinking the font until it fits the height; advances y.
// A block too tall even at size 1 is written at size 1 cut to the lines the cell holds, its values
// (the lines of `sourceText`) sharing them (cutBlock): a long value is cut, the values after it keep
// their place; `job.blocksCut` counts it.
void PDF_Verif_Libelles(ZeltPDF &pdf, PdfLabelJob &job, int size, int style, const QString &sourceText,
                        QString &labelText, double left, double right, double height, double x, double &y);

} // namespace ombrix
