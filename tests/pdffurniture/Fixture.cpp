#include "Fixture.h"

#include "pdffurniture/BoardFurniture.h"
#include "platform/ProgramFolder.h"
#include "print/PrintText.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace pftest {

using namespace ombrix;

Tool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    Tool t;
    if (!p.waitForFinished(60000))
        return t;
    t.code = p.exitCode();
    t.out = QString::fromUtf8(p.readAllStandardOutput());
    return t;
}

QString writePicture(const QString &path, int w, int h, const char *format)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            img.setPixel(xx, yy, qRgb((xx * 7) % 256, (yy * 5) % 256, (xx + yy) % 256));
    img.save(path, format, 85);
    return path;
}

QList<Outline> outlines(const QString &pdf)
{
    const Tool t = run(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), pdf});
    QList<Outline> out;
    const QJsonArray top = QJsonDocument::fromJson(t.out.toUtf8()).object().value(QStringLiteral("outlines")).toArray();
    std::function<void(const QJsonArray &)> walk = [&](const QJsonArray &items) {
        for (const auto &v : items) {
            const QJsonObject o = v.toObject();
            out.append({o.value(QStringLiteral("title")).toString(), o.value(QStringLiteral("destpageposfrom1")).toInt()});
            walk(o.value(QStringLiteral("kids")).toArray());
        }
    };
    walk(top);
    return out;
}

void BoardTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    boxes = std::make_unique<MsgBoxResponder>();
    setProgressWindow(&wait);
    settings.columnNames = {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Service"),
                            QStringLiteral("Fonction"), QStringLiteral("Photo")};
    settings.flgNameCol = {{3, QStringLiteral("Service"), QString(), QStringLiteral("q")},
                           {4, QStringLiteral("Fonction"), QString(), QStringLiteral("q")}};
    settings.dibPDF = dir.path();
    settings.txtNamePDF = QStringLiteral("board.pdf");
    settings.chkShell = 0;
    settings.chkSendEmail = 0;
    settings.chkOption = {0, 0, 0, 1, 0, 0, 0, 0, 0};
    settings.chkTitre = {0, 0};
    settings.chkTri = {0, 0, 0, 0};
    settings.chkCartouche = {0, 0, 0};
    settings.chkLogo = {0, 0};
    settings.txtTitre.clear();
    settings.chkEntete = 0;
    input.settings = &settings;
    input.persons = &grid;
    input.fontsFolder = ProgramFolder::path() + QStringLiteral("Fonts");
    input.names = persons::NameFormatOptions::fromValues(QStringLiteral("1"), QStringLiteral("1"), QString());
}

void BoardTest::TearDown()
{
    setProgressWindow(nullptr);
    boxes.reset();
}

void BoardTest::setPersons(const QList<Person> &persons)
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

QStringList BoardTest::entries(bool byService, bool byFunction) const
{
    QStringList out;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString level1 = byService ? grid.TextMatrix(r, 2) : grid.TextMatrix(r, 0);
        const QString level2 = byFunction ? grid.TextMatrix(r, 3) : QString();
        out << level1 + print::kSepSort + level2 + print::kSepSort + print::kSepSort + print::kSepEntry
                   + grid.TextMatrix(r, 0) + print::kSepNameFirst + grid.TextMatrix(r, 1) + print::kSepEntry
                   + QStringLiteral("0");
    }
    return out;
}

pdflayouts::PdfJobResult BoardTest::exportBoard(const QStringList &list)
{
    static pdffurniture::BoardFurniture furniture;
    input.entries = list;
    input.furniture = &furniture;
    return pdflayouts::runPdfLayout(input);
}

QString BoardTest::pdfPath() const
{
    return dir.filePath(QStringLiteral("board.pdf"));
}

int BoardTest::pages(const QString &path) const
{
    const Tool t = run(QStringLiteral("pdfinfo"), {path});
    for (const QString &line : t.out.split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

QString BoardTest::text(const QString &path, int page) const
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args).out;
}

bool BoardTest::qpdfClean(const QString &path, QString *report) const
{
    const Tool t = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (report)
        *report = t.out;
    return t.code == 0 && !t.out.contains(QStringLiteral("WARNING"));
}

} // namespace pftest
