/*
 * Builds the settings, canvas and context that a furniture test passes to the print functions,
 * then reads back what they drew. The context points at the fixture's own settings and canvas, so
 * most edits to `s` are seen at once. Values the context holds as copies change only through
 * refresh(), which a test calls again after editing their sources.
 */
#pragma once
// A print settings snapshot with everything off but what a test turns on, a recording canvas of an
// A4 portrait printable area (200 x 287 mm on 210 x 297 mm paper), and the furniture context over
// them.
#include "outputs/toolkit/RecordingCanvas.h"
#include "outputs/print/dialog/PrintSettings.h"
#include "outputs/print/furniture/PrintFurnitureContext.h"

#include <QImage>
#include <QTemporaryDir>

namespace furniturefixture {

using namespace ombrix;

inline printdialog::PrintSettings quietSettings()
{
    printdialog::PrintSettings s;
    // Tests choose sort columns by position counted from 1: 3 is Classe and 4 is Ville, in both
    // lists, so keep this order.
    s.columnNames = {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Classe"),
                     QStringLiteral("Ville"), QStringLiteral("Photo")};
    s.printColumnNames = {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Classe"),
                          QStringLiteral("Ville")};
    s.paperWidth = 210;
    s.paperHeight = 297;
    s.printableWidth = 200;
    s.printableHeight = 287;
    s.vsbMarge = {10, 10, 10, 10, 5, 5};
    s.chkOption = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    s.chkLogo = {0, 0};
    s.chkTitre = {0, 0};
    s.chkCartouche = {0, 0, 0};
    s.chkIMAGES_View = 0;
    s.chkTri = {0, 0, 0, 0};
    s.optPosTitre = 0;
    s.optColor = 1;
    // At 10 points a band line takes 4 + 0.8 mm, rounded up to 5; another size shifts the heights
    // the band tests expect.
    for (auto &f : s.fonts) {
        f.name = QStringLiteral("Arial");
        f.size = QStringLiteral("10");
    }
    return s;
}

struct Fixture {
    printdialog::PrintSettings s = quietSettings();
    print::RecordingCanvas canvas{200, 287};
    printfurniture::PrintFurnitureContext c;
    QTemporaryDir dir;

    Fixture()
    {
        // These addresses belong to this object, so a copied fixture's context would still point
        // at the original's canvas and settings.
        c.canvas = &canvas;
        c.s = &s;
        refresh();
    }
    // Refreshes what the context derives from the snapshot (fonts, page selection).
    void refresh()
    {
        c.fonts = printfurniture::printerFontSet(s);
        // Any value but 0 turns page selection on; the page list itself is left for the test to
        // fill.
        c.allPages = s.optPages == 0;
        c.parity = s.cboPagesPaires;
        c.paperW = s.paperWidth;
        c.paperH = s.paperHeight;
        c.printableW = s.printableWidth;
    }
    // The file goes when `dir` is destroyed, so the path must not outlive the fixture.
    QString picture(const QString &name, int w, int h)
    {
        const QString path = dir.filePath(name);
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        image.save(path, "PNG");
        return path;
    }
    // Returns copies in recorded order, which stay usable after the canvas is cleared.
    QList<print::CanvasOp> ofKind(print::CanvasOp::Kind kind) const
    {
        QList<print::CanvasOp> out;
        for (const auto &op : canvas.ops())
            if (op.kind == kind)
                out.append(op);
        return out;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto &op : canvas.texts())
            out.append(op.text);
        return out;
    }
};

} // namespace furniturefixture
