// Business cards written over the cards of an earlier run: each new card is complete and valid, an
// old card stays whole until its new one is complete, and a job that fails midway keeps the old card
// of every person whose new card was not written.
#include "PrivateMounts.h"
#include "Fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace pltest;
using namespace ombrix;
using pdflayouts::PdfJobResult;

namespace {
class Cards : public LayoutTest {
protected:
    QList<Person> pupils(const QString &function, int w = 60, int h = 80)
    {
        QList<Person> people;
        for (int i = 0; i < 6; ++i)
            people.append({QStringLiteral("Eleve%1").arg(i), QStringLiteral("Jean"), QStringLiteral("Sixième"), function,
                           photo(i, w, h)});
        return people;
    }
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    static QStringList workFiles(const QString &folder)
    {
        return QDir(folder).entryList({QStringLiteral(".*ombrix-*")}, QDir::Files | QDir::Hidden);
    }
    // `count` files in `folder` at the cards' names of the pupils, none of them a card: "older card <i>".
    static QStringList olderFiles(const QString &folder, int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            paths << folder + QStringLiteral("/Eleve%1 Jean.pdf").arg(i);
            QFile old(paths.last());
            if (!old.open(QIODevice::WriteOnly) || old.write(QByteArray("older card ") + QByteArray::number(i)) < 0)
                ADD_FAILURE() << "cannot write " << paths.last().toStdString();
        }
        return paths;
    }
};
} // namespace

TEST_F(Cards, CardsOverExistingCardsAreCompleteAndValid)
{
    settings.optFormat = 6;
    setPersons(pupils(QStringLiteral("Délégué")));
    auto r = exportBoard(entries());
    ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
    ASSERT_EQ(r.files.size(), 6);
    // The same persons again with another function: every card replaced, complete and valid.
    setPersons(pupils(QStringLiteral("Secrétaire")));
    r = exportBoard(entries());
    ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
    ASSERT_EQ(r.files.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const QString card = dir.filePath(QStringLiteral("Eleve%1 Jean.pdf").arg(i));
        SCOPED_TRACE(card.toStdString());
        EXPECT_EQ(r.files[i], card);
        QString report;
        EXPECT_TRUE(qpdfClean(card, &report)) << report.toStdString();
        EXPECT_EQ(imageCount(card), 1);
        const QString t = text(card);
        EXPECT_TRUE(t.contains(QStringLiteral("Secrétaire"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("Délégué")));
    }
    EXPECT_TRUE(workFiles(dir.path()).isEmpty()) << workFiles(dir.path()).join(u' ').toStdString();
    EXPECT_TRUE(boxes->boxes().isEmpty());
}

// The disk fills up while the third or fourth card is written: the cards written whole before it are
// in place, the card under way and the ones after it keep their old files whole, no work file is
// left, and the box names the card and the cause.
TEST_F(Cards, AJobThatFailsMidwayKeepsTheOldCardsWhole)
{
    settings.optFormat = 6;
    setPersons(pupils(QStringLiteral("Délégué"), 300, 240));
    // One card's size, measured in a folder of its own.
    const QString trial = dir.filePath("essai");
    ASSERT_TRUE(QDir().mkpath(trial));
    settings.dibPDF = trial;
    auto r = exportBoard(entries());
    ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
    const qint64 card = QFileInfo(r.files.value(0)).size();
    ASSERT_GT(card, 8000);

    const QString folder = dir.filePath("cartes");
    ASSERT_TRUE(QDir().mkpath(folder));
    PrivateMounts mounts;
    if (!mounts.active())
        GTEST_SKIP() << mounts.why().toStdString();
    // Room for the six old cards (a page each) and about three new ones.
    ASSERT_TRUE(mounts.mountSmallTmpfs(folder, 6 * 4096 + card * 3 - card / 2)) << mounts.why().toStdString();
    const QStringList paths = olderFiles(folder, 6);
    settings.dibPDF = folder;
    boxes->clear();
    // The old files are no cards of the program: "Oui" to the one question that asks to replace them.
    boxes->queue(vbYes);
    r = exportBoard(entries());
    EXPECT_EQ(r.status, PdfJobResult::Failed);
    EXPECT_EQ(r.errorNumber, 61);
    ASSERT_EQ(boxes->boxes().size(), 2);
    EXPECT_TRUE(boxes->boxes()[0].text.contains(QStringLiteral("Voulez-vous remplacer ces fichiers")));
    const QString box = boxes->boxes()[1].text;
    EXPECT_TRUE(box.contains(QStringLiteral("n'a pas pu être écrit : Disque plein."))) << box.toStdString();
    ASSERT_GE(r.files.size(), 1);
    ASSERT_LE(r.files.size(), 4);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        if (i < r.files.size()) {
            EXPECT_EQ(r.files[i], paths[i]);
            QString report;
            EXPECT_TRUE(qpdfClean(paths[i], &report)) << report.toStdString();
        } else {
            EXPECT_EQ(readAll(paths[i]), QByteArray("older card ") + QByteArray::number(i));
        }
    }
    // The card under way is the one the box names.
    EXPECT_TRUE(box.contains(QStringLiteral("Le fichier ") + paths[r.files.size()])) << box.toStdString();
    EXPECT_TRUE(workFiles(folder).isEmpty()) << workFiles(folder).join(u' ').toStdString();
}

