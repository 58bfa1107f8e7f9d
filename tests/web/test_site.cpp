// The site files: the old site is replaced only once the new one is whole; refused folders,
// nothing to export and failures leave it as it was; photo copies; no link followed.
#include "AnswerProbe.h"
#include "Fixture.h"
#include "PhonePhotos.h"
#include "PrivateMounts.h"
#include "platform/files/WrittenFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QCoreApplication>
#include <QHash>
#include <QThread>
#include <QUrl>

#include <atomic>

using namespace ombrix;
using namespace ombrix::web;
using namespace ombrix::webtest;

namespace {

class Site : public WebBoardTest {
protected:
    void writeFile(const QString &path, const QByteArray &bytes = "ancien")
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A page as this program writes it: its mark in its head.
    static QByteArray ourPage(const QByteArray &text = "ancien")
    {
        return "<html>\r\n<head>\r\n<title>Visagerie</title>\r\n" + pageMark().toLatin1() + "\r\n</head>\r\n<body>"
               + text + "</body>\r\n</html>\r\n";
    }
    // Lists the files as this program's in the folder's record, as an export that wrote them does.
    void recordAsWritten(const QStringList &relatives)
    {
        WrittenFiles record(out(), kSiteRecord);
        record.load();
        for (const QString &r : relatives)
            ASSERT_TRUE(record.noteAsOnDisk(r)) << qPrintable(r);
        ASSERT_TRUE(record.save());
    }
    bool recorded(const QString &relative) const
    {
        WrittenFiles record(out(), kSiteRecord);
        record.load();
        return record.holds(relative);
    }
    // An old site written by this program: two pages (one of another board), a photo copy, all in
    // the record; beside it, files of the user's: a page, a note, pictures, a hidden file, a
    // sub-folder, and the names-only list of pictures of older versions.
    void oldSite()
    {
        writeFile(page(QStringLiteral("classe_bio.htm")), ourPage());
        writeFile(page(QStringLiteral("autre_visagerie.HTM")), ourPage());
        writeFile(page(QStringLiteral("ombrix_images/vieille.jpg")));
        writeFile(page(QStringLiteral("ombrix_images/.ombrix_images.lst")), "vieille.jpg\n");
        recordAsWritten({"classe_bio.htm", "autre_visagerie.HTM", "ombrix_images/vieille.jpg"});
        writeFile(page(QStringLiteral("ecole.htm")));
        writeFile(page(QStringLiteral("notes.txt")));
        writeFile(page(QStringLiteral("ombrix_images/Thumbs.db")));
        writeFile(page(QStringLiteral("ombrix_images/.cache")));
        writeFile(page(QStringLiteral("ombrix_images/sous/garde.txt")));
    }
    bool oldSiteWhole()
    {
        for (const char *f : {"classe_bio.htm", "autre_visagerie.HTM"})
            if (bytes(page(QString::fromUtf8(f))) != ourPage())
                return false;
        for (const char *f : {"ecole.htm", "notes.txt", "ombrix_images/vieille.jpg", "ombrix_images/Thumbs.db",
                              "ombrix_images/sous/garde.txt"})
            if (bytes(page(QString::fromUtf8(f))) != "ancien")
                return false;
        return true;
    }
    static QByteArray bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(absent)");
    }
    // Every file under the output folder (staging folders left out) with its bytes.
    QMap<QString, QByteArray> snapshot() const { return filesIn(out()); }
    // Every file under `folder` with its bytes (a link: what it leads to; a dangling one: "(absent)").
    static QMap<QString, QByteArray> filesIn(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString rel = QDir(folder).relativeFilePath(path);
            if (!rel.startsWith(QLatin1String(".ombrix_pages_")))
                files.insert(rel, bytes(path));
        }
        return files;
    }
    // The staging folders in the output folder.
    QStringList leftovers() const
    {
        const QRegularExpression staging(QStringLiteral("^\\.ombrix_pages_[A-Za-z0-9]{6}$"));
        return QDir(out()).entryList({QStringLiteral(".ombrix_pages_*")}, QDir::Dirs | QDir::Hidden).filter(staging);
    }
};

} // namespace

