// Reading the print settings of a board: a new board's values, the elements the reading creates,
// the values its controls cannot take, and the stored values' edge forms.
#include "PrintBoardFixture.h"
#include "outputs/print/dialog/PrintSettingsLoad.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace ombrix::printdialog;
using printfixture::PrintBoard;

// Index by index, this pins what a board nobody has printed from gives. The fixture board has six
// columns: Nom, Prénom, Classe, Ville, the photo path and Email, numbered from 0. That is why the
// grid's three rows carry columns 2, 3 and 5, the sort list has 1 + 6 entries and the condition
// list 6.
TEST(PrintLoad, NewBoardGivesTheDialogsDefaults)
{
    PrintBoard b;
    const PrintLoadResult r = loadPrintSettings(b.context());
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    const PrintSettings &s = r.settings;
    EXPECT_EQ(s.lblImprimante, QStringLiteral("Recording"));
    EXPECT_EQ(s.lblFormat, QStringLiteral("A4 (21 x 29,7 cm)"));
    // The printable area is 10 mm less than A4 in each direction: 210 - 10 = 200 and 297 - 10 =
    // 287.
    EXPECT_DOUBLE_EQ(s.printableWidth, 200.0);
    EXPECT_DOUBLE_EQ(s.printableHeight, 287.0);
    EXPECT_EQ(s.optFormat, 0);
    EXPECT_EQ(s.tauxPhoto(), 70);
    EXPECT_EQ(s.vsbNbrEtq, (std::array<int, 2>{3, 4}));
    EXPECT_EQ(s.vsbMarge, (std::array<int, 6>{20, 20, 20, 20, 5, 5}));
    EXPECT_EQ(s.txtTitrePageGarde, QStringLiteral("VISAGERIE"));
    // The fields grid: board columns 2, 3 and 5 (the photo path has no row).
    ASSERT_EQ(s.flgNameCol.size(), 3);
    EXPECT_EQ(s.flgNameCol[0].printCol, 2);
    EXPECT_EQ(s.flgNameCol[2].printCol, 5);
    EXPECT_EQ(s.flgNameCol[2].label, QStringLiteral("Email"));
    EXPECT_EQ(s.flgNameCol[0].shown, QStringLiteral("þ"));
    // The sort list: empty entry, Nom, Prénom, the four further columns (photo path included).
    EXPECT_EQ(s.cboTriListe().size(), 7);
    EXPECT_EQ(s.lstConditionsChamps.size(), 6);
    EXPECT_EQ(s.imageColumns(), (QStringList{QStringLiteral("Classe"), QStringLiteral("Ville"), QStringLiteral("Email")}));
    // Colour and copies of a new board: records 20 "0" (colour) and 21 "1".
    EXPECT_EQ(s.optColor, 1);
    EXPECT_EQ(s.txtCopies, QStringLiteral("1"));
    EXPECT_EQ(s.vscCopies, -1);
    EXPECT_EQ(s.fonts[0].name, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(s.fonts[4].color, 0x00C000u);
    EXPECT_EQ(s.picAlign, 4);
    EXPECT_EQ(s.sldSizeFont_Comment, 14);
    // A new board has no comment font size: the first opening creates it, and only it.
    EXPECT_EQ(r.saves, 1);
    EXPECT_EQ(b.text(QStringLiteral("PRINTCommentaires_SizeFont")), QStringLiteral("14"));
    // This second reading runs on the same board, so it also shows that the font size created
    // above was really kept and is not made again.
    EXPECT_EQ(loadPrintSettings(b.context()).saves, 0) << "a complete board needs no creation";
}

// Elements the reading creates when a board lacks them, with the value they get and show.
TEST(PrintLoad, CreatesMissingElementsAndSavesEach)
{
    // One text serves two checks: `created` must equal what the board holds afterwards and what
    // `shown` draws from the settings. Numeric settings are therefore turned into strings by their
    // lambda.
    struct Case {
        const char *tag;
        const char *created;
        std::function<QString(const PrintSettings &)> shown;
    };
    const std::vector<Case> cases = {
        {"PRINTTitre_PageGarde", "VISAGERIE", [](const PrintSettings &s) { return s.txtTitrePageGarde; }},
        {"PRINTBadgeTauxPhoto", "70", [](const PrintSettings &s) { return QString::number(s.tauxPhoto()); }},
        {"PRINTBadgeEntete_AAfficher", "1", [](const PrintSettings &s) { return QString::number(s.chkOption[8]); }},
        {"PRINTWidthTitle", "0", [](const PrintSettings &s) { return QString::number(s.titleScale()); }},
        {"PRINTConditions_Equation", "", [](const PrintSettings &s) { return s.txtEquaCond; }},
        {"IMAGE_View", "1", [](const PrintSettings &s) { return QString::number(s.chkIMAGES_View); }},
        {"PRINTCommentaires_Alignment", "4", [](const PrintSettings &s) { return QString::number(s.picAlign); }},
        {"PRINTCommentaires_SizeFont", "14", [](const PrintSettings &s) { return QString::number(s.sldSizeFont_Comment); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        PrintBoard b;
        // A new board still lacks its comment font size. Without this first reading, that element
        // would be created along with the removed one and the count of a single save would no
        // longer speak for the case alone.
        ASSERT_TRUE(loadPrintSettings(b.context()).ok); // the new board completed
        const QString tag = QString::fromUtf8(c.tag);
        b.remove(tag);
        // The counter is taken after the removal, so that only the saves of the second reading
        // enter the difference.
        const int before = b.saves;
        const PrintLoadResult r = loadPrintSettings(b.context());
        ASSERT_TRUE(r.ok) << r.message().toStdString();
        EXPECT_EQ(b.text(tag), QString::fromUtf8(c.created));
        EXPECT_EQ(c.shown(r.settings), QString::fromUtf8(c.created));
        EXPECT_EQ(b.saves - before, 1);
        // The file's bytes are searched, not just the document in memory. For the condition
        // equation, whose created value is empty, the tag in the file and the save count are the
        // real proof that the element was made.
        EXPECT_TRUE(b.fileBytes().contains(tag.toUtf8())) << "saved at once";
    }
}

TEST(PrintLoad, BoardWithoutOptionRecordsGainsAllTwentyFourInOrder)
{
    // The 24 records share one tag and are told apart by position alone, so a wrong order would
    // give a setting the value of its neighbour. The test therefore checks each position as well
    // as the count.
    PrintBoard b;
    ASSERT_TRUE(loadPrintSettings(b.context()).ok); // the new board completed
    // The records are removed until none is left, so the reading has to build the whole series and
    // cannot merely fill a gap in it.
    while (b.count(QStringLiteral("PRINTOption")) > 0)
        b.remove(QStringLiteral("PRINTOption"));
    const int before = b.saves;
    const PrintLoadResult r = loadPrintSettings(b.context());
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    ASSERT_EQ(b.count(QStringLiteral("PRINTOption")), 24);
    EXPECT_EQ(b.saves - before, 1) << "all made at once, saved once";
    for (int i = 0; i < 24; ++i) {
        // Three kinds of value are expected: record 15 must be "0", record 17 an empty text rather
        // than "0", and record 21 falls through both conditions to "1", which is the copy count.
        const QString v = b.attr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), i);
        // The values of a new board.
        const QString expected = (i == 15 || i == 20 || i == 22 || i == 23) ? QStringLiteral("0")
                                 : (i >= 16 && i <= 19)                      ? QString()
                                                                             : QStringLiteral("1");
        EXPECT_EQ(v, expected) << "record " << i;
    }
    EXPECT_EQ(r.settings.chkOption[0], 1);
    EXPECT_EQ(r.settings.optPages, 0);
    // Records 20 "0" and 21 "1": colour and one copy.
    EXPECT_EQ(r.settings.optColor, 1);
    EXPECT_EQ(r.settings.txtCopies, QStringLiteral("1"));
}

TEST(PrintLoad, ValuesTheControlsCannotTakeStopTheReading)
{
    struct Case {
        const char *what;
        std::function<void(PrintBoard &)> damage;
        int error;
    };
    // Each case sets a single value outside what its control accepts and leaves the rest of the
    // board as new, so the error can only come from that value. An empty text is another matter:
    // StoredFormsOfTheValues shows that an empty margin or photo share gets a replacement and the
    // reading goes on.
    const std::vector<Case> cases = {
        {"cells across 16", [](PrintBoard &b) { b.setText(QStringLiteral("PRINTPics_X"), QStringLiteral("16")); }, 380},
        {"cells down 0", [](PrintBoard &b) { b.setText(QStringLiteral("PRINTPics_Y"), QStringLiteral("0")); }, 380},
        {"margin 101",
         [](PrintBoard &b) { b.setAttr(QStringLiteral("PRINTMarge"), QStringLiteral("PRINTMargeValue"), QStringLiteral("101"), 3); },
         380},
        {"orientation 2", [](PrintBoard &b) { b.setText(QStringLiteral("PRINTOrientation"), QStringLiteral("2")); }, 380},
        {"title position 3", [](PrintBoard &b) { b.setText(QStringLiteral("PRINTTitre_Position"), QStringLiteral("3")); }, 380},
        {"photo share 95", [](PrintBoard &b) { b.setText(QStringLiteral("PRINTBadgeTauxPhoto"), QStringLiteral("95")); }, 380},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PrintBoard b;
        c.damage(b);
        // No earlier reading completes this board, so it still lacks its comment font size. Equal
        // bytes before and after show that a refused value leaves even that element unwritten.
        const QByteArray saved = b.fileBytes();
        const PrintLoadResult r = loadPrintSettings(b.context());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorNumber, c.error);
        // Only the fixed beginning of the message is compared; the number that follows it is
        // checked through `errorNumber`.
        EXPECT_TRUE(r.message().startsWith(QStringLiteral("Erreur d'exécution lors du chargement de frmPrint.\r\nErreur n°")));
        EXPECT_EQ(b.fileBytes(), saved) << "nothing was created, nothing written";
    }
}

