#pragma once
// A small board for the print job tests: a person grid (Nom, Prénom, Service, Fonction, Photo, the
// sort key), the print settings on A4 with 20 mm margins and 5 mm spacings, no title, sort band or
// frame, and the runs of the job on a recording canvas or a PDF file.
#include "PdfBoardFixture.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "outputs/toolkit/PrintText.h"
#include "outputs/toolkit/RecordingCanvas.h"
#include "outputs/print/layouts/PrintJob.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ombrix::testsupport {

class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        boxes = std::make_unique<MsgBoxResponder>();
        setProgressWindow(&wait);
        s.columnNames = {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Service"),
                         QStringLiteral("Fonction"), QStringLiteral("Photo")};
        s.printColumnNames = s.columnNames;
        s.flgNameCol = {{2, QStringLiteral("Service"), QString(), QStringLiteral("q")},
                        {3, QStringLiteral("Fonction"), QString(), QStringLiteral("q")}};
        s.paperWidth = 210;
        s.paperHeight = 297;
        s.optFormat = 0;
        s.vsbNbrEtq = {3, 5};
        s.vsbMarge = {20, 20, 20, 20, 5, 5};
        s.chkOption = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
        s.chkTitre = {0, 0};
        s.chkTri = {0, 0, 0, 0};
        s.cboTri = {1, 0, 0, 0};
        s.txtTitre.clear();
        s.txtAdresse.clear();
        s.txtCommentaires.clear();
        for (auto &f : s.fonts) {
            f.name = QStringLiteral("Arial");
            f.size = QStringLiteral("10");
        }
        in.settings = &s;
        in.persons = &grid;
        in.names = persons::NameFormatOptions::fromValues(QStringLiteral("1"), QStringLiteral("1"), QString());
    }
    void TearDown() override
    {
        setProgressWindow(nullptr);
        boxes.reset();
    }

    void setPersons(const QList<Person> &persons) { fillPersonGrid(grid, persons); }
    // n persons "Nom01" .. with the service of `services` in turn.
    void setNumbered(int n, const QStringList &services = {QStringLiteral("Accueil")})
    {
        QList<Person> list;
        for (int i = 1; i <= n; ++i)
            list.append({QStringLiteral("Nom%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Jean"),
                         services[(i - 1) % services.size()], QStringLiteral("Agent"), QString()});
        setPersons(list);
    }
    // The ordered list in grid order, level 1 on the service when asked.
    QStringList entries(bool byService = false) const
    {
        QStringList out;
        for (int r = 1; r < grid.Rows(); ++r) {
            const QString level1 = byService ? grid.TextMatrix(r, 2) : grid.TextMatrix(r, 0);
            out << level1 + print::kSepSort + print::kSepSort + print::kSepSort + print::kSepEntry
                       + grid.TextMatrix(r, 0) + print::kSepNameFirst + grid.TextMatrix(r, 1) + print::kSepEntry
                       + QStringLiteral("0") + print::kSepEntry + QString::number(r);
        }
        return out;
    }
    printlayouts::PrintJobResult print(print::PrintCanvas &canvas, const QStringList &list)
    {
        in.canvas = &canvas;
        in.entries = list;
        return printlayouts::runPrintLayout(in);
    }

    QTemporaryDir dir;
    FlexGridModel grid;
    printdialog::PrintSettings s;
    printlayouts::PrintJobInput in;
    std::unique_ptr<MsgBoxResponder> boxes;
    SilentProgressWindow wait;
};

// The rectangles outlined on a recording canvas, page by page.
inline QList<QRectF> outlines(const print::RecordingCanvas &c, int page = 0)
{
    QList<QRectF> out;
    for (const print::CanvasOp &op : c.ops())
        if (op.kind == print::CanvasOp::Rect && op.page == page)
            out.append(op.rect);
    return out;
}

} // namespace ombrix::testsupport