TEST_F(Site, NewSiteReplacesTheOldOneWhole)
{
    oldSite();
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Léa"), QStringLiteral("Chimie"), {}, jpeg("d.jpg", 30, 40), {}}});
    const WebJobResult r = exportSite();
    ASSERT_EQ(r.status, WebJobResult::Written);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Création des pages web terminée.")}); // nothing asked
    EXPECT_EQ(QDir(out()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{kSiteRecord, "classe_chimie.htm", "ecole.htm", "notes.txt"}));
    EXPECT_EQ(QDir(page("ombrix_images")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{".cache", "d.jpg", "Thumbs.db"}));
    WrittenFiles record(out(), kSiteRecord);
    record.load();
    EXPECT_EQ(record.listed(), (QStringList{"classe_chimie.htm", "ombrix_images/d.jpg"}));
    EXPECT_TRUE(record.holds(QStringLiteral("classe_chimie.htm")));
    EXPECT_TRUE(record.holds(QStringLiteral("ombrix_images/d.jpg")));
    for (const char *f : {"ecole.htm", "notes.txt", "ombrix_images/Thumbs.db", "ombrix_images/sous/garde.txt"})
        EXPECT_EQ(bytes(page(QString::fromUtf8(f))), "ancien") << f;
    EXPECT_TRUE(leftovers().isEmpty());
}

// A folder that holds the school's own site: its index.htm, contact.htm and a picture in
// ombrix_images. The export removes none of them; the pages and pictures whose names it must write
// are replaced only after a question that opens on "Non": "Non" leaves the folder as it was, byte
// for byte; "Oui" replaces those alone. A later export removes its own earlier pages and pictures,
// and still nothing of the school's, without asking again.
TEST_F(Site, TheSchoolsOwnSiteStaysAndWhatTheExportMustReplaceIsAskedFirst)
{
    writeFile(page(QStringLiteral("index.htm")), "<html><body>Accueil de l'école</body></html>");
    writeFile(page(QStringLiteral("contact.htm")), "<html><body>Contact</body></html>");
    writeFile(page(QStringLiteral("ombrix_images/logo.png")), "logo de l'école");
    writeFile(page(QStringLiteral("ombrix_images/durand.jpg")), "photo de l'école");
    settings.cboTri[0] = 1; // a page per name, and the index
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Léa"), QStringLiteral("Chimie"), {}, jpeg("durand.jpg", 30, 40), {}},
                {QStringLiteral("Petit"), QStringLiteral("Jo"), QStringLiteral("Bio"), {}, jpeg("petit.jpg", 30, 40), {}}});
    const QMap<QString, QByteArray> school = snapshot();

    boxes->queue(vbNo);
    EXPECT_EQ(exportSite().status, WebJobResult::Declined);
    ASSERT_EQ(boxes->boxes().size(), 1);
    const MsgBoxResponder::Box question = boxes->boxes()[0];
    EXPECT_EQ(question.openingAnswer(), vbNo);
    EXPECT_EQ(question.style & 7, vbYesNo);
    EXPECT_EQ(question.title, QStringLiteral("OMBRIX - pages HTML"));
    EXPECT_EQ(question.text, QStringLiteral("Le répertoire %1 contient des fichiers qui n'ont pas été créés par OMBRIX et "
                                            "que les pages web remplaceraient :\r\n- index.htm\r\n"
                                            "- ombrix_images/durand.jpg\r\n\r\nVoulez-vous remplacer ces fichiers ?\r\n"
                                            "Si vous répondez Non, aucune page n'est créée et ces fichiers sont conservés.")
                                 .arg(out()));
    EXPECT_EQ(snapshot(), school);
    EXPECT_TRUE(leftovers().isEmpty());

    boxes->clear();
    boxes->queue(vbYes);
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    EXPECT_EQ(boxes->boxes().size(), 2); // the question, the end
    EXPECT_TRUE(recorded(QStringLiteral("index.htm")));
    EXPECT_EQ(bytes(page(QStringLiteral("ombrix_images/durand.jpg"))), bytes(dir.path() + QStringLiteral("/photos/durand.jpg")));
    EXPECT_EQ(bytes(page(QStringLiteral("contact.htm"))), school.value(QStringLiteral("contact.htm")));
    EXPECT_EQ(bytes(page(QStringLiteral("ombrix_images/logo.png"))), school.value(QStringLiteral("ombrix_images/logo.png")));
    const QStringList firstPages = QDir(out()).entryList({QStringLiteral("*.htm")}, QDir::Files);
    EXPECT_EQ(firstPages.size(), 4) << firstPages.join(u' ').toStdString(); // index, two names, contact

    // Another export, of another person: no question; the pages and pictures of the first go.
    boxes->clear();
    setPersons({{QStringLiteral("Moreau"), QStringLiteral("Luc"), QStringLiteral("Bio"), {}, jpeg("moreau.jpg", 30, 40), {}}});
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Création des pages web terminée.")});
    const QStringList pages = QDir(out()).entryList({QStringLiteral("*.htm")}, QDir::Files);
    EXPECT_EQ(pages.size(), 3) << pages.join(u' ').toStdString(); // index, one name, contact
    EXPECT_TRUE(pages.contains(QStringLiteral("contact.htm")));
    EXPECT_EQ(bytes(page(QStringLiteral("contact.htm"))), school.value(QStringLiteral("contact.htm")));
    EXPECT_EQ(QDir(page("ombrix_images")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"logo.png", "moreau.jpg"}));
    EXPECT_EQ(bytes(page(QStringLiteral("ombrix_images/logo.png"))), school.value(QStringLiteral("ombrix_images/logo.png")));
}

