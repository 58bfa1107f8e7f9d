// The printed layouts on a recording canvas: exact cell geometry, page choice, cancel, refusals.
#include "PrintJobFixture.h"
#include "platform/files/IniFile.h"

using namespace ombrix;
using namespace ombrix::testsupport;
using printdialog::PrintJobOutcome;

namespace {
// Sorts a copy and keeps a value only when it lies more than 0.005 from the last one kept. Cells
// that share an edge but differ by rounding thus count once: 20, 20.001 and 78.333 give two
// values. An empty list gives an empty list.
QList<double> distinct(QList<double> v)
{
    std::sort(v.begin(), v.end());
    QList<double> out;
    for (double x : v)
        if (out.isEmpty() || std::abs(out.last() - x) > 0.005)
            out.append(x);
    return out;
}
// The tests put this in the last member of a flgNameCol entry for the fields they expect in the
// layout.
const QString kMark = QStringLiteral("þ");
} // namespace

// Adds nothing to the shared fixture but a suite name of its own. GoogleTest builds a fresh object
// for each test, so a change to s, in or wait in one test does not reach the next. Lengths are in
// millimetres, compared within 0.005.
class JobGeometry : public PrintJobTest {};

TEST_F(JobGeometry, PortraitCellsOfAnA4PageWithFiveRows)
{
    setNumbered(15);
    s.chkOption[4] = 1; // frames: photo band and label band of each cell
    print::RecordingCanvas canvas(210, 297);
    const auto r = print(canvas, entries());
    ASSERT_EQ(r.outcome, PrintJobOutcome::Printed);
    EXPECT_EQ(r.totalPages, 1);
    const QList<QRectF> rects = outlines(canvas);
    // 15 persons with two frames each. An ASSERT, because the loops below index the list up to 29.
    ASSERT_EQ(rects.size(), 30);
    QList<double> xs, tops;
    for (const QRectF &q : rects) {
        EXPECT_NEAR(q.width(), 160.0 / 3, 0.005);
        xs << q.x();
    }
    const QList<double> columns = distinct(xs);
    // The width left by two margins of 20 and two gaps of 5 is 160, so a cell is 53.333 wide and
    // the columns step by 58.333 from 20.
    ASSERT_EQ(columns.size(), 3);
    EXPECT_NEAR(columns[0], 20, 0.005);
    EXPECT_NEAR(columns[1], 78.333, 0.005);
    EXPECT_NEAR(columns[2], 136.667, 0.005);
    // Photo band on top (60 % of 47.4 mm), label band under it; rows 5 mm apart.
    for (int k = 0; k < 30; k += 2) {
        EXPECT_NEAR(rects[k].height() + rects[k + 1].height(), 47.4, 0.005);
        EXPECT_NEAR(rects[k + 1].y(), rects[k].bottom(), 0.005);
        // Each even index is a photo band, so its top is the top of the cell; the label bands
        // would add five more values.
        tops << rects[k].y();
    }
    const QList<double> rows = distinct(tops);
    // Five rows share 297 - 40 - 4 * 5 = 237, which is 47.4 each, and with the gap a row starts
    // every 52.4.
    ASSERT_EQ(rows.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(rows[i], 20 + i * 52.4, 0.005);
    // Each name printed once, in its cell.
    EXPECT_EQ(canvas.texts().size(), 15);
}

TEST_F(JobGeometry, CellWidthComesFromTheSettingsNotAStalePreview)
{
    setNumbered(2);
    s.chkOption[4] = 1;
    print::PrintState stale;
    stale.Largeur_Case = 90; // the last preview was made on another paper
    in.state = &stale;
    s.paperWidth = 148; // A5
    s.paperHeight = 210;
    print::RecordingCanvas canvas(148, 210);
    ASSERT_EQ(print(canvas, entries()).outcome, PrintJobOutcome::Printed);
    EXPECT_NEAR(outlines(canvas).first().width(), (148 - 40 - 10) / 3.0, 0.005);
    // The job writes the width it computed back into the caller's state: 90 becomes 32.667.
    EXPECT_NEAR(stale.Largeur_Case, (148 - 40 - 10) / 3.0, 0.005);
}

TEST_F(JobGeometry, PaysageColumnsAndHeaderBand)
{
    setNumbered(4);
    s.optFormat = 2;
    s.cboLargPic = 12; // 70 % photo
    // One cell across and two down, so the four persons take two pages. The six outlines checked
    // below are those of two cells, three each.
    s.vsbNbrEtq = {1, 2};
    s.vsbMarge = {20, 20, 20, 20, 0, 0};
    s.chkOption[4] = 1;
    s.chkOption[8] = 1; // the header band
    print::RecordingCanvas canvas(210, 297);
    ASSERT_EQ(print(canvas, entries()).outcome, PrintJobOutcome::Printed);
    const QList<QRectF> rects = outlines(canvas);
    ASSERT_EQ(rects.size(), 6); // header, cell, label column, per cell
    // With both gaps at 0 the two rows share the whole 257, so H is 128.5. The header band takes
    // 25.7 of it and the label column the other 102.8, starting at 45.7.
    const double H = (297 - 40) / 2.0;
    EXPECT_NEAR(rects[0].height(), 0.2 * H, 0.005);
    EXPECT_NEAR(rects[1].height(), H, 0.005);
    EXPECT_NEAR(rects[1].width(), 170, 0.005);
    // Format 2: labels on the left, 30 % of the width, under the band.
    EXPECT_NEAR(rects[2].x(), 20, 0.005);
    EXPECT_NEAR(rects[2].width(), 51, 0.005);
    EXPECT_NEAR(rects[2].y(), 20 + 0.2 * H, 0.005);
    EXPECT_NEAR(rects[2].height(), 0.8 * H, 0.005);
    // Format 3: the photo on the left, the labels after it.
    s.optFormat = 3;
    // A new canvas, so that index 2 is the label column of this job and not of the format 2 job.
    // The photo takes 70 % of 170, which is 119, and the labels start at 139.
    print::RecordingCanvas left(210, 297);
    ASSERT_EQ(print(left, entries()).outcome, PrintJobOutcome::Printed);
    EXPECT_NEAR(outlines(left)[2].x(), 20 + 119, 0.005);
}

TEST_F(JobGeometry, ColonnesColumnsOfTenFields)
{
    QStringList cols = s.columnNames;
    // The fixture's own fields must go first, or the line would hold more than the ten fields
    // added here.
    s.flgNameCol.clear();
    for (int k = 1; k <= 10; ++k) {
        if (k >= 3)
            cols << QStringLiteral("Champ%1").arg(k);
        // Column numbers run 2, 3, then 5 to 12: number 4 is skipped, and the first appended name,
        // Champ3, gets 5.
        s.flgNameCol.append({k <= 2 ? k + 1 : k + 2, QString(), QString(), kMark});
    }
    s.columnNames = cols;
    s.chkSousLabel = 1;
    s.optFormat = 4;
    s.vsbNbrEtq = {1, 8};
    setNumbered(3);
    print::RecordingCanvas canvas(210, 297);
    ASSERT_EQ(print(canvas, entries()).outcome, PrintJobOutcome::Printed);
    const QList<QRectF> rects = outlines(canvas);
    // The header box, then 12 boxes per line.
    ASSERT_EQ(rects.size(), 1 + 3 * 12);
    EXPECT_NEAR(rects[0].width(), 170, 0.005);
    for (int k = 1; k < rects.size(); ++k)
        EXPECT_NEAR(rects[k].width(), 170.0 / 12, 0.005); // 14.17 mm
    EXPECT_NEAR(rects[1].x(), 20, 0.005);
    // Index 0 is the header, so the boxes of the first line are 1 to 12 and the second line starts
    // at 13. The twelfth box starts at 175.833 and ends on the right margin, at 190.
    EXPECT_NEAR(rects[12].x(), 20 + 11 * 170.0 / 12, 0.005);
    // Lines one under the other, starting under the header line.
    EXPECT_NEAR(rects[1].y(), rects[0].bottom(), 0.005);
    EXPECT_NEAR(rects[13].y(), rects[1].bottom(), 0.005);
    EXPECT_TRUE(canvas.texts().size() > 3);
    EXPECT_EQ(canvas.texts().first().text, QStringLiteral("NOM Prénom"));
}

TEST_F(JobGeometry, RangeesColumnsAndRows)
{
    s.flgNameCol = {{2, QStringLiteral("Service"), QString(), kMark}, {3, QStringLiteral("Fonction"), QString(), kMark}};
    s.columnNames << QStringLiteral("Ville");
    s.flgNameCol.append({5, QStringLiteral("Ville"), QString(), kMark});
    s.chkSousLabel = 1;
    s.optFormat = 5;
    s.vsbNbrEtq = {5, 1};
    // The higher top margin leaves 297 - 40 - 20 = 237 for the table, the height of the header
    // column and of each person column.
    s.vsbMarge = {20, 20, 40, 20, 5, 5}; // table top at 40 mm
    setNumbered(7);
    print::RecordingCanvas canvas(210, 297);
    const auto r = print(canvas, entries());
    ASSERT_EQ(r.outcome, PrintJobOutcome::Printed);
    EXPECT_EQ(r.totalPages, 2);
    const QList<QRectF> rects = outlines(canvas, 0);
    ASSERT_EQ(rects.size(), 6); // the header column, then one box per person column
    EXPECT_EQ(rects[0], QRectF(20, 40, 20, 237));
    for (int k = 1; k <= 5; ++k) {
        // The header column takes 20 of the 170, and five person columns share the other 150.
        EXPECT_NEAR(rects[k].x(), 40 + (k - 1) * 30.0, 0.005);
        EXPECT_NEAR(rects[k].width(), 30, 0.005);
        EXPECT_NEAR(rects[k].height(), 5 * 47.4, 0.005);
    }
    // Seven persons at five a page leave two for the second page, which repeats the header column.
    EXPECT_EQ(outlines(canvas, 1).size(), 3); // the header column and two persons
}

TEST_F(JobGeometry, OddPagesOfAPageListGiveSixSheets)
{
    setNumbered(25);
    // One cell a page, so person N stands on page N and the printed names tell which pages came
    // out.
    s.vsbNbrEtq = {1, 1};
    s.optPages = 1;
    s.txtPages = QStringLiteral("5; 8; 13-19; 21");
    // Applied on top of the page list: 5, 8, 13 to 19 and 21 lose 8, 14, 16 and 18, which leaves
    // six. totalPages still counts the whole document, while sheets counts what was printed.
    s.cboPagesPaires = 1; // "Pages impaires"
    print::RecordingCanvas canvas(210, 297);
    const auto r = print(canvas, entries());
    ASSERT_EQ(r.outcome, PrintJobOutcome::Printed);
    EXPECT_EQ(r.totalPages, 25);
    EXPECT_EQ(r.sheets, 6);
    EXPECT_EQ(canvas.pageCount(), 6); // no blank sheet before page 5
    QStringList printed;
    for (const print::CanvasOp &op : canvas.texts())
        printed << op.text;
    EXPECT_EQ(printed, QStringList({QStringLiteral("Nom05 Jean"), QStringLiteral("Nom13 Jean"), QStringLiteral("Nom15 Jean"),
                                    QStringLiteral("Nom17 Jean"), QStringLiteral("Nom19 Jean"), QStringLiteral("Nom21 Jean")}));
    // The names index keeps the document's page numbers, printed or not.
    ASSERT_EQ(r.nameIndex.size(), 25);
    // Index 7 is the eighth person, whose page 8 is in the list but even, so it is indexed without
    // being printed.
    EXPECT_TRUE(r.nameIndex[7].endsWith(print::kSepList + QStringLiteral("8")));
}

TEST_F(JobGeometry, CancelStopsAfterTheCurrentCell)
{
    setNumbered(10);
    s.chkOption[6] = 1;
    wait.cancelAtValue = 3; // "Annuler" while the third person is under way
    print::RecordingCanvas canvas(210, 297);
    const auto r = print(canvas, entries());
    EXPECT_EQ(r.outcome, PrintJobOutcome::Cancelled);
    // The cell under way is finished before the job stops, so the third person is both printed and
    // indexed, and the fourth is neither.
    EXPECT_EQ(canvas.texts().size(), 3);
    EXPECT_EQ(r.nameIndex.size(), 3);
    EXPECT_EQ(canvas.ops().last().kind, print::CanvasOp::EndDoc); // the sheets drawn so far are sent
}

TEST_F(JobGeometry, NothingToPrintSaysSoAndPrintsNoDocument)
{
    setNumbered(3);
    print::RecordingCanvas canvas(210, 297);
    // The grid holds three persons, but the list passed in decides what is printed.
    const auto r = print(canvas, {});
    EXPECT_EQ(r.outcome, PrintJobOutcome::NothingToPrint);
    ASSERT_EQ(boxes->boxes().size(), 1);
    EXPECT_EQ(boxes->boxes()[0].text,
              QStringLiteral("Aucune donnée n'est imprimable en fonction\r\nde vos filtres et conditions."));
    EXPECT_EQ(boxes->boxes()[0].title, QStringLiteral("OMBRIX - impression"));
    // No operation at all, so the check for an empty list comes before the document is started.
    EXPECT_TRUE(canvas.ops().isEmpty());
}

TEST_F(JobGeometry, CellsWithoutRoomAreRefusedBeforeAnySheet)
{
    setNumbered(3);
    // Left and right margins add up to 220 on a sheet 210 wide, so no width is left for a cell.
    s.vsbMarge = {110, 110, 20, 20, 5, 5};
    print::RecordingCanvas canvas(210, 297);
    const auto r = print(canvas, entries());
    EXPECT_EQ(r.outcome, PrintJobOutcome::Refused);
    ASSERT_EQ(boxes->boxes().size(), 1);
    EXPECT_TRUE(canvas.ops().isEmpty());
}

TEST_F(JobGeometry, PersonMissingFromTheGridKeepsItsCellEmpty)
{
    setNumbered(3);
    s.chkOption[4] = 1;
    QStringList list = entries();
    // Goes in second place, under a name the grid does not hold, so the real second person becomes
    // the third entry.
    list.insert(1, QStringLiteral("x") + print::kSepSort + print::kSepSort + print::kSepSort + print::kSepEntry
                       + QStringLiteral("Absent") + print::kSepNameFirst + QStringLiteral("Personne") + print::kSepEntry
                       + QStringLiteral("0"));
    print::RecordingCanvas canvas(210, 297);
    ASSERT_EQ(print(canvas, list).outcome, PrintJobOutcome::Printed);
    ASSERT_EQ(boxes->boxes().size(), 1);
    EXPECT_TRUE(boxes->boxes()[0].text.startsWith(QStringLiteral("La personne dénommée Absent")));
    const QList<QRectF> rects = outlines(canvas);
    ASSERT_EQ(rects.size(), 6);
    // The missing person draws no frame, so index 2 is the next person's first frame. It must be
    // at 136.667; at 78.333 the empty cell would have been closed up.
    EXPECT_NEAR(rects[2].x(), 20 + 2 * (160.0 / 3 + 5), 0.005); // the third person in the third cell
}

TEST_F(JobGeometry, TheAlignmentOffsetsOfThePrinterMoveEveryCell)
{
    setNumbered(3);
    s.chkOption[4] = 1;
    in.iniPath = dir.filePath(QStringLiteral("Config_Ombrix.ini"));
    // Runs a whole job and returns its first outline. The settings file is changed between calls,
    // so each result shows the offsets in force at that moment. With no outline it returns an
    // empty rectangle, as first() must not be called on an empty list.
    auto firstCell = [&](bool portrait) {
        s.optOrientation = portrait ? 0 : 1;
        print::RecordingCanvas canvas(1000, 1000); // a large sheet, so that every offset leaves room
        s.paperWidth = s.paperHeight = 1000;
        EXPECT_EQ(print(canvas, entries()).outcome, PrintJobOutcome::Printed);
        const QList<QRectF> rects = outlines(canvas);
        return rects.isEmpty() ? QRectF() : rects.first();
    };
    // Must be taken before the first key is written, as it is the position the landscape offsets
    // are measured from.
    const QRectF plain = firstCell(false);
    // 4 mm right and 3 mm up in landscape; the portrait keys do not count then.
    EcrireINI(in.iniPath, QStringLiteral("Recording"), QStringLiteral("Horizontal Paysage"), QStringLiteral("4"));
    EcrireINI(in.iniPath, QStringLiteral("Recording"), QStringLiteral("Vertical Paysage"), QStringLiteral("-3"));
    EcrireINI(in.iniPath, QStringLiteral("Recording"), QStringLiteral("Horizontal Portrait"), QStringLiteral("50"));
    const QRectF moved = firstCell(false);
    EXPECT_NEAR(moved.x() - plain.x(), 4, 0.005);
    EXPECT_NEAR(moved.y() - plain.y(), -3, 0.005);
    // An offset shifts the cells without taking anything from their width.
    EXPECT_NEAR(moved.width(), plain.width(), 0.005);
    // A value edited by hand beyond 254 mm counts as 254.
    const QRectF upright = firstCell(true);
    // Writes 0 over the 50 to get the portrait position without offset, the base for both
    // differences below.
    EcrireINI(in.iniPath, QStringLiteral("Recording"), QStringLiteral("Horizontal Portrait"), QStringLiteral("0"));
    const QRectF none = firstCell(true);
    EXPECT_NEAR(upright.x() - none.x(), 50, 0.005);
    EcrireINI(in.iniPath, QStringLiteral("Recording"), QStringLiteral("Horizontal Portrait"), QStringLiteral("900"));
    EXPECT_NEAR(firstCell(true).x() - none.x(), 254, 0.005);
}
