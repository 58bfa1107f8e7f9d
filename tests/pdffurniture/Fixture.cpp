/*
 * Makes patterned pictures, reads a PDF's bookmarks back through qpdf's JSON output, and prepares
 * each board test with both logo boxes off.
 */
#include "Fixture.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

namespace pftest {

using namespace ombrix;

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
    // A std::function lets the lambda call itself for the nested entries. A missing kids key gives
    // an empty array, which ends the descent.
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
    // The base set-up has to run first, so that its values cannot replace the logo setting made
    // after it.
    PdfBoardTest::SetUp();
    settings.chkLogo = {0, 0};
}

} // namespace pftest