// The photo copies, the sync of the new site to disk and its swap for the old one run aside while
// the window answers (the probe holds each such work until the window's thread served its events).
TEST_F(Site, CopiesSyncAndSwapRunAsideWhileTheWindowAnswers)
{
    oldSite();
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Léa"), QStringLiteral("Chimie"), {}, jpeg("d.jpg", 30, 40), {}},
                {QStringLiteral("Petit"), QStringLiteral("Paul"), QStringLiteral("Chimie"), {}, jpeg("p.jpg", 30, 40), {}}});
    ::testsupport::LoopingProgressWindow looping;
    setProgressWindow(&looping);
    ::testsupport::AnswerProbe probe;
    const WebJobResult r = exportSite();
    ASSERT_EQ(r.status, WebJobResult::Written);
    EXPECT_EQ(probe.held(), 3); // two photos copied, then the sync and swap
    EXPECT_EQ(probe.answered(), 3);
    EXPECT_EQ(QDir(out()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{kSiteRecord, "classe_chimie.htm", "ecole.htm", "notes.txt"}));
    EXPECT_EQ(QDir(page("ombrix_images")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{".cache", "d.jpg", "p.jpg", "Thumbs.db"}));
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_EQ(looping.unloads, 1);
}

// The pages go on while the photos are copied: the first copy is held on its worker until the
// export's thread has reached the last person, which it does only if it never waits for a copy
// before the end; then every copy is whole in the new site.
TEST_F(Site, PagesGoOnWhileThePhotosAreCopied)
{
    struct WatchedProgress : SilentProgressWindow {
        void setValue(int v) override
        {
            SilentProgressWindow::setValue(v);
            reached = v;
        }
        std::atomic<int> reached{0};
    };
    WatchedProgress watched;
    setProgressWindow(&watched);
    const QStringList photos = {jpeg("a.jpg", 30, 40), jpeg("b.jpg", 40, 30), jpeg("c.jpg", 30, 30)};
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Léa"), QStringLiteral("Chimie"), {}, photos[0], {}},
                {QStringLiteral("Petit"), QStringLiteral("Paul"), QStringLiteral("Chimie"), {}, photos[1], {}},
                {QStringLiteral("Roux"), QStringLiteral("Al"), QStringLiteral("Chimie"), {}, photos[2], {}}});
    std::atomic<int> gates{0};
    std::atomic<bool> wentOn{false};
    setAsideGate([&] {
        if (gates++ != 0)
            return;
        for (int i = 0; i < 3000 && watched.reached < 3; ++i)
            QThread::msleep(1);
        wentOn = watched.reached >= 3;
    });
    const WebJobResult r = exportSite();
    setAsideGate({});
    ASSERT_EQ(r.status, WebJobResult::Written);
    EXPECT_TRUE(wentOn);
    EXPECT_EQ(gates, 4); // three copies, then the sync and swap
    for (const QString &photo : photos) {
        QFile copy(page(QStringLiteral("ombrix_images/") + QFileInfo(photo).fileName()));
        QFile source(photo);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly)) << qPrintable(photo);
        EXPECT_EQ(copy.readAll(), source.readAll());
    }
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(Site, NothingExportableKeepsTheOldSite)
{
    oldSite();
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Léa"), QStringLiteral("Chimie"), {}, {}, {}}});
    EXPECT_EQ(exportEntries({}).status, WebJobResult::NothingToExport);
    EXPECT_EQ(boxTexts(), QStringList{"Aucune page HTML ne peut être créée en fonction\r\nde vos filtres et conditions."});
    EXPECT_EQ(boxes->boxes()[0].title, QStringLiteral("OMBRIX - pages HTML"));
    EXPECT_TRUE(oldSiteWhole());
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(Site, FoldersThatCannotTakePages)
{
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Léa"), QStringLiteral("Chimie"), {}, {}, {}}});
    const QString cases[] = {QString(), QStringLiteral("   "), QStringLiteral("site"), QStringLiteral("C:\\Pages"),
                             QStringLiteral("/"), QStringLiteral("/.."), dir.path() + QStringLiteral("/disparu")};
    for (const QString &folder : cases) {
        boxes->clear();
        settings.txtDirWWW = folder;
        EXPECT_EQ(exportSite().status, WebJobResult::FolderRefused) << qPrintable(folder);
        EXPECT_EQ(boxTexts(), QStringList{"Le répertoire " + folder + " ne peut pas recevoir les pages web."});
        EXPECT_EQ(boxes->boxes().value(0).title, QStringLiteral("OMBRIX - pages HTML"));
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/ombrix_images")));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/disparu")));
}

