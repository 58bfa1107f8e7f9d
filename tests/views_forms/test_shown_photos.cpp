// Photos as phones and print shops write them, in the two windows: the person card and the page
// view show each upright and in true colours, compared by pixels with the picture an image viewer
// shows (tests/support/phone_photos.py).
#include "ViewsWindowFixture.h"

#include "DecodingChecks.h"
#include "PhonePhotos.h"
#include "outputs/views/PageLayout.h"

#include <QLabel>
#include <QToolButton>

using namespace ombrix;
using namespace ombrix::test;
using namespace ombrix::testsupport;

namespace {
// One person per fixture photo, named after it.
QList<QStringList> phoneBoard()
{
    QList<QStringList> people;
    for (const QString &name : phonePhotoNames())
        people.append({name, "Photo", "6A", "Lyon", phonePhoto(name)});
    return people;
}
} // namespace

TEST_F(ViewsWindowTest, CardShowsPhonePhotosUprightInTrueColours)
{
    QString why;
    ASSERT_FALSE(phonePhotosFolder(&why).isEmpty()) << why.toStdString();
    startWith(phoneBoard());
    clickCell(1, 0);
    QStringList seen;
    withModal<FrmFiche>([&] { trigger("Mnu_Fiche"); }, [&](FrmFiche &card) {
        for (int i = 0; i < phonePhotoNames().size(); ++i) {
            const QString name = card.lblFiche(0)->text().toLower();
            seen << name;
            QApplication::processEvents();
            // The photo as the window draws it.
            const QImage shown = card.picPersonne()->grab().toImage();
            EXPECT_EQ(shown.size(), card.picPersonne()->size());
            expectShownAsViewersShow(shown, name, QStringLiteral("card window"));
            card.cmdNext()->click();
            QApplication::processEvents();
        }
    });
    seen.sort();
    QStringList names = phonePhotoNames();
    names.sort();
    EXPECT_EQ(seen, names);
}

TEST_F(ViewsWindowTest, PageViewShowsPhonePhotosUprightInTrueColours)
{
    QString why;
    ASSERT_FALSE(phonePhotosFolder(&why).isEmpty()) << why.toStdString();
    startWith(phoneBoard());
    withModal<FrmDiapo>([&] { trigger("Mnu_Diapo"); }, [&](FrmDiapo &view) {
        view.resize(1000, 700);
        ASSERT_TRUE(spinUntil([&] { return view.photosPending() == 0; })); // decoded on worker threads
        const QImage page = view.picDiapo()->grab().toImage();
        const views::PageLayout l = view.view().layout(QSizeF(view.picDiapo()->size()), views::FontMeasure());
        ASSERT_EQ(l.cells.size(), phonePhotoNames().size());
        for (const views::PageCell &c : l.cells) {
            const QString name = grid().TextMatrix(c.gridRow, 0).toLower();
            const QRectF at = views::photoRectInRoom(QSizeF(240, 320), c.photoRoom);
            ASSERT_GT(at.width(), 40) << name.toStdString();
            expectShownAsViewersShow(page.copy(QRect(at.topLeft().toPoint(), at.size().toSize())), name,
                                     QStringLiteral("page view"));
        }
    });
}
