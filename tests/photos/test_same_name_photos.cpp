// Photos of two and three persons of one name and first name: the photo dialog's assignment and
// clearing, the retouch saved then assigned, and the batch from the grid each reach the record of
// their own grid row, read back from the board file once the program has closed.
#include "PhotoDialogFixture.h"

#include "photos/forms/FrmRedimPic.h"

using namespace ombrix;
using namespace ombrix::test;
using photos::FrmDrive;
using photos::FrmRedimPic;

namespace {

// Column 2 and the photo path of each person of the board file, in file order.
QStringList classesAndPhotos(const QString &path)
{
    QStringList out;
    for (const QDomElement &p : persons::personElements(readBoard(path)))
        out << persons::personCell(p, 2) + u(" ") + persons::personCell(p, 4);
    return out;
}

} // namespace

class SameNamePhotoTest : public PhotoDialogTest {
public:
    int rowWith(int col, const QString &text)
    {
        for (int r = 1; r < grid().Rows(); ++r)
            if (grid().TextMatrix(r, col) == text)
                return r;
        return -1;
    }
    // The photo dialog opened on the row whose column 2 is `klass`.
    void onDialogOf(const QString &klass, const std::function<void(FrmDrive &)> &inside)
    {
        clickCell(rowWith(2, klass), 0);
        withModal<FrmDrive>([&] { trigger("Mnu_ModifPic"); }, inside);
    }
    void quit()
    {
        window->close();
        window.reset();
        QApplication::processEvents();
    }
};

TEST_F(SameNamePhotoTest, ThePhotoDialogAndTheBatchReachTheRecordOfTheirRow)
{
    struct Case {
        const char *path;
        std::function<void(SameNamePhotoTest &)> act;
        // Column 2 and photo of each record once the program closed ("<a>", "<b>", "<c>" the three
        // photo files, "<out>" the batch's folder).
        QStringList expected;
    };
    const Case cases[] = {
        {"a photo assigned to the second",
         [](SameNamePhotoTest &t) {
             t.onDialogOf(u("5B"), [&](FrmDrive &d) {
                 d.lists()->setPath(t.photoFolder());
                 d.txtDir->setText(u("new.jpg"));
                 d.cmdOK->click();
             });
         },
         {"6A <a>", "5B <folder>/new.jpg", "4C <c>"}},
        {"the third's photo cleared",
         [](SameNamePhotoTest &t) { t.onDialogOf(u("4C"), [](FrmDrive &d) { d.cmdSuppr->click(); }); },
         {"6A <a>", "5B <b>", "4C "}},
        {"a retouched photo saved and assigned to the second",
         [](SameNamePhotoTest &t) {
             t.onDialogOf(u("5B"), [&](FrmDrive &d) {
                 d.lists()->setPath(t.photoFolder());
                 d.sstRedrawPic->setCurrentIndex(1);
                 ASSERT_TRUE(d.picPhoto[0]->hasPicture());
                 d.cmdRotDroite->click();
                 d.txtDir->setText(u("retouche.jpg"));
                 t.boxes.queue(vbYes);
                 d.cmdSauve->click();
                 ASSERT_TRUE(QFile::exists(t.photoFolder() + u("/retouche.jpg")));
                 d.cmdOK->click();
             });
         },
         {"6A <a>", "5B <folder>/retouche.jpg", "4C <c>"}},
        {"the batch from the grid",
         [](SameNamePhotoTest &t) {
             const QString out = QDir::homePath() + u("/Sortie");
             QDir().mkpath(out);
             t.withModal<FrmRedimPic>([&] { t.trigger("Mnu_Redim"); }, [&](FrmRedimPic &d) {
                 d.txtTraitement[1]->setText(out);
                 d.cmdOK->click();
             });
         },
         {"6A <out>/a Martin.jpg", "5B <out>/b Martin.jpg", "4C <out>/c Martin.jpg"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        if (window)
            quit();
        cleanHome();
        QDir(QDir::homePath() + u("/Sortie")).removeRecursively();
        QDir(photoFolder()).removeRecursively();
        const QString a = makePhoto("a.jpg"), b = makePhoto("b.jpg"), cc = makePhoto("c.jpg");
        startWith({{"Martin", "Paul", "6A", "", a}, {"Martin", "Paul", "5B", "", b}, {"Martin", "Paul", "4C", "", cc}});
        c.act(*this);
        quit();
        QStringList expected;
        for (QString e : c.expected)
            expected << e.replace(u("<a>"), a)
                            .replace(u("<b>"), b)
                            .replace(u("<c>"), cc)
                            .replace(u("<folder>"), photoFolder())
                            .replace(u("<out>"), QDir::homePath() + u("/Sortie"));
        EXPECT_EQ(classesAndPhotos(boardPath), expected);
    }
}

// "Copier référence image vers grille" on the second of three pupils of one name: the photo is hers,
// the grid stays on her row (not on the first of the name), and the note typed next, without a click,
// lands on her record too.
TEST_F(SameNamePhotoTest, AfterThePhotoDialogTheGridStaysOnHerRowForTheNextNote)
{
    const QString a = makePhoto("a.jpg"), b = makePhoto("b.jpg"), c = makePhoto("c.jpg");
    makePhoto("new.jpg");
    startWith({{"Martin", "Paul", "6A", "", a}, {"Martin", "Paul", "5B", "", b}, {"Martin", "Paul", "4C", "", c}});
    const int row = rowWith(2, u("5B"));
    ASSERT_GT(row, 1);
    onDialogOf(u("5B"), [&](FrmDrive &d) {
        d.lists()->setPath(photoFolder());
        d.txtDir->setText(u("new.jpg"));
        d.cmdOK->click();
    });
    EXPECT_EQ(grid().Row(), row);
    EXPECT_EQ(grid().TextMatrix(row, 4), photoFolder() + u("/new.jpg"));
    // The note column reached with the arrow keys, then typed in.
    view()->setFocus();
    for (int i = 0; i < 10 && grid().Col() != 3; ++i)
        key(view(), grid().Col() < 3 ? Qt::Key_Right : Qt::Key_Left);
    ASSERT_EQ(grid().Col(), 3);
    key(view(), Qt::Key_F2);
    ASSERT_TRUE(editor()->isVisible());
    QTest::keyClicks(editor(), u("Note du 5B"));
    key(editor(), Qt::Key_Return);
    quit();
    QStringList records;
    for (const QDomElement &p : persons::personElements(readBoard(boardPath)))
        records << persons::personCell(p, 2) + u(" ") + persons::personCell(p, 3) + u(" ") + persons::personCell(p, 4);
    EXPECT_EQ(records, (QStringList{u("6A  ") + a, u("5B Note du 5B ") + photoFolder() + u("/new.jpg"), u("4C  ") + c}));
}