TEST_F(Site, ReadOnlyFolder)
{
    oldSite();
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Léa"), QStringLiteral("Chimie"), {}, {}, {}}});
    QFile::setPermissions(out(), QFile::ReadOwner | QFile::ExeOwner);
    const WebJobResult r = exportSite();
    QFile::setPermissions(out(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The superuser may still write there; anybody else is told, and the old site stays.
    if (r.status == WebJobResult::Written) {
        EXPECT_TRUE(QFile::exists(page(QStringLiteral("classe_chimie.htm"))));
    } else {
        EXPECT_EQ(r.status, WebJobResult::FolderRefused);
        EXPECT_EQ(boxTexts(), QStringList{"Le répertoire " + out() + " ne peut pas recevoir les pages web."});
        EXPECT_TRUE(oldSiteWhole());
    }
}

TEST_F(Site, AFailedStepKeepsTheOldSiteAndSaysSo)
{
    // A folder so deep that a photo copy's path is longer than the system allows: the pages fit,
    // the copy fails.
    QString deep = out();
    while (deep.size() < 3900)
        deep += QStringLiteral("/") + QString(100, u'd');
    ASSERT_TRUE(QDir().mkpath(deep));
    settings.txtDirWWW = deep;
    QFile old(deep + QStringLiteral("/classe_chimie.htm"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("ancien");
    old.close();
    const QString photo = jpeg(QString(200, u'p') + QStringLiteral(".jpg"), 10, 10);
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Léa"), QStringLiteral("Chimie"), {}, photo, {}}});
    const WebJobResult r = exportSite();
    EXPECT_EQ(r.status, WebJobResult::Failed);
    // The file named is the copy that could not be made, where the site would have held it.
    EXPECT_TRUE(r.errorFile.startsWith(deep + QStringLiteral("/ombrix_images/ppp"))) << qPrintable(r.errorFile);
    EXPECT_TRUE(r.errorFile.endsWith(QStringLiteral("p.jpg")));
    ASSERT_EQ(boxes->boxes().size(), 1);
    EXPECT_EQ(boxes->boxes()[0].title, QStringLiteral("OMBRIX - Erreur d'exécution"));
    EXPECT_TRUE(boxes->boxes()[0].text.startsWith(QStringLiteral("Erreur d'exécution n°75 dans la procédure HTML_Export_Pages")));
    EXPECT_TRUE(boxes->boxes()[0].text.contains(QStringLiteral("Message d'erreur : Nom de fichier trop long.\r\nFichier : ")
                                                + r.errorFile + QStringLiteral("\r\n")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("ancien"));
    EXPECT_EQ(QDir(deep).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"classe_chimie.htm"});
    EXPECT_FALSE(wait.visible);
}

TEST_F(Site, AFullDiskKeepsTheOldSiteAndSaysSoInFrench)
{
    PrivateMounts mounts;
    if (!mounts.active())
        GTEST_SKIP() << qPrintable(mounts.why());
    ASSERT_TRUE(mounts.mountSmallTmpfs(out(), 96 * 1024)) << qPrintable(mounts.why());
    oldSite();
    // A photo of noise does not compress: its copy cannot fit beside the old site.
    QImage noise(700, 700, QImage::Format_RGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, rng.generate());
    const QString photo = dir.path() + QStringLiteral("/bruit.jpg");
    ASSERT_TRUE(noise.save(photo, "JPEG", 95));
    ASSERT_GT(QFileInfo(photo).size(), 200 * 1024);
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Léa"), QStringLiteral("Chimie"), {}, photo, {}}});

    const WebJobResult r = exportSite();
    EXPECT_EQ(r.status, WebJobResult::Failed);
    ASSERT_EQ(boxes->boxes().size(), 1);
    EXPECT_EQ(boxes->boxes()[0].title, QStringLiteral("OMBRIX - Erreur d'exécution"));
    // The box names the copy it could not write, in the site, and the cause.
    EXPECT_TRUE(boxes->boxes()[0].text.contains(QStringLiteral("Message d'erreur : Disque plein.\r\nFichier : ")
                                                + page(QStringLiteral("ombrix_images/bruit.jpg")) + QStringLiteral("\r\n")))
        << qPrintable(boxes->boxes()[0].text);
    EXPECT_EQ(r.errorFile, page(QStringLiteral("ombrix_images/bruit.jpg")));
    EXPECT_TRUE(oldSiteWhole());
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(Site, PhotosSharingAFileNameGetDistinctCopies)
{
    const QString a = jpeg(QStringLiteral("photo.jpg"), 30, 40, QStringLiteral("a"));
    const QString b = jpeg(QStringLiteral("photo.jpg"), 40, 30, QStringLiteral("b"));
    settings.txtBkg = jpeg(QStringLiteral("photo.jpg"), 5, 5, QStringLiteral("fond"));
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Léa"), QStringLiteral("Chimie"), {}, a, {}},
                {QStringLiteral("Petit"), QStringLiteral("Jo"), QStringLiteral("Chimie"), {}, b, {}},
                {QStringLiteral("Roux"), QStringLiteral("Al"), QStringLiteral("Chimie"), {}, a, {}}});
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    EXPECT_EQ(QDir(page("ombrix_images")).entryList(QDir::Files), (QStringList{"photo.jpg", "photo_2.jpg", "photo_3.jpg"}));
    const QString text = lines(QStringLiteral("classe_chimie.htm")).join(u'\n');
    EXPECT_TRUE(text.contains(QStringLiteral("background=\"ombrix_images/photo.jpg\"")));
    EXPECT_EQ(text.count(QStringLiteral("<img src=\"ombrix_images/photo_2.jpg\" Width=\"124\"")), 2);
    EXPECT_EQ(text.count(QStringLiteral("<img src=\"ombrix_images/photo_3.jpg\" Width=\"220\"")), 1);
    QFile copy(page(QStringLiteral("ombrix_images/photo_3.jpg")));
    QFile source(b);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), source.readAll());
}

// Phone photos of today's sizes (48 megapixels turned by its tag and CMYK, 108 megapixels turned
// the other way): each copied as it is, its tag included, into a cell of its upright shape, from
// its header alone.
TEST_F(Site, PhotosOfTodaysPhonesAreCopiedIntoCellsOfTheirUprightShape)
{
    QString why;
    ASSERT_FALSE(ombrix::testsupport::phonePhotosFolder(&why).isEmpty()) << qPrintable(why);
    const QList<ombrix::testsupport::LargePhonePhoto> photos = ombrix::testsupport::largePhonePhotos();
    QList<Person> persons;
    for (const auto &p : photos) {
        ASSERT_FALSE(p.path.isEmpty()) << qPrintable(p.name);
        persons.append({p.name, QStringLiteral("Léa"), QStringLiteral("Chimie"), {}, p.path, {}});
    }
    setPersons(persons);
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Création des pages web terminée.")});
    const QString text = lines(QStringLiteral("classe_chimie.htm")).join(u'\n');
    for (const auto &p : photos) {
        // Upright: 3 wide for 4 high, 165 pixels high.
        EXPECT_EQ(text.count(QStringLiteral("<img src=\"ombrix_images/%1.jpg\" Width=\"124\" Height=\"165\"").arg(p.name)), 1)
            << qPrintable(p.name);
        QFile copy(page(QStringLiteral("ombrix_images/%1.jpg").arg(p.name)));
        QFile source(p.path);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), source.readAll()) << qPrintable(p.name);
    }
}