// Settings whose absence stopped the reading with error 91: made again with a new board's value.
TEST(PrintLoad, MissingElementsAndGroupsAreMadeAgainAndTheReadingGoesOn)
{
    // `tag` and `position` name the element taken away, `value` the place looked at afterwards.
    // The two may differ: for a removed group, `value` reads an element that belonged to it, which
    // proves that the content came back and not just an empty group.
    struct Case {
        const char *what;
        const char *tag;
        int position;
        std::function<QString(PrintBoard &)> value;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"page title", "PRINTTitre_Texte", 0, [](PrintBoard &b) { return b.text(QStringLiteral("PRINTTitre_Texte")); },
         QString()},
        {"the sixth font", "PRINTFont", 5,
         [](PrintBoard &b) { return b.attr(QStringLiteral("PRINTFont"), QStringLiteral("PRINTFontName"), 5); },
         QStringLiteral("Tahoma")},
        {"a printed field", "PRINTCOL", 5,
         [](PrintBoard &b) { return b.attr(QStringLiteral("PRINTCOL"), QStringLiteral("PRINTNameCOL"), 5); },
         QStringLiteral("Email")},
        {"the sort levels", "PRINTTris", 0,
         [](PrintBoard &b) {
             // Position 2 is the third sort level, so the rebuilt group must hold its later levels
             // too.
             return b.attr(QStringLiteral("PRINTTri_SautLigne"), QStringLiteral("PRINTTriValue_SautLigne"), 2);
         },
         QStringLiteral("1")},
        {"the whole layout group, the cell header shown", "PRINTDisposition", 0,
         [](PrintBoard &b) { return b.text(QStringLiteral("PRINTBadgeEntete_AAfficher")); }, QStringLiteral("1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PrintBoard b;
        ASSERT_TRUE(loadPrintSettings(b.context()).ok); // the new board completed
        const QString tag = QString::fromUtf8(c.tag);
        // The count comes from the completed board, before the removal. For tags that occur
        // several times, such as PRINTFont, it shows that exactly one element was put back, while
        // `value` shows that it stands at its old position.
        const int count = b.count(tag);
        b.remove(tag, c.position);
        const int before = b.saves;
        const PrintLoadResult r = loadPrintSettings(b.context());
        ASSERT_TRUE(r.ok) << r.message().toStdString();
        EXPECT_EQ(b.count(tag), count);
        EXPECT_EQ(c.value(b), c.expected);
        EXPECT_EQ(b.saves - before, 1);
        // The bytes are kept after the repair, so the next reading can be shown to find nothing to
        // do. An element made at the wrong place or under another parent could be missed and made
        // again at each opening.
        const QByteArray saved = b.fileBytes();
        ASSERT_TRUE(loadPrintSettings(b.context()).ok);
        EXPECT_EQ(b.count(tag), count) << "made once";
        EXPECT_EQ(b.fileBytes(), saved) << "nothing more to make, nothing written";
    }
}

TEST(PrintLoad, NoPrinterStopsTheReading)
{
    // The board itself is a new one that reads without error elsewhere; only the context, asked
    // for without a printer, differs.
    PrintBoard b;
    const PrintLoadResult r = loadPrintSettings(b.context(false));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, 484);
}

