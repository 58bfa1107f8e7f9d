/*
 * Runs outside programs on exported pages and builds small in-memory boards to feed the web
 * export. In the fixture, SetUp prepares the settings and an empty grid, a test fills the grid
 * with setPersons, and exportSite sorts it through entries before exportEntries runs the job.
 * exportChild builds its own board without the fixture, for a process that can be halted part way.
 * WriterRig sets up a page-writing context without running the export, and take collects what was
 * written to it. The progress window is set globally, so the object behind it must live as long as
 * an export may use it.
 */
#include "Fixture.h"

#include "sort/OrderedPersonList.h"
#include "sort/OutputList.h"
#include "platform/xml/Win1252.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <cstdio>
#include <unistd.h>

namespace ombrix::webtest {

// A program that does not start within 10 seconds, or outlasts timeoutMs, gives back the Tool as
// constructed, without its output. A crash gives code -1.
Tool run(const QString &program, const QStringList &args, int timeoutMs)
{
    QProcess p;
    p.start(program, args);
    Tool t;
    if (!p.waitForStarted(10000))
        return t;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        return t;
    }
    t.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    t.out = QString::fromUtf8(p.readAllStandardOutput());
    t.err = QString::fromUtf8(p.readAllStandardError());
    return t;
}

// The new profile keeps runs apart from each other and from the user's browser, and is deleted on
// return. The file must be an absolute path, since it is appended to the file scheme as it stands.
QString dumpDom(const QString &file)
{
    QTemporaryDir profile;
    const Tool t = run(QStringLiteral("chromium"),
                       {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                        QStringLiteral("--no-first-run"), QStringLiteral("--user-data-dir=") + profile.path(),
                        QStringLiteral("--virtual-time-budget=1000"), QStringLiteral("--dump-dom"),
                        QStringLiteral("file://") + file});
    EXPECT_EQ(t.code, 0) << qPrintable(t.err.right(2000));
    return t.out;
}