// Names from other systems: a photo named with decomposed accents ("e" + U+0301) is copied under
// the composed name the page links; a composed name of the same letters in another folder gets a
// copy of its own.
TEST_F(Site, PhotoNamedWithDecomposedAccentsIsCopiedUnderItsComposedName)
{
    const QString composed = QStringLiteral("Zo\u00E9 Lef\u00E8vre.jpg");
    const QString decomposed = QStringLiteral("Zoe\u0301 Lefe\u0300vre.jpg");
    ASSERT_NE(composed, decomposed);
    const QString a = jpeg(decomposed, 30, 40, QStringLiteral("a"));
    const QString b = jpeg(composed, 40, 30, QStringLiteral("b"));
    ASSERT_TRUE(QFileInfo::exists(a) && QFileInfo::exists(b));
    setPersons({{QStringLiteral("Lef\u00E8vre"), QStringLiteral("Zo\u00E9"), QStringLiteral("Chimie"), {}, a, {}},
                {QStringLiteral("Petit"), QStringLiteral("Jo"), QStringLiteral("Chimie"), {}, b, {}}});
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    const QString second = QStringLiteral("Zo\u00E9 Lef\u00E8vre_2.jpg");
    // The names on disk, as bytes: UTF-8 of the composed form.
    QStringList onDisk = QDir(page("ombrix_images")).entryList(QDir::Files);
    onDisk.sort();
    ASSERT_EQ(onDisk, (QStringList{composed, second}));
    for (const QString &n : onDisk)
        EXPECT_EQ(QFile::encodeName(n), n.normalized(QString::NormalizationForm_C).toUtf8());
    // Each link names its copy, character for character, and each copy holds its own source.
    const QStringList text = lines(QStringLiteral("classe_chimie.htm"));
    const QRegularExpression img(QStringLiteral("<img src=\"ombrix_images/([^\"]*)\""));
    QStringList linked;
    for (const QString &l : text)
        if (const auto m = img.match(l); m.hasMatch())
            linked << QUrl::fromPercentEncoding(m.captured(1).toUtf8());
    EXPECT_EQ(linked, (QStringList{composed, second}));
    const QHash<QString, QString> sources = {{composed, a}, {second, b}};
    for (const QString &n : onDisk) {
        QFile copy(page(QStringLiteral("ombrix_images/") + n));
        QFile source(sources.value(n));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly)) << qPrintable(n);
        EXPECT_EQ(copy.readAll(), source.readAll()) << qPrintable(n);
    }
}

