// A group box title kept whole: set smaller when that suffices, else elided at its end with the whole
// title as tooltip. The elision found by halving is the one a search pixel by pixel finds (the widest
// that fits), whatever the title's length; an empty title clears the box's.
#include "platform/windows/FitTexts.h"

#include <QApplication>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QWidget>
#include <gtest/gtest.h>

using namespace ombrix;

namespace {

// Whether `text` in `font` stands inside the box, as the style lays out the title.
bool fitsIn(QGroupBox *box, const QFont &font, const QString &text)
{
    QGroupBox probe;
    probe.resize(box->size());
    probe.setFont(font);
    probe.setTitle(text);
    QStyleOptionGroupBox opt;
    opt.initFrom(&probe);
    opt.text = text;
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opt.textAlignment = probe.alignment();
    const QRect label = probe.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &probe);
    return label.left() >= 0 && label.right() < probe.width();
}

// The elision a search one pixel at a time finds: the first room, from the widest down, whose
// elided title fits.
QString elidedPixelByPixel(QGroupBox *box, const QFont &font, const QString &title)
{
    const QFontMetrics fm(font);
    for (int room = fm.horizontalAdvance(title) - 1; room > 0; --room) {
        const QString e = fm.elidedText(title, Qt::ElideRight, room);
        if (fitsIn(box, font, e))
            return e;
    }
    return fm.elidedText(title, Qt::ElideRight, 0);
}

QString name(int length)
{
    const QString words = QStringLiteral("DUPONT-MOREAU Élodie LEFÈVRE Ana-Sofía ØSTERGÅRD ");
    QString s;
    while (s.size() < length)
        s += words;
    return s.left(length);
}

} // namespace

TEST(WholeTitle, ShortTitlesStayWholeLongOnesAreElidedAsWideAsTheyFit)
{
    QWidget parent;
    QFont base = parent.font();
    base.setPointSizeF(9);
    parent.setFont(base);
    auto *box = new QGroupBox(&parent);
    box->setGeometry(0, 0, 97, 105);
    QFont smallest = base;
    smallest.setPointSizeF(7);

    // Whole in the box's own font.
    setWholeTitle(box, QStringLiteral("MARTIN Léa"));
    EXPECT_EQ(box->title(), QStringLiteral("MARTIN Léa"));
    EXPECT_TRUE(box->toolTip().isEmpty());

    // Whole in a smaller font: some title of a few letters more than the box takes at 9 points.
    QString smaller;
    for (int n = 8; n < 40 && smaller.isEmpty(); ++n)
        if (!fitsIn(box, base, name(n)) && fitsIn(box, smallest, name(n)))
            smaller = name(n);
    ASSERT_FALSE(smaller.isEmpty());
    setWholeTitle(box, smaller);
    EXPECT_EQ(box->title(), smaller);
    EXPECT_LT(box->font().pointSizeF(), 9);
    EXPECT_TRUE(fitsIn(box, box->font(), box->title()));

    // Elided: the same text as the search pixel by pixel (which takes seconds past a few hundred
    // letters), then on long titles: what fits, and one more letter would not.
    for (const int length : {40, 200}) {
        const QString title = name(length);
        setWholeTitle(box, title);
        EXPECT_EQ(box->title(), elidedPixelByPixel(box, smallest, title)) << length;
        EXPECT_TRUE(box->title().endsWith(QChar(0x2026))) << length;
        EXPECT_EQ(box->toolTip(), title) << length;
    }
    for (const int length : {3000, 30000}) {
        const QString title = name(length);
        setWholeTitle(box, title);
        const QString shown = box->title();
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << length;
        const QString head = shown.chopped(1);
        EXPECT_TRUE(title.startsWith(head)) << length;
        EXPECT_EQ(box->font().pointSizeF(), 7) << length;
        EXPECT_TRUE(fitsIn(box, box->font(), shown)) << length;
        EXPECT_FALSE(fitsIn(box, box->font(), title.left(head.size() + 1) + QChar(0x2026))) << length;
        EXPECT_EQ(box->toolTip(), title) << length;
    }

    // An empty title clears the box's title and tooltip.
    setWholeTitle(box, QString());
    EXPECT_TRUE(box->title().isEmpty());
    EXPECT_TRUE(box->toolTip().isEmpty());
}
