#pragma once
// A small board for the web export tests: a person grid (Nom, Prénom, Service, Fonction, Photo,
// Courriel), the web settings, a scratch folder holding the output folder and the photos, and the
// real clients (headless Chromium, tidy) run on the pages.
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "outputs/web/WebExport.h"
#include "outputs/web/WebPages.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <optional>

// Readable QString values in failure reports.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace ombrix::webtest {

struct Person {
    QString nom, prenom, service, fonction, photo, courriel;
};

// Output of a client: exit code, standard output and standard error.
struct Tool {
    int code = -1;
    QString out, err;
};
Tool run(const QString &program, const QStringList &args, int timeoutMs = 60000);

// The DOM of a page as headless Chromium builds it (scripts run).
QString dumpDom(const QString &file);
// The error lines that `tidy -q -e` reports for a page (its warnings are not errors).
QStringList tidyErrors(const QString &file);

// The export a test interrupts, run by this test program in a process of its own: one person per
// photo of `photos` (a page per service), into `folder`. On reaching person `stopAt` it prints
// "arret" and waits to be killed.
int exportChild(const QString &folder, const QString &photos, int stopAt);

// The lines of a page file, decoded from Windows-1252, split at CR LF.
QStringList linesOf(const QString &file);

class WebBoardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Grid columns: 0 Nom, 1 Prénom, 2 Service, 3 Fonction, 4 Photo, 5 sort key, 6 Courriel.
    void setPersons(const QList<Person> &persons);
    // Every value of every person in the order of the settings' sort levels.
    QStringList entries() const;
    web::WebJobResult exportSite();
    web::WebJobResult exportEntries(const QStringList &entries);

    QString out() const { return m_out; }
    QString page(const QString &name) const { return m_out + u'/' + name; }
    QStringList lines(const QString &name) const { return linesOf(page(name)); }
    // A JPEG of the given size in the scratch folder (under `sub` when given); returns its path.
    QString jpeg(const QString &name, int width, int height, const QString &sub = QString()) const;
    // The texts of the message boxes shown so far.
    QStringList boxTexts() const;

    QTemporaryDir dir;
    FlexGridModel grid;
    web::WebExportSettings settings;
    QString boardPath;
    std::unique_ptr<MsgBoxResponder> boxes;
    SilentProgressWindow wait;

private:
    QString m_out;
};

// The page writers on the fixture's board, without the generator: a context over the grid with the
// site files opened in the output folder.
struct WriterRig {
    WriterRig(const web::WebExportSettings &s, const FlexGridModel &grid, const QStringList &entries);
    web::WebGeneratorState st;
    web::WebSiteFiles files;
    web::PageNames pages;
    QStringList entryList;
    web::WebPageContext c;
    // The lines written since the last call.
    QStringList take();
};

} // namespace ombrix::webtest