TEST_F(Site, PersonMissingFromTheGridIsLeftOut)
{
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Léa"), QStringLiteral("Chimie"), {}, {}, {}},
                {QStringLiteral("Petit"), QStringLiteral("Jo"), QStringLiteral("Chimie"), {}, {}, {}}});
    QStringList list = entries();
    const QString ghost = QStringLiteral("Chimie\u00A2\u00A2\u00A2\u00A3Fantôme\u00A1Paul\u00A30");
    list.insert(1, ghost);
    const WebJobResult r = exportEntries(list);
    ASSERT_EQ(r.status, WebJobResult::Written);
    EXPECT_EQ(boxTexts(), (QStringList{"La personne dénommée Fantôme\u00A1Paul ne fait pas partie de la base de données.",
                                       "Création des pages web terminée."}));
    const QString text = lines(QStringLiteral("classe_chimie.htm")).join(u'\n');
    EXPECT_EQ(text.count(QStringLiteral("<b>Durand Léa")), 1);
    EXPECT_EQ(text.count(QStringLiteral("<b>Petit Jo")), 1);
    EXPECT_FALSE(text.contains(QStringLiteral("Fantôme")));
}

TEST_F(Site, LinksAreRemovedNeverFollowed)
{
    const QString outside = dir.path() + QStringLiteral("/dehors");
    QDir().mkpath(outside);
    QFile keep(outside + QStringLiteral("/precieux.htm"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("à garder");
    keep.close();
    ASSERT_TRUE(QFile::link(keep.fileName(), page(QStringLiteral("lien.htm"))));
    ASSERT_TRUE(QFile::link(outside, page(QStringLiteral("ombrix_images"))));
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Léa"), QStringLiteral("Chimie"), {}, jpeg("d.jpg", 8, 8), {}}});
    boxes->queue(vbYes); // the link in the images folder's place is not this program's: asked first
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    EXPECT_TRUE(boxes->boxes()[0].text.contains(QStringLiteral("\r\n- ombrix_images\r\n")));
    EXPECT_TRUE(QFileInfo(page(QStringLiteral("lien.htm"))).isSymLink()); // not this program's: it stays
    EXPECT_FALSE(QFileInfo(page(QStringLiteral("ombrix_images"))).isSymLink());
    EXPECT_TRUE(QFileInfo(page(QStringLiteral("ombrix_images/d.jpg"))).isFile());
    EXPECT_EQ(QDir(outside).entryList(QDir::Files), QStringList{"precieux.htm"});
    ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
    EXPECT_EQ(keep.readAll(), QByteArray("à garder"));
}

// What this program wrote is what its record says, unchanged since: a page copied from an old export
// and edited (it carries the generator line) and a recorded page the school changed since are the
// school's and stay, byte for byte; a link standing at a name the export writes (to a page outside,
// or dangling, in the images folder) is asked about like any file it did not write. "Non" leaves
// everything as it was; "Oui" replaces the links themselves, and nothing outside the folder is
// written or created.
TEST_F(Site, OnlyWhatTheRecordListsUnchangedIsTheExportsOwn)
{
    const QString outside = dir.path() + QStringLiteral("/dehors");
    writeFile(outside + QStringLiteral("/precieux.htm"), ourPage("page d'un autre site"));
    writeFile(outside + QStringLiteral("/garde.jpg"), "photo d'ailleurs");
    const QMap<QString, QByteArray> outsideBefore = filesIn(outside);
    // A page of an earlier export, changed by the school since.
    setPersons({{QStringLiteral("Petit"), QStringLiteral("Jo"), QStringLiteral("Bio"), {}, {}, {}}});
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    ASSERT_TRUE(bytes(page(QStringLiteral("classe_bio.htm"))).contains(pageMark().toLatin1()));
    writeFile(page(QStringLiteral("classe_bio.htm")), ourPage("modifiée par l'école"));
    boxes->clear();
    writeFile(page(QStringLiteral("ancienne_classe.htm")), ourPage("copiée d'un ancien site, puis modifiée"));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/precieux.htm"), page(QStringLiteral("classe_chimie.htm"))));
    ASSERT_TRUE(QDir().mkpath(page(QStringLiteral("ombrix_images"))));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/absente.jpg"), page(QStringLiteral("ombrix_images/d.jpg"))));
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Léa"), QStringLiteral("Chimie"), {}, jpeg("d.jpg", 30, 40), {}}});
    const QMap<QString, QByteArray> school = snapshot();

    boxes->queue(vbNo);
    EXPECT_EQ(exportSite().status, WebJobResult::Declined);
    ASSERT_EQ(boxes->boxes().size(), 1);
    EXPECT_EQ(boxes->boxes()[0].openingAnswer(), vbNo);
    EXPECT_TRUE(boxes->boxes()[0].text.contains(
        QStringLiteral(" :\r\n- classe_chimie.htm\r\n- ombrix_images/d.jpg\r\n\r\nVoulez-vous remplacer")))
        << qPrintable(boxes->boxes()[0].text);
    EXPECT_EQ(snapshot(), school);
    EXPECT_TRUE(QFileInfo(page(QStringLiteral("classe_chimie.htm"))).isSymLink());
    EXPECT_EQ(filesIn(outside), outsideBefore);

    boxes->clear();
    boxes->queue(vbYes);
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    EXPECT_EQ(boxes->boxes().size(), 2); // the question, the end
    EXPECT_EQ(bytes(page(QStringLiteral("classe_bio.htm"))), ourPage("modifiée par l'école"));
    EXPECT_EQ(bytes(page(QStringLiteral("ancienne_classe.htm"))), ourPage("copiée d'un ancien site, puis modifiée"));
    for (const char *name : {"classe_chimie.htm", "ombrix_images/d.jpg"}) {
        const QFileInfo written(page(QString::fromUtf8(name)));
        EXPECT_TRUE(written.isFile() && !written.isSymLink()) << name;
        EXPECT_TRUE(recorded(QString::fromUtf8(name))) << name;
    }
    EXPECT_FALSE(recorded(QStringLiteral("classe_bio.htm")));
    EXPECT_EQ(filesIn(outside), outsideBefore);
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"garde.jpg", "precieux.htm"}));
}