// tidy also exits non-zero for mere warnings, so the exit code only shows that it ran; the errors
// are picked out of its messages on stderr.
QStringList tidyErrors(const QString &file)
{
    const Tool t = run(QStringLiteral("tidy"), {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-win1252"), file});
    EXPECT_GE(t.code, 0) << "tidy did not run";
    QStringList errors;
    for (const QString &l : t.err.split(u'\n'))
        if (l.contains(QLatin1String("Error:")))
            errors << l;
    return errors;
}

namespace {

// Stops the export at a chosen person: says so and waits to be killed.
class StoppingProgress : public SilentProgressWindow {
public:
    explicit StoppingProgress(int at) : m_at(at) {}
    void setValue(int v) override
    {
        SilentProgressWindow::setValue(v);
        if (v != m_at)
            return;
        // Through a pipe stdout is fully buffered: without the flush the line would stay in this
        // process, which never goes on to exit normally.
        std::fputs("arret\n", stdout);
        std::fflush(stdout);
        // pause returns after a handled signal, hence the loop.
        for (;;)
            ::pause();
    }

private:
    int m_at;
};

} // namespace

// Returns 0 when the site was written and 1 otherwise; it does not return once the progress
// reaches stopAt.
int exportChild(const QString &folder, const QString &photos, int stopAt)
{
    MsgBoxResponder boxes;
    StoppingProgress wait(stopAt);
    setProgressWindow(&wait);
    const QStringList files = QDir(photos).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    FlexGridModel grid;
    grid.setCols(7);
    grid.setRows(int(files.size()) + 1);
    grid.setFixedRows(1);
    QStringList entries;
    for (int i = 0; i < files.size(); ++i) {
        const QString nom = QStringLiteral("Nom%1").arg(i, 3, 10, QLatin1Char('0'));
        // Integer division: 5 files give 2 in Chimie and 3 in Maths. With the zero-padded names,
        // the entries are thus appended already ordered by service, then name, and need no sorting
        // here.
        const QString service = i < files.size() / 2 ? QStringLiteral("Chimie") : QStringLiteral("Maths");
        grid.setTextMatrix(i + 1, 0, nom);
        grid.setTextMatrix(i + 1, 1, QStringLiteral("Léa"));
        grid.setTextMatrix(i + 1, 2, service);
        grid.setTextMatrix(i + 1, 4, photos + u'/' + files[i]);
        // The last number is the person's grid row, one past the file index because row 0 holds
        // the headings.
        entries << OrderedEntry::write({service}, nom, QStringLiteral("Léa"), 0, i + 1);
    }
    web::WebExportSettings s;
    s.columnNames = {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Service"),
                     QStringLiteral("Fonction"), QStringLiteral("Photo"), QStringLiteral("Courriel")};
    s.txtDirWWW = folder;
    s.cboTri[0] = 3;
    s.chkTri[0] = 1;
    s.lblNbrEtq = 3;
    web::WebJobInput in;
    in.settings = &s;
    in.entries = entries;
    in.persons = &grid;
    in.boardPath = QStringLiteral("/ecole/Classe.obz");
    return web::HTML_Export_Pages(in).status == web::WebJobResult::Written ? 0 : 1;
}

// The final line ending leaves one empty piece, which is dropped; a blank line before it is kept.
// A file that cannot be opened and an empty file both give an empty list.
QStringList linesOf(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList l = Win1252::decode(f.readAll()).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

void WebBoardTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    m_out = dir.path() + QStringLiteral("/site");
    ASSERT_TRUE(QDir().mkpath(m_out));
    boxes = std::make_unique<MsgBoxResponder>();
    setProgressWindow(&wait);
    settings.columnNames = {QStringLiteral("Nom"),   QStringLiteral("Prénom"), QStringLiteral("Service"),
                            QStringLiteral("Fonction"), QStringLiteral("Photo"), QStringLiteral("Courriel")};
    settings.flgNameCol = {{QStringLiteral("Service"), QString(), QStringLiteral("\u00FE")},
                           {QStringLiteral("Fonction"), QString(), QStringLiteral("\u00FE")},
                           {QStringLiteral("Courriel"), QString(), QStringLiteral("\u00FE")}};
    settings.txtDirWWW = m_out;
    settings.cboTri[0] = 3; // Service
    settings.chkTri[0] = 1;
    settings.lblNbrEtq = 3;
    boardPath = dir.path() + QStringLiteral("/Classe.obz");
    setPersons({});
}

void WebBoardTest::TearDown()
{
    // The global pointer is cleared before the fixture, and the wait member with it, is destroyed.
    setProgressWindow(nullptr);
    boxes.reset();
}

// Replaces the whole board: the row count follows the list, so an empty list leaves the heading
// row alone.
void WebBoardTest::setPersons(const QList<Person> &persons)
{
    grid.setCols(7);
    grid.setRows(int(persons.size()) + 1);
    grid.setFixedRows(1);
    // Column 5 has no title, so Courriel is grid column 6 although its index in
    // settings.columnNames is 5.
    const QStringList titles = {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Service"),
                                QStringLiteral("Fonction"), QStringLiteral("Photo"), QString(),
                                QStringLiteral("Courriel")};
    for (int c = 0; c < titles.size(); ++c)
        grid.setTextMatrix(0, c, titles[c]);
    for (int r = 0; r < persons.size(); ++r) {
        const Person &p = persons[r];
        const QStringList cells = {p.nom, p.prenom, p.service, p.fonction, p.photo, QString(), p.courriel};
        for (int c = 0; c < cells.size(); ++c)
            grid.setTextMatrix(r + 1, c, cells[c]);
    }
}

QStringList WebBoardTest::entries() const
{
    OutputListRequest req;
    // The sort is read from the settings at this moment, so a test must change them before
    // calling.
    req.sort = settings.sortSpec();
    req.listAll = true;
    QStringList list;
    QString error;
    EXPECT_TRUE(buildOutputList(grid, req, &list, &error)) << qPrintable(error);
    return list;
}

web::WebJobResult WebBoardTest::exportEntries(const QStringList &list)
{
    web::WebJobInput in;
    in.settings = &settings;
    in.entries = list;
    in.persons = &grid;
    in.boardPath = boardPath;
    in.names = persons::NameFormatOptions::fromValues(QStringLiteral("1"), QStringLiteral("1"), QString());
    return web::HTML_Export_Pages(in);
}

web::WebJobResult WebBoardTest::exportSite()
{
    return exportEntries(entries());
}

QString WebBoardTest::jpeg(const QString &name, int width, int height, const QString &sub) const
{
    const QString folder = dir.path() + QStringLiteral("/photos") + (sub.isEmpty() ? QString() : u'/' + sub);
    QDir().mkpath(folder);
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(QColor(40, 90, 160));
    const QString path = folder + u'/' + name;
    EXPECT_TRUE(img.save(path, "JPEG"));
    return path;
}

QStringList WebBoardTest::boxTexts() const
{
    QStringList t;
    for (const auto &b : boxes->boxes())
        t << b.text;
    return t;
}

// c is given st, files, entryList and pages, so the class must declare these before c: members are
// built in declaration order, whatever the order written here.
WriterRig::WriterRig(const web::WebExportSettings &s, const FlexGridModel &grid, const QStringList &entries)
    : st(web::fillWebState(s)), files(s.txtDirWWW), entryList(entries), c(s, st, grid, entryList, files, pages)
{
    files.open();
    c.base = QStringLiteral("classe");
    c.K = gridColumnOfSortIndex(s.cboTri[0]);
    c.N = s.lblNbrEtq;
    c.names = persons::NameFormatOptions::fromValues(QStringLiteral("1"), QStringLiteral("1"), QString());
}

QStringList WriterRig::take()
{
    QStringList l = c.page.text().split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    // A new page text makes the next call return only what is written after this one.
    c.page = web::PageText();
    return l;
}

} // namespace ombrix::webtest