TEST(PrintLoad, StoredFormsOfTheValues)
{
    PrintBoard b;
    const QChar s159 = printfixture::chr159();
    // The sort list has seven entries, 0 to 6, with the empty one first. So -1 and 12 both lie
    // outside it and fall back to entry 0, while 1 is a real choice, Nom.
    b.setAttr(QStringLiteral("PRINTTri"), QStringLiteral("PRINTTriValue"), QStringLiteral("-1"), 0);
    b.setAttr(QStringLiteral("PRINTTri"), QStringLiteral("PRINTTriValue"), QStringLiteral("12"), 1);
    b.setAttr(QStringLiteral("PRINTTri"), QStringLiteral("PRINTTriValue"), QStringLiteral("1"), 2);
    // The same colour is stored in two notations, hexadecimal between &H and & and plain decimal:
    // 49152 is 0xC000. Both must give the same number.
    b.setText(QStringLiteral("PRINTFontColor"), QStringLiteral("&H0000C000&"), 1);
    b.setText(QStringLiteral("PRINTFontColor"), QStringLiteral("49152"), 2);
    // Character 159 ends each entry of the list. Two in a row therefore enclose an empty entry,
    // which is kept, while the last one adds nothing: "1:a", "", "2:b".
    b.setAttr(QStringLiteral("PRINTConditions"), QStringLiteral("LIST_CONDITIONS"),
              QStringLiteral("1:a") + s159 + s159 + QStringLiteral("2:b") + s159);
    b.setText(QStringLiteral("PRINTWidthTitle"), QStringLiteral("-15"));
    // An element that is present but empty is not treated like a missing one: here the share
    // becomes 50, whereas a missing element is created with 70.
    b.setText(QStringLiteral("PRINTBadgeTauxPhoto"), QString());
    b.setText(QStringLiteral("PRINTCommentaires_Alignment"), QStringLiteral("12"));
    b.setText(QStringLiteral("PRINTType"), QStringLiteral("x"));
    b.setAttr(QStringLiteral("PRINTMarge"), QStringLiteral("PRINTMargeValue"), QString(), 0);
    b.setAttr(QStringLiteral("PRINTMarge"), QStringLiteral("PRINTMargeValue"), QString(), 4);
    // Position 2 is board column 2, the first row of the fields grid. With its mark emptied, the
    // row must still show the þ it has on a new board.
    b.setText(QStringLiteral("PRINTCheckedCOL"), QString(), 2);
    b.setAttr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), QStringLiteral("1"), 20);
    b.setAttr(QStringLiteral("PRINTOption"), QStringLiteral("PRINTOptionValue"), QStringLiteral("0"), 21);
    // Character 160 separates the lines of the stored title. It becomes a line break, and the
    // blanks around each line are dropped.
    b.setText(QStringLiteral("PRINTTitre_Texte"), QStringLiteral("  Ligne 1 ") + printfixture::chr160() + QStringLiteral(" Ligne 2"));

    const PrintLoadResult r = loadPrintSettings(b.context());
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    const PrintSettings &s = r.settings;
    EXPECT_EQ(s.cboTri[0], 0) << "-1 selects the empty entry";
    EXPECT_EQ(s.cboTri[1], 0) << "a position past the end selects the empty entry";
    EXPECT_EQ(s.cboTri[2], 1);
    EXPECT_EQ(s.fonts[1].color, s.fonts[2].color);
    EXPECT_EQ(s.fonts[1].color, 0x00C000u);
    EXPECT_EQ(s.lstListeConditions, (QStringList{QStringLiteral("1:a"), QString(), QStringLiteral("2:b")}));
    EXPECT_EQ(printScaleList().at(s.cboPicTitre), QStringLiteral("-15"));
    EXPECT_EQ(s.tauxPhoto(), 50);
    EXPECT_EQ(s.picAlign, -1) << "a zone with no box marks none";
    EXPECT_EQ(s.optFormat, -1) << "a stored format that is no number selects none";
    EXPECT_EQ(s.vsbMarge[0], 20);
    EXPECT_EQ(s.vsbMarge[4], 5);
    EXPECT_EQ(s.flgNameCol[0].shown, QStringLiteral("þ"));
    EXPECT_EQ(s.optColor, 0) << "record 20 at 1 is grey";
    EXPECT_EQ(s.txtCopies, QStringLiteral("1")) << "a copy count of 0 is one copy";
    EXPECT_EQ(s.txtTitre, QStringLiteral("Ligne 1\r\nLigne 2"));
}

