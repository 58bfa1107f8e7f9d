#pragma once
// A small board for the furniture tests: a person grid, the PDF settings, pictures made on the spot
// in a scratch folder, and the PDF clients run on the result.
#include "pdflayouts/PdfJob.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "platform/Progress.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace pftest {

struct Person {
    QString nom, prenom, service, fonction, photo;
};

struct Tool {
    int code = -1;
    QString out;
};
Tool run(const QString &program, const QStringList &args);

// A picture file of the given size (JPEG by the extension of the path unless `format` says).
QString writePicture(const QString &path, int w, int h, const char *format = "JPG");

// An outline entry as qpdf reports it: its title and the page it points at (from 1).
struct Outline {
    QString title;
    int page = 0;
};
QList<Outline> outlines(const QString &pdf); // in document order, nested entries after their parent

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Grid columns: 0 Nom, 1 Prénom, 2 Service, 3 Fonction, 4 Photo, 5 sort key.
    void setPersons(const QList<Person> &persons);
    // The ordered list in grid order, level 1 on the service and level 2 on the function when asked.
    QStringList entries(bool byService, bool byFunction = false) const;
    ombrix::pdflayouts::PdfJobResult exportBoard(const QStringList &entries);

    QString pdfPath() const;
    int pages(const QString &path) const;
    QString text(const QString &path, int page = 0) const; // pdftotext -layout (0: all pages)
    bool qpdfClean(const QString &path, QString *report = nullptr) const;

    QTemporaryDir dir;
    ombrix::FlexGridModel grid;
    ombrix::pdfdialog::PdfExportSettings settings;
    ombrix::pdflayouts::PdfJobInput input;
    std::unique_ptr<ombrix::MsgBoxResponder> boxes;
    ombrix::SilentProgressWindow wait;
};

} // namespace pftest
