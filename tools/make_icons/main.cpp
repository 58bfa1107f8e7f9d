// Draws the desktop icons from their SVG sources into a hicolor theme tree:
//   make_icons <out-folder> <context> <name> <svg> <size>...
// writes <out-folder>/<size>x<size>/<context>/<name>.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Renders one SVG at each requested size and saves every result as a PNG in a folder named after
// that size. Sizes are handled in turn, so a bad size or failed write ends the run with the
// earlier icons already written. The exit code is 2 for bad arguments and 1 for an unreadable SVG
// or a failed write.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: make_icons <out-folder> <context> <name> <svg> <size>...\n");
        return 2;
    }
    QSvgRenderer svg(args[4]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "make_icons: cannot read %s\n", qPrintable(args[4]));
        return 1;
    }
    for (int i = 5; i < args.size(); ++i) {
        // Text that is not a number gives 0, so the range test below refuses it too.
        const int size = args[i].toInt();
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "make_icons: bad size %s\n", qPrintable(args[i]));
            return 2;
        }
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            // The inner block destroys the painter, which ends the drawing before the image is
            // saved.
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            svg.render(&p, QRectF(0, 0, size, size));
        }
        const QString folder = QStringLiteral("%1/%2x%2/%3").arg(args[1]).arg(size).arg(args[2]);
        const QString path = folder + QLatin1Char('/') + args[3] + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !img.save(path, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