TEST(PrintLoad, PicturesThatCannotBeShownKeepTheirPaths)
{
    PrintBoard b;
    const QString notAPicture = b.dir.filePath(QStringLiteral("titre.jpg"));
    {
        // The inner block closes the file before the reading opens it, so the text is on disk by
        // then. The file exists under a picture's name but cannot be decoded, unlike `gone`, which
        // is never created.
        QFile f(notAPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ceci n'est pas une image");
    }
    const QString gone = b.dir.filePath(QStringLiteral("parti.jpg"));
    b.setText(QStringLiteral("PRINTPicTitle"), notAPicture);
    b.setAttr(QStringLiteral("PRINTLogo"), QStringLiteral("PRINTLogo_Path"), gone);
    const PrintLoadResult r = loadPrintSettings(b.context());
    ASSERT_TRUE(r.ok) << r.message().toStdString();
    EXPECT_TRUE(r.settings.picTitre.isEmpty());
    EXPECT_TRUE(r.settings.Chemin_Logo.isEmpty());
    EXPECT_EQ(r.warnings.size(), 1) << "the unreadable title picture is noted; a missing file is not";
    // The settings show no picture, yet the board must keep both paths; clearing them during a
    // reading would lose the user's choice over a file that may only be absent for now.
    EXPECT_EQ(b.text(QStringLiteral("PRINTPicTitle")), notAPicture);
    EXPECT_EQ(b.attr(QStringLiteral("PRINTLogo"), QStringLiteral("PRINTLogo_Path")), gone);

    // The counterpart with a real picture: once the file exists and decodes, the same element
    // yields its path.
    const QString logo = b.dir.filePath(QStringLiteral("logo.png"));
    QImage(40, 10, QImage::Format_RGB32).save(logo);
    b.setAttr(QStringLiteral("PRINTLogo"), QStringLiteral("PRINTLogo_Path"), logo);
    EXPECT_EQ(loadPrintSettings(b.context()).settings.Chemin_Logo, logo);
}

TEST(PrintLoad, SortLevelOnAColumnFillsItsGridFromTheAssistedInput)
{
    PrintBoard b;
    // The stored number is a position in the sort list, not a board column: 0 is the empty entry,
    // 1 Nom, 2 Prénom, 3 Classe. The same column is number 2 on the board, hence the position 2
    // used for HIERARCol below.
    b.setAttr(QStringLiteral("PRINTTri"), QStringLiteral("PRINTTriValue"), QStringLiteral("3"), 0); // Classe
    b.setText(QStringLiteral("PRINTTriOrdre"), QStringLiteral("1"), 0);
    const PrintLoadResult r = loadPrintSettings(b.context());
    ASSERT_TRUE(r.ok);
    // With the order at 1 the grid lists the values in reverse of the order kept in HIERARCol:
    // Sixième, Cinquième, Quatrième there, Quatrième first here.
    EXPECT_EQ(r.settings.flgTri[0],
              (QStringList{QStringLiteral("Quatrième"), QStringLiteral("Cinquième"), QStringLiteral("Sixième")}));
    EXPECT_EQ(r.settings.chkTri[0], 1);
    // The order taken from the assisted input is kept in the document (not saved by itself).
    EXPECT_EQ(b.attr(QStringLiteral("HIERARCol"), QStringLiteral("HIERARValue"), 2),
              QStringLiteral("Sixième") + printfixture::chr159() + QStringLiteral("Cinquième") + printfixture::chr159()
                  + QStringLiteral("Quatrième"));
}
