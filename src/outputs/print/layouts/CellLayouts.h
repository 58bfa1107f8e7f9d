#pragma once
// The printed layouts made of equal cells, PORTRAIT (photo band above or below the labels) and
// PAYSAGE (photo column beside the labels, under an optional header band): the cell width fixed at
// job start from the settings and the paper (the preview's computation), the cell height of each
// page, the advance across then down.
#include "outputs/print/layouts/PrintDriver.h"

namespace ombrix::printlayouts {

class CellDriver : public PrintDriver {
public:
    using PrintDriver::PrintDriver;

protected:
    bool clearsLongWordAlert() const override { return true; }
    int planAcross() const override { return across; }
    int planDown() const override { return down; }
    QString refusal() const override;
    void prepare() override;
    void pageGeometry(int i) override;
    void advance() override;
    // Splits the page's cell into its parts.
    virtual void divideCell() = 0;
    // A person's names, then the field lines when shown, from (x, top) in a label box of the given
    // width and height.
    void printNamesAndFields(const persons::OutputTexts &t, double width, double height, double x, double top);

    double cellW = 0; // `Largeur_Case`
    double cellH = 0; // `Hauteur_Case` of the page
};

// The cell width of the settings on their paper, as the preview computes it.
double printCellWidth(const printdialog::PrintSettings &s);

} // namespace ombrix::printlayouts
