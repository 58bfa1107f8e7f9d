// Draws the program's three default photos into the folder given as argument:
// silhouette_homme.jpg, silhouette_femme.jpg and absent.jpg (240 x 320, a neutral grey figure).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

constexpr int W = 240, H = 320;

QImage canvas()
{
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(QColor(236, 238, 240));
    return img;
}

// Head and shoulders; `woman` adds hair falling to the shoulders and narrows the shoulders.
void figure(QPainter &p, bool woman, const QColor &colour)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    if (woman) {
        // Hair behind the head, falling to the shoulders.
        QPainterPath hair;
        hair.moveTo(W / 2.0 - 66, 236);
        hair.cubicTo(W / 2.0 - 84, 150, W / 2.0 - 72, 58, W / 2.0, 58);
        hair.cubicTo(W / 2.0 + 72, 58, W / 2.0 + 84, 150, W / 2.0 + 66, 236);
        hair.closeSubpath();
        p.setBrush(colour.darker(118));
        p.drawPath(hair);
        p.setBrush(colour);
    }
    const double shoulder = woman ? 92 : 104;
    QPainterPath body;
    body.moveTo(W / 2.0 - shoulder, H);
    body.cubicTo(W / 2.0 - shoulder, 240, W / 2.0 - 60, 212, W / 2.0, 212);
    body.cubicTo(W / 2.0 + 60, 212, W / 2.0 + shoulder, 240, W / 2.0 + shoulder, H);
    body.closeSubpath();
    p.drawRect(QRectF(W / 2.0 - 18, 170, 36, 50)); // neck
    p.drawPath(body);
    p.drawEllipse(QPointF(W / 2.0, 125), 50, 60);
}

bool save(const QImage &img, const QString &path)
{
    if (img.save(path, "JPEG", 90))
        return true;
    std::fprintf(stderr, "make_silhouettes: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_silhouettes <program folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + '/';
    const QColor grey(150, 156, 164);

    QImage man = canvas();
    QImage woman = canvas();
    QImage absent = canvas();
    {
        QPainter p(&man);
        figure(p, false, grey);
    }
    {
        QPainter p(&woman);
        figure(p, true, grey);
    }
    {
        // The anonymous person: a pale figure inside a dashed outline.
        QPainter p(&absent);
        figure(p, false, QColor(205, 209, 214));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(150, 156, 164), 4, Qt::DashLine));
        p.drawRect(QRectF(8, 8, W - 16, H - 16));
    }
    const bool ok = save(man, folder + "silhouette_homme.jpg") && save(woman, folder + "silhouette_femme.jpg")
                    && save(absent, folder + "absent.jpg");
    return ok ? 0 : 1;
}
