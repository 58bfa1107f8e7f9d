#include "Fixture.h"

#include "platform/ProgramFolder.h"
#include "print/PrintText.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace pltest {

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

QString writeJpeg(const QString &path, int w, int h, int seed)
{
    QImage img(w, h, QImage::Format_RGB32);
    QRandomGenerator rng(quint32(seed + 1));
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            img.setPixel(xx, yy, qRgb(int(rng.bounded(256)), (xx * 4) % 256, (yy * 3 + seed * 40) % 256));
    img.save(path, "JPG", 80);
    return path;
}

void LayoutTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    boxes = std::make_unique<MsgBoxResponder>();
    setProgressWindow(&wait);
    settings.columnNames = {QStringLiteral("Nom"), QStringLiteral("Prénom"), QStringLiteral("Service"),
                            QStringLiteral("Fonction"), QStringLiteral("Photo")};
    settings.flgNameCol = {{3, QStringLiteral("Service"), QString(), QStringLiteral("þ")},
                           {4, QStringLiteral("Fonction"), QString(), QStringLiteral("þ")}};
    settings.dibPDF = dir.path();
    settings.txtNamePDF = QStringLiteral("classe.pdf");
    settings.chkShell = 0;
    settings.chkSendEmail = 0;
    settings.chkOption = {0, 0, 0, 1, 1, 0, 0, 0, 0};
    settings.chkTitre = {0, 0};
    settings.chkTri = {0, 0, 0, 0};
    settings.chkCartouche = {0, 0, 0};
    settings.txtTitre.clear();
    settings.chkEntete = 0;
    input.settings = &settings;
    input.persons = &grid;
    input.fontsFolder = ProgramFolder::path() + QStringLiteral("Fonts");
    input.names = persons::NameFormatOptions::fromValues(QStringLiteral("1"), QStringLiteral("1"), QString());
}

void LayoutTest::TearDown()
{
    setProgressWindow(nullptr);
    boxes.reset();
}

void LayoutTest::setPersons(const QList<Person> &persons)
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

QStringList LayoutTest::entries(bool byService) const
{
    QStringList out;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString level1 = byService ? grid.TextMatrix(r, 2) : grid.TextMatrix(r, 0);
        out << level1 + print::kSepSort + print::kSepSort + print::kSepSort + print::kSepEntry + grid.TextMatrix(r, 0)
                   + print::kSepNameFirst + grid.TextMatrix(r, 1) + print::kSepEntry + QStringLiteral("0");
    }
    return out;
}

pdflayouts::PdfJobResult LayoutTest::exportBoard(const QStringList &list)
{
    input.entries = list;
    return pdflayouts::runPdfLayout(input);
}

QString LayoutTest::photo(int seed, int w, int h)
{
    return writeJpeg(dir.filePath(QStringLiteral("photo%1.jpg").arg(seed)), w, h, seed);
}

QString LayoutTest::pdfPath() const
{
    return dir.filePath(QStringLiteral("classe.pdf"));
}

int LayoutTest::pages(const QString &path) const
{
    const Tool t = run(QStringLiteral("pdfinfo"), {path});
    for (const QString &line : t.out.split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

QString LayoutTest::text(const QString &path, int page) const
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args).out;
}

int LayoutTest::imageCount(const QString &path) const
{
    const Tool t = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    if (t.code != 0)
        return -1;
    return std::max(0, int(t.out.split(u'\n', Qt::SkipEmptyParts).size()) - 2);
}

QList<QRectF> LayoutTest::wordBoxes(const QString &path, const QString &word, int page) const
{
    const Tool t = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                     QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<QRectF> out;
    for (auto it = re.globalMatch(t.out); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(5) == word)
            out.append(QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                              QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    }
    return out;
}

double LayoutTest::wordX(const QString &path, const QString &word, int page) const
{
    const QList<QRectF> boxes = wordBoxes(path, word, page);
    return boxes.isEmpty() ? -1 : boxes.first().left();
}

bool LayoutTest::qpdfClean(const QString &path, QString *report) const
{
    const Tool t = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (report)
        *report = t.out;
    return t.code == 0 && !t.out.contains(QStringLiteral("WARNING"));
}

} // namespace pltest
