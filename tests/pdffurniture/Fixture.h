#pragma once
// A small board for the furniture tests (the shared PDF board fixture with the board furniture),
// pictures made on the spot in the scratch folder, and the outline entries qpdf reports.
#include "PdfBoardFixture.h"

#include <QList>
#include <QString>

namespace pftest {

using ombrix::testsupport::Person;
using ombrix::testsupport::run;
using ombrix::testsupport::Tool;

// A picture file of the given size (JPEG by the extension of the path unless `format` says).
QString writePicture(const QString &path, int w, int h, const char *format = "JPG");

// An outline entry as qpdf reports it: its title and the page it points at (from 1).
struct Outline {
    QString title;
    int page = 0;
};
QList<Outline> outlines(const QString &pdf); // in document order, nested entries after their parent

class BoardTest : public ombrix::testsupport::PdfBoardTest {
protected:
    BoardTest() : PdfBoardTest(QStringLiteral("board.pdf"), QStringLiteral("q")) {}
    void SetUp() override;
};

} // namespace pftest