TEST_F(Site, AnInterruptedExportLeavesNothingAfterTheNextOne)
{
    // The old site, and files of the user's whose names look like ours.
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Léa"), QStringLiteral("Bio"), {}, jpeg("d.jpg", 30, 40), {}}});
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    writeFile(page(QStringLiteral(".ombrix_pages_Notes1")), "à moi");          // a file, not a folder
    writeFile(page(QStringLiteral(".ombrix_pages_abc/garde.txt")), "à moi");   // another name
    writeFile(page(QStringLiteral("ombrix_pages_Abcdef/garde.txt")), "à moi");
    QStringList photos;
    for (int i = 0; i < 30; ++i)
        photos << jpeg(QStringLiteral("e%1.jpg").arg(i, 2, 10, QLatin1Char('0')), 40, 50, QStringLiteral("enfant"));

    // An export in a process of its own, stopped at its 20th person: its staging folder holds the
    // copies of the persons before (its worker finishes those already handed to it).
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--export-enfant"), out(), dir.path() + QStringLiteral("/photos/enfant"), QStringLiteral("20")});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray said;
    while (!said.contains("arret") && child.waitForReadyRead(30000))
        said += child.readAllStandardOutput();
    ASSERT_TRUE(said.contains("arret")) << child.readAllStandardError().toStdString();
    QStringList staging = leftovers();
    ASSERT_EQ(staging.size(), 1);
    const QDir copies(page(staging[0] + QStringLiteral("/ombrix_images")));
    for (int i = 0; i < 10000 && copies.entryList(QDir::Files).size() < 19; ++i)
        QThread::msleep(1);
    EXPECT_EQ(copies.entryList(QDir::Files).size(), 19);

    // Another export while it runs leaves its folder alone.
    setPersons({{QStringLiteral("Petit"), QStringLiteral("Jo"), QStringLiteral("Bio"), {}, jpeg("p.jpg", 30, 40), {}}});
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    EXPECT_EQ(leftovers(), staging);

    // Killed mid-way, then exported again: nothing of the interrupted export is left.
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    ASSERT_EQ(exportSite().status, WebJobResult::Written);
    EXPECT_TRUE(leftovers().isEmpty()) << qPrintable(leftovers().join(u' '));
    EXPECT_EQ(QDir(out()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{".ombrix_pages_Notes1", kSiteRecord, "classe_bio.htm"}));
    EXPECT_EQ(QDir(page("ombrix_images")).entryList(QDir::Files | QDir::Hidden), QStringList{"p.jpg"});
    EXPECT_TRUE(QFile::exists(page(QStringLiteral(".ombrix_pages_abc/garde.txt"))));
    EXPECT_TRUE(QFile::exists(page(QStringLiteral("ombrix_pages_Abcdef/garde.txt"))));
    for (const QString &p : photos)
        EXPECT_TRUE(QFile::exists(p));
}

