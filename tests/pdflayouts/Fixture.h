#pragma once
// A small board for the layout tests (the shared PDF board fixture), JPEG photos made on the spot
// in the scratch folder, and where words and images land in the written file.
#include "PdfBoardFixture.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace pltest {

using ombrix::testsupport::Person;
using ombrix::testsupport::run;
using ombrix::testsupport::Tool;

// A JPEG with some texture, at least a few hundred bytes.
QString writeJpeg(const QString &path, int w, int h, int seed = 0);

class LayoutTest : public ombrix::testsupport::PdfBoardTest {
protected:
    LayoutTest() : PdfBoardTest(QStringLiteral("classe.pdf"), QStringLiteral("þ")) {}
    void SetUp() override;

    QString photo(int seed, int w = 60, int h = 80);
    int imageCount(const QString &path) const; // rows of pdfimages -list
    // Left edge (points) of the first word equal to `word` on a page, -1 when absent.
    double wordX(const QString &path, const QString &word, int page = 1) const;
    // Boxes (points, y down) of every word equal to `word` on a page, in reading order.
    QList<QRectF> wordBoxes(const QString &path, const QString &word, int page = 1) const;
};

} // namespace pltest
