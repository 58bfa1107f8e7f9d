#pragma once
// A small board for the layout tests: a person grid, the PDF settings, JPEG photos made on the
// spot in a scratch folder, and the real PDF clients run on the result.
#include "pdflayouts/PdfJob.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "platform/Progress.h"

#include <QRectF>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace pltest {

struct Person {
    QString nom, prenom, service, fonction, photo;
};

// Output of a client: exit code and standard output.
struct Tool {
    int code = -1;
    QString out;
};
Tool run(const QString &program, const QStringList &args);

// A JPEG with some texture, at least a few hundred bytes.
QString writeJpeg(const QString &path, int w, int h, int seed = 0);

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Grid columns: 0 Nom, 1 Prénom, 2 Service, 3 Fonction, 4 Photo, 5 sort key.
    void setPersons(const QList<Person> &persons);
    // The ordered list in grid order (level 1 on the service when `bySevice`).
    QStringList entries(bool byService = false) const;
    ombrix::pdflayouts::PdfJobResult exportBoard(const QStringList &entries);
    QString photo(int seed, int w = 60, int h = 80);

    QString pdfPath() const;
    int pages(const QString &path) const;
    QString text(const QString &path, int page = 0) const; // pdftotext -layout (0: all pages)
    int imageCount(const QString &path) const;             // rows of pdfimages -list
    // Left edge (points) of the first word equal to `word` on a page, -1 when absent.
    double wordX(const QString &path, const QString &word, int page = 1) const;
    // Boxes (points, y down) of every word equal to `word` on a page, in reading order.
    QList<QRectF> wordBoxes(const QString &path, const QString &word, int page = 1) const;
    bool qpdfClean(const QString &path, QString *report = nullptr) const;

    QTemporaryDir dir;
    ombrix::FlexGridModel grid;
    ombrix::pdfdialog::PdfExportSettings settings;
    ombrix::pdflayouts::PdfJobInput input;
    std::unique_ptr<ombrix::MsgBoxResponder> boxes;
    ombrix::SilentProgressWindow wait;
};

} // namespace pltest