TEST_F(Site, OldFilesMovedAsideByAnInterruptedSwapGoBack)
{
    // An export killed while it swapped the sites: some old pages and pictures aside in its staging
    // folder, a new page already in place.
    writeFile(page(QStringLiteral(".ombrix_pages_Zz9Zz9/.ancien/pages/classe_bio.htm")));
    writeFile(page(QStringLiteral(".ombrix_pages_Zz9Zz9/.ancien/pages/classe_maths.htm")), "ancienne");
    writeFile(page(QStringLiteral(".ombrix_pages_Zz9Zz9/.ancien/images_dossier/vieille.jpg")));
    writeFile(page(QStringLiteral(".ombrix_pages_Zz9Zz9/ombrix_images/neuve.jpg")), "nouvelle");
    writeFile(page(QStringLiteral("classe_maths.htm")), "nouvelle");
    EXPECT_EQ(removeExportLeftovers(out()), 1);
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_EQ(QDir(out()).entryList(QDir::Files), (QStringList{"classe_bio.htm", "classe_maths.htm"}));
    QFile maths(page(QStringLiteral("classe_maths.htm")));
    ASSERT_TRUE(maths.open(QIODevice::ReadOnly));
    EXPECT_EQ(maths.readAll(), QByteArray("nouvelle"));
    EXPECT_EQ(QDir(page("ombrix_images")).entryList(QDir::Files), QStringList{"vieille.jpg"});
}