// A card of a camera photo ends with its last megabyte still being written, and goes to the batch
// while the next card is laid out. The disk fills up in that last part: of the first card (its
// failure then comes while the second card is under way) or of the last one. The box names the card
// that failed, the cards before it are in place, that card and the ones after it keep their old
// files whole, and no work file is left.
TEST_F(Cards, ADiskFullInTheLastWritesOfACardNamesThatCard)
{
    settings.optFormat = 6;
    QList<Person> people = pupils(QStringLiteral("Délégué")).mid(0, 2);
    for (int i = 0; i < people.size(); ++i) {
        // The photo made 2.6 MB by comments after its start: more than one unit of the writer.
        const QByteArray jpeg = readAll(people[i].photo);
        QByteArray large = jpeg.left(2);
        for (int k = 0; k < 40; ++k)
            large.append("\xFF\xFE\xFF\xFF", 4).append(QByteArray(65533, char('a' + (i + k) % 26)));
        large.append(jpeg.mid(2));
        people[i].photo = dir.filePath(QStringLiteral("grande%1.jpg").arg(i));
        QFile f(people[i].photo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(large) == large.size());
    }
    setPersons(people);
    // Each card's size, measured in a folder of its own.
    const QString trial = dir.filePath("essai");
    ASSERT_TRUE(QDir().mkpath(trial));
    settings.dibPDF = trial;
    auto r = exportBoard(entries());
    ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
    ASSERT_EQ(r.files.size(), 2);
    QList<qint64> pages;
    for (const QString &card : r.files) {
        const qint64 size = QFileInfo(card).size();
        ASSERT_GT(size, qint64(2) << 20);
        pages.append((size + 4095) / 4096);
    }
    PrivateMounts mounts;
    if (!mounts.active())
        GTEST_SKIP() << mounts.why().toStdString();
    for (const int failing : {0, 1}) {
        SCOPED_TRACE(failing == 0 ? "the first card" : "the last card");
        const QString folder = dir.filePath(QStringLiteral("cartes%1").arg(failing));
        ASSERT_TRUE(QDir().mkpath(folder));
        // Room for the two old cards (a page each), the cards before the failing one, and that one
        // but its last page.
        qint64 room = 2 * 4096 + (pages[failing] - 1) * 4096;
        for (int i = 0; i < failing; ++i)
            room += pages[i] * 4096;
        ASSERT_TRUE(mounts.mountSmallTmpfs(folder, room)) << mounts.why().toStdString();
        const QStringList paths = olderFiles(folder, 2);
        settings.dibPDF = folder;
        boxes->clear();
        boxes->queue(vbYes); // the old files are no cards of the program: replaced
        r = exportBoard(entries());
        EXPECT_EQ(r.status, PdfJobResult::Failed);
        EXPECT_EQ(r.errorNumber, 61);
        ASSERT_EQ(boxes->boxes().size(), 2);
        const QString box = boxes->boxes()[1].text;
        EXPECT_TRUE(box.contains(QStringLiteral("Le fichier ") + paths[failing]
                                 + QStringLiteral(" n'a pas pu être écrit : Disque plein.")))
            << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("Le fichier ") + paths[failing] + QStringLiteral(" n'a pas été écrit.")))
            << box.toStdString();
        EXPECT_EQ(r.files, paths.mid(0, failing));
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(paths[i].toStdString());
            if (i < failing) {
                QString report;
                EXPECT_TRUE(qpdfClean(paths[i], &report)) << report.toStdString();
            } else {
                EXPECT_EQ(readAll(paths[i]), QByteArray("older card ") + QByteArray::number(i));
            }
        }
        EXPECT_TRUE(workFiles(folder).isEmpty()) << workFiles(folder).join(u' ').toStdString();
    }
}

