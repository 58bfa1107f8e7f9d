#pragma once
// A small board for the PDF export tests: a person grid, the PDF settings, the program's page
// furniture, a scratch folder for the pictures and the file, and the real PDF clients run on the
// result.
#include "outputs/pdf/furniture/BoardFurniture.h"
#include "outputs/pdf/layouts/PdfJob.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace ombrix::testsupport {

struct Person {
    QString nom, prenom, service, fonction, photo;
};

// Fills a person grid: row 0 the titles Nom, Prénom, Service, Fonction, Photo and the sort key, then
// one row per person.
void fillPersonGrid(ombrix::FlexGridModel &grid, const QList<Person> &persons);

// Output of a client: exit code and standard output.
struct Tool {
    int code = -1;
    QString out;
};
Tool run(const QString &program, const QStringList &args);

class PdfBoardTest : public ::testing::Test {
protected:
    // `pdfName`: the file the export writes in the scratch folder; `intro`: the text before the
    // service and function name columns.
    PdfBoardTest(QString pdfName, QString intro) : m_pdfName(std::move(pdfName)), m_intro(std::move(intro)) {}

    // Settings shared by every board: five named columns, service and function as the name
    // columns, the file in the scratch folder, names shown, no title, sort, frame or header.
    void SetUp() override;
    void TearDown() override;

    // Grid columns: 0 Nom, 1 Prénom, 2 Service, 3 Fonction, 4 Photo, 5 sort key.
    void setPersons(const QList<Person> &persons);
    // The ordered list in grid order, level 1 on the service and level 2 on the function when asked.
    QStringList entries(bool byService = false, bool byFunction = false) const;
    ombrix::pdflayouts::PdfJobResult exportBoard(const QStringList &entries);

    QString pdfPath() const;
    int pages(const QString &path) const;
    QString text(const QString &path, int page = 0) const; // pdftotext -layout (0: all pages)
    bool qpdfClean(const QString &path, QString *report = nullptr) const;

    QTemporaryDir dir;
    ombrix::FlexGridModel grid;
    ombrix::pdfdialog::PdfExportSettings settings;
    ombrix::pdflayouts::PdfJobInput input;
    ombrix::pdffurniture::BoardFurniture furniture; // the one the program installs
    std::unique_ptr<ombrix::MsgBoxResponder> boxes;
    ombrix::SilentProgressWindow wait;

private:
    QString m_pdfName;
    QString m_intro;
};

} // namespace ombrix::testsupport
