/*
 * Builds a small staff board, has the program's export print it to a PDF, and reads the result
 * back through pdfinfo, pdftotext and qpdf. SetUp points the job input at the fixture's own
 * settings, grid and furniture, so a test may still change those members before it exports. The
 * usual path is to fill the grid, turn it into entry strings and export them; the page, text and
 * check helpers then run on the file in the scratch folder.
 */
#include "PdfBoardFixture.h"

#include "platform/files/ProgramFolder.h"
#include "outputs/toolkit/PrintText.h"

#include <QProcess>

namespace ombrix::testsupport {

Tool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    Tool t;
    // A client that cannot start or runs past 60 seconds leaves the code at -1 and the output
    // empty, which callers can tell from an exit code of 0.
    if (!p.waitForFinished(60000))
        return t;
    t.code = p.exitCode();
    t.out = QString::fromUtf8(p.readAllStandardOutput());
    return t;
}

void PdfBoardTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    boxes = std::make_unique<MsgBoxResponder>();
    setProgressWindow(&wait);
    settings.columnNames = {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Service"),
                            QStringLiteral("Fonction"), QStringLiteral("Photo")};
    // These column numbers are one above the grid's own indexes: Service is 3 here and column 2 in
    // the grid.
    settings.flgNameCol = {{3, QStringLiteral("Service"), QString(), m_intro},
                           {4, QStringLiteral("Fonction"), QString(), m_intro}};
    settings.dibPDF = dir.path();
    settings.txtNamePDF = m_pdfName;
    settings.chkShell = 0;
    settings.chkSendEmail = 0;
    settings.chkOption = {0, 0, 0, 1, 0, 0, 0, 0, 0};
    settings.chkTitre = {0, 0};
    settings.chkTri = {0, 0, 0, 0};
    settings.chkCartouche = {0, 0, 0};
    settings.txtTitre.clear();
    settings.chkEntete = 0;
    input.settings = &settings;
    input.persons = &grid;
    input.furniture = &furniture;
    input.fontsFolder = ProgramFolder::path() + QStringLiteral("Fonts");
    input.names = persons::NameFormatOptions::fromValues(QStringLiteral("1"), QStringLiteral("1"), QString());
}

void PdfBoardTest::TearDown()
{
    // The progress window is a member of the fixture, so it is unregistered before the fixture is
    // destroyed.
    setProgressWindow(nullptr);
    boxes.reset();
}

void fillPersonGrid(FlexGridModel &grid, const QList<Person> &persons)
{
    grid.setCols(6);
    grid.setRows(int(persons.size()) + 1);
    grid.setFixedRows(1);
    const QStringList titles = {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Service"),
                                QStringLiteral("Fonction"), QStringLiteral("Photo"), QString()};
    for (int c = 0; c < 6; ++c)
        grid.setTextMatrix(0, c, titles[c]);
    for (int r = 0; r < persons.size(); ++r) {
        const Person &p = persons[r];
        const QStringList cells = {p.nom, p.prenom, p.service, p.fonction, p.photo, QString()};
        for (int c = 0; c < 6; ++c)
            grid.setTextMatrix(r + 1, c, cells[c]);
    }
}

void PdfBoardTest::setPersons(const QList<Person> &persons)
{
    fillPersonGrid(grid, persons);
}

// Without byService the first level is the person's last name, while without byFunction the second
// level stays empty. The last field is the grid row, counted from 1 because row 0 holds the
// titles.
QStringList PdfBoardTest::entries(bool byService, bool byFunction) const
{
    QStringList out;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString level1 = byService ? grid.TextMatrix(r, 2) : grid.TextMatrix(r, 0);
        const QString level2 = byFunction ? grid.TextMatrix(r, 3) : QString();
        out << level1 + print::kSepSort + level2 + print::kSepSort + print::kSepSort + print::kSepEntry
                   + grid.TextMatrix(r, 0) + print::kSepNameFirst + grid.TextMatrix(r, 1) + print::kSepEntry
                   + QStringLiteral("0") + print::kSepEntry + QString::number(r);
    }
    return out;
}

pdflayouts::PdfJobResult PdfBoardTest::exportBoard(const QStringList &list)
{
    input.entries = list;
    return pdflayouts::runPdfLayout(input);
}

QString PdfBoardTest::pdfPath() const
{
    return dir.filePath(m_pdfName);
}

int PdfBoardTest::pages(const QString &path) const
{
    const Tool t = run(QStringLiteral("pdfinfo"), {path});
    for (const QString &line : t.out.split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    // No "Pages:" line, as when pdfinfo failed, gives -1, so it cannot pass for a page count.
    return -1;
}

QString PdfBoardTest::text(const QString &path, int page) const
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args).out;
}

bool PdfBoardTest::qpdfClean(const QString &path, QString *report) const
{
    const Tool t = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    // Filled whatever the verdict, so that a failing test can print it.
    if (report)
        *report = t.out;
    return t.code == 0 && !t.out.contains(QStringLiteral("WARNING"));
}

} // namespace ombrix::testsupport