// What stands at a card's name in the cards' folder and is not one of the program's cards (listed in
// its record, unchanged): a link to a letter or to a card elsewhere, a dangling link, a school's PDF
// whose document information says it is a card. One question for the run, opening on "Non": "Non"
// leaves it as it is; "Oui" replaces the folder's entry itself by the card. A folder named like a card
// is named in a French box and keeps its place; the other cards are written. Nothing outside the
// cards' folder is ever written or created.
TEST_F(Cards, WhatTheProgramDidNotWriteIsAskedAboutAndNoLinkIsWrittenThrough)
{
    settings.optFormat = 6;
    setPersons({{QStringLiteral("Zola"), QStringLiteral("Emile"), QStringLiteral("Sixième"), QStringLiteral("Délégué"), photo(1)},
                {QStringLiteral("Dupont"), QStringLiteral("Marie"), QStringLiteral("Sixième"), QString(), photo(2)},
                {QStringLiteral("Martin"), QStringLiteral("Anne"), QStringLiteral("Sixième"), QString(), photo(3)}});
    // A card of the program, written into another folder: its bytes carry the card's /Creator.
    const QString trial = dir.filePath("essai");
    ASSERT_TRUE(QDir().mkpath(trial));
    settings.dibPDF = trial;
    ASSERT_EQ(exportBoard(entries()).status, PdfJobResult::Written);
    const QByteArray aCard = readAll(trial + QStringLiteral("/Zola Emile.pdf"));
    ASSERT_TRUE(aCard.contains("/Creator")) << "no card made";

    const QString outside = dir.filePath("dehors");
    const QString cards = dir.filePath("cartes");
    const QString zola = cards + QStringLiteral("/Zola Emile.pdf");
    enum Kind { LinkToLetter, LinkToCard, DanglingLink, SchoolsPdf };
    const struct {
        const char *what;
        Kind kind;
    } cases[] = {{"a link to a letter elsewhere", LinkToLetter},
                 {"a link to a card elsewhere", LinkToCard},
                 {"a dangling link", DanglingLink},
                 {"a school's PDF whose Creator says it is a card", SchoolsPdf}};
    const auto outsideFiles = [&] {
        QStringList listing;
        for (const QString &n : QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            listing << n + u'=' + QString::fromLatin1(readAll(outside + u'/' + n).toHex());
        return listing;
    };
    for (const auto &c : cases) {
        for (const int answer : {vbNo, vbYes}) {
            SCOPED_TRACE(std::string(c.what) + (answer == vbYes ? ", Oui" : ", Non"));
            QDir(outside).removeRecursively();
            QDir(cards).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(outside) && QDir().mkpath(cards + QStringLiteral("/Dupont Marie.pdf")));
            QFile letter(outside + QStringLiteral("/lettre.pdf"));
            ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
            letter.write("%PDF-1.4 lettre au ministre");
            letter.close();
            QFile elsewhere(outside + QStringLiteral("/carte.pdf"));
            ASSERT_TRUE(elsewhere.open(QIODevice::WriteOnly));
            elsewhere.write(aCard);
            elsewhere.close();
            QFile inFolder(cards + QStringLiteral("/Dupont Marie.pdf/note.txt"));
            ASSERT_TRUE(inFolder.open(QIODevice::WriteOnly));
            inFolder.write("à garder");
            inFolder.close();
            QString linkTarget;
            switch (c.kind) {
            case LinkToLetter: linkTarget = outside + QStringLiteral("/lettre.pdf"); break;
            case LinkToCard: linkTarget = outside + QStringLiteral("/carte.pdf"); break;
            case DanglingLink: linkTarget = outside + QStringLiteral("/absente.pdf"); break;
            case SchoolsPdf: {
                QFile own(zola);
                ASSERT_TRUE(own.open(QIODevice::WriteOnly));
                own.write(aCard);
            } break;
            }
            if (!linkTarget.isEmpty()) {
                ASSERT_TRUE(QFile::link(linkTarget, zola));
            }
            const QStringList outsideBefore = outsideFiles();

            settings.dibPDF = cards;
            boxes->clear();
            boxes->queue(vbOK); // the box that names the folder
            boxes->queue(answer);
            const PdfJobResult r = exportBoard(entries());
            ASSERT_EQ(r.status, PdfJobResult::Written) << r.errorText.toStdString();
            ASSERT_EQ(boxes->boxes().size(), 2);
            const MsgBoxResponder::Box folderBox = boxes->boxes()[0];
            EXPECT_EQ(folderBox.style & 0x70, vbExclamation);
            EXPECT_TRUE(folderBox.text.contains(QStringLiteral("\r\n - Dupont Marie.pdf"))) << folderBox.text.toStdString();
            EXPECT_FALSE(folderBox.text.contains(QStringLiteral("Erreur")));
            const MsgBoxResponder::Box question = boxes->boxes()[1];
            EXPECT_EQ(question.openingAnswer(), vbNo);
            EXPECT_TRUE(question.text.contains(QStringLiteral("\r\n - Zola Emile.pdf\r\n"))) << question.text.toStdString();

            EXPECT_EQ(outsideFiles(), outsideBefore);
            EXPECT_EQ(readAll(cards + QStringLiteral("/Dupont Marie.pdf/note.txt")), QByteArray("à garder"));
            EXPECT_TRUE(text(cards + QStringLiteral("/Martin Anne.pdf")).contains(QStringLiteral("Martin")));
            const QFileInfo entry(zola);
            if (answer == vbNo) {
                EXPECT_EQ(r.files, QStringList{cards + QStringLiteral("/Martin Anne.pdf")});
                EXPECT_EQ(entry.isSymLink(), !linkTarget.isEmpty());
                if (linkTarget.isEmpty()) {
                    EXPECT_EQ(readAll(zola), aCard);
                } else {
                    EXPECT_EQ(entry.symLinkTarget(), linkTarget);
                }
            } else {
                EXPECT_EQ(r.files, (QStringList{zola, cards + QStringLiteral("/Martin Anne.pdf")}));
                EXPECT_FALSE(entry.isSymLink());
                EXPECT_TRUE(text(zola).contains(QStringLiteral("Zola")));
            }
        }
    }
}
