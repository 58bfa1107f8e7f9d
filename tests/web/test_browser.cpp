// Small sites opened in headless Chromium and checked by tidy: the persons are in their cells,
// every picture and link resolves to a written file, photos named with decomposed accents load,
// phone photos show upright in true colours, and a hostile board stays text.
#include "Fixture.h"
#include "PhonePhotos.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

using namespace ombrix;
using namespace ombrix::web;
using namespace ombrix::webtest;

namespace {

class Browser : public WebBoardTest {
protected:
    // Every file below the scratch folder, outside the output folder.
    QStringList filesOutsideSite() const
    {
        QStringList files;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (!f.startsWith(out() + u'/') && f != out())
                files << f;
        }
        files.sort();
        return files;
    }
    // The `src` and `href` values of a DOM dump.
    static QStringList attributes(const QString &dom, const QString &name)
    {
        QStringList values;
        const QRegularExpression re(u' ' + name + QStringLiteral("=\"([^\"]*)\""));
        for (auto it = re.globalMatch(dom); it.hasNext();)
            values << it.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        return values;
    }
    // Checks that every picture and page link of a page names a written file.
    void linksResolve(const QString &pageName, const QString &dom)
    {
        const QUrl base = QUrl::fromLocalFile(page(pageName));
        for (const QString &src : attributes(dom, QStringLiteral("src"))) {
            const QString file = base.resolved(QUrl(src)).toLocalFile();
            EXPECT_TRUE(file.startsWith(out() + u'/')) << qPrintable(src);
            EXPECT_TRUE(QFileInfo(file).isFile()) << qPrintable(pageName + ": " + src);
        }
        for (const QString &href : attributes(dom, QStringLiteral("href"))) {
            if (href.startsWith(u'#') || href.startsWith(QLatin1String("mailto:")) || href.startsWith(QLatin1String("http")))
                continue;
            if (href.startsWith(QLatin1String("javascript:"))) {
                EXPECT_TRUE(href.startsWith(QLatin1String("javascript:na_open_window('win', '"))) << qPrintable(href);
                const QString url = QUrl::fromPercentEncoding(href.toUtf8()).section(u'\'', 3, 3);
                if (url.startsWith(QLatin1String("ombrix_images/"))) {
                    EXPECT_TRUE(QFileInfo(base.resolved(QUrl(url)).toLocalFile()).isFile()) << qPrintable(href);
                }
                continue;
            }
            const QString file = base.resolved(QUrl(href)).adjusted(QUrl::RemoveFragment).toLocalFile();
            EXPECT_TRUE(file.startsWith(out() + u'/')) << qPrintable(href);
            EXPECT_TRUE(QFileInfo(file).isFile()) << qPrintable(pageName + ": " + href);
        }
    }

    // A page as Chromium shows it in a viewport of `viewport`: each picture with its `src`, whether
    // it loaded, its natural size and its place on the screen; and, when asked, a screenshot.
    struct ShownPicture {
        QString src;
        bool loaded = false;
        QSize natural;
        QRect rect;
    };
    QList<ShownPicture> picturesShown(const QString &pageFile, const QSize &viewport, QImage *screenshot = nullptr)
    {
        // The page in a frame of the viewport's size at the top left; the script lists its pictures.
        const QString html = QStringLiteral(R"(<html><body style="margin:0">
<iframe id="f" src="%1" scrolling="no" style="position:absolute;left:0;top:0;border:0;width:%2px;height:%3px"></iframe>
<pre id="result" style="display:none"></pre>
<script>
window.onload = function() {
  setTimeout(function() {
    var imgs = document.getElementById('f').contentWindow.document.images;
    var out = [];
    for (var i = 0; i < imgs.length; i++) {
      var r = imgs[i].getBoundingClientRect();
      out.push('img ' + [imgs[i].complete ? 1 : 0, imgs[i].naturalWidth, imgs[i].naturalHeight, Math.round(r.left),
                         Math.round(r.top), Math.round(r.width), Math.round(r.height)].join(' ') + ' '
               + imgs[i].getAttribute('src'));
    }
    document.getElementById('result').textContent = '\n' + out.join('\n') + '\n';
  }, 500);
};
</script></body></html>
)")
                                 .arg(QUrl::fromLocalFile(pageFile).toString(QUrl::FullyEncoded))
                                 .arg(viewport.width())
                                 .arg(viewport.height());
        const QString harness = dir.path() + QStringLiteral("/picture-harness.html");
        QFile f(harness);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html.toUtf8());
        f.close();
        QTemporaryDir profile;
        const QStringList common = {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                                    QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                                    QStringLiteral("--user-data-dir=") + profile.path(),
                                    QStringLiteral("--allow-file-access-from-files"),
                                    QStringLiteral("--virtual-time-budget=5000")};
        const Tool t = run(QStringLiteral("chromium"), common + QStringList{QStringLiteral("--dump-dom"),
                                                                           QUrl::fromLocalFile(harness).toString()},
                           120000);
        EXPECT_EQ(t.code, 0) << qPrintable(t.err.right(2000));
        QList<ShownPicture> pictures;
        const QRegularExpression re(QStringLiteral("\\nimg (\\d) (\\d+) (\\d+) (-?\\d+) (-?\\d+) (\\d+) (\\d+) ([^\\n]*)"));
        for (auto it = re.globalMatch(t.out); it.hasNext();) {
            const auto m = it.next();
            pictures.append({m.captured(8).replace(QStringLiteral("&amp;"), QStringLiteral("&")), m.captured(1) == u"1",
                             QSize(m.captured(2).toInt(), m.captured(3).toInt()),
                             QRect(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                                   m.captured(7).toInt())});
        }
        if (screenshot) {
            const QString shot = dir.path() + QStringLiteral("/picture-harness.png");
            QFile::remove(shot);
            const Tool s = run(QStringLiteral("chromium"),
                               common + QStringList{QStringLiteral("--hide-scrollbars"),
                                                    QStringLiteral("--force-device-scale-factor=1"),
                                                    QStringLiteral("--window-size=%1,%2").arg(viewport.width()).arg(viewport.height()),
                                                    QStringLiteral("--screenshot=") + shot,
                                                    QUrl::fromLocalFile(harness).toString()},
                               120000);
            EXPECT_EQ(s.code, 0) << qPrintable(s.err.right(2000));
            *screenshot = QImage(shot);
        }
        return pictures;
    }
};

} // namespace

TEST_F(Browser, SiteOpensWithItsPersonsPicturesAndLinks)
{
    settings.lblNbrEtq = 2;
    settings.cboTri[0] = 1;
    settings.txtTitre = QStringLiteral("Visagerie 2024\r\nÉcole des Tilleuls");
    setPersons({{QStringLiteral("Durand"), QStringLiteral("Léa"), QStringLiteral("Chimie"), QStringLiteral("Professeure"),
                 jpeg(QStringLiteral("léa durand.jpg"), 60, 80), QStringLiteral("lea@ecole.fr")},
                {QStringLiteral("Bernard"), QStringLiteral("Zoé"), QStringLiteral("Maths"), QStringLiteral("Directrice"),
                 jpeg(QStringLiteral("b#1.jpg"), 80, 60), {}},
                {QStringLiteral("Brun"), QStringLiteral("Œdipe"), QStringLiteral("Maths"), QString(), {}, {}}});
    const WebJobResult r = exportSite();
    ASSERT_EQ(r.status, WebJobResult::Written);
    ASSERT_EQ(r.pages.size(), 4);
    QHash<QString, QString> doms;
    for (const QString &p : r.pages) {
        const QString dom = dumpDom(page(p));
        ASSERT_FALSE(dom.isEmpty()) << qPrintable(p);
        linksResolve(p, dom);
        EXPECT_TRUE(dom.contains(QStringLiteral("Visagerie 2024<br>École des Tilleuls"))) << qPrintable(p);
        doms.insert(p, dom);
    }
    const QString durand = doms.value(QStringLiteral("classe_durand.htm"));
    EXPECT_TRUE(durand.contains(QStringLiteral("<b>Durand Léa")));
    EXPECT_TRUE(durand.contains(QStringLiteral("Chimie<br>Professeure<br><a href=\"mailto:lea@ecole.fr\">lea@ecole.fr</a>")));
    EXPECT_EQ(attributes(durand, QStringLiteral("src")), QStringList{"ombrix_images/léa%20durand.jpg"});
    const QString index = doms.value(QStringLiteral("index.htm"));
    EXPECT_TRUE(index.contains(QStringLiteral("BRUN Œdipe")));
    EXPECT_TRUE(index.contains(QStringLiteral("Noms commençant par B : ")));
    for (const QString &p : r.pages)
        EXPECT_EQ(tidyErrors(page(p)), QStringList()) << qPrintable(p);
}

// Two pupils of one name and first name in two classes (a class list appended to the board): in
// name order both stand on the page of their name, each with its own class, e-mail and photo, and
// the index lists both.
TEST_F(Browser, TwoPupilsOfOneNameAreBothOnTheirPage)
{
    settings.lblNbrEtq = 3;
    settings.cboTri[0] = 1;
    setPersons({{QStringLiteral("Martin"), QStringLiteral("Léa"), QStringLiteral("6e B"), QStringLiteral("Déléguée"),
                 jpeg(QStringLiteral("lea6.jpg"), 60, 80), QStringLiteral("lea.6b@ecole.fr")},
                {QStringLiteral("Bernard"), QStringLiteral("Zoé"), QStringLiteral("5e A"), QString(),
                 jpeg(QStringLiteral("zoe.jpg"), 80, 60), {}},
                {QStringLiteral("Martin"), QStringLiteral("Léa"), QStringLiteral("5e A"), QString(),
                 jpeg(QStringLiteral("lea5.jpg"), 70, 70), QStringLiteral("lea.5a@ecole.fr")}});
    const WebJobResult r = exportSite();
    ASSERT_EQ(r.status, WebJobResult::Written);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Création des pages web terminée.")});
    ASSERT_TRUE(r.pages.contains(QStringLiteral("classe_martin.htm"))) << r.pages.join(u' ').toStdString();
    const QString dom = dumpDom(page(QStringLiteral("classe_martin.htm")));
    ASSERT_FALSE(dom.isEmpty());
    linksResolve(QStringLiteral("classe_martin.htm"), dom);
    EXPECT_EQ(dom.count(QStringLiteral("<b>Martin Léa")), 2) << dom.toStdString();
    const qsizetype six = dom.indexOf(QStringLiteral("6e B<br>Déléguée<br><a href=\"mailto:lea.6b@ecole.fr\">"));
    const qsizetype five = dom.indexOf(QStringLiteral("5e A<br><a href=\"mailto:lea.5a@ecole.fr\">"));
    EXPECT_GE(six, 0) << dom.toStdString();
    EXPECT_GT(five, six); // in grid order, as the sort leaves two equal names
    EXPECT_EQ(attributes(dom, QStringLiteral("src")),
              QStringList({"ombrix_images/lea6.jpg", "ombrix_images/lea5.jpg"}));
    const QString index = dumpDom(page(QStringLiteral("index.htm")));
    EXPECT_EQ(index.count(QStringLiteral("MARTIN Léa")), 2) << index.toStdString();
}

// Photos named on disk with decomposed accents ("e" + U+0301), as some systems and copy tools
// write names: every picture of the page loads in the browser, and the pop-up link opens a file.
TEST_F(Browser, PhotosNamedWithDecomposedAccentsLoad)
{
    const QStringList names = {QStringLiteral("Zoe\u0301 Lefe\u0300vre.jpg"), QStringLiteral("Noe\u0308l.jpg"),
                               QStringLiteral("Franc\u0327oise Ho\u0302te.jpg"), QStringLiteral("E\u0301milie.JPG")};
    QList<Person> persons;
    for (int i = 0; i < names.size(); ++i) {
        const QString photo = jpeg(names[i], 60 + 10 * i, 80);
        ASSERT_TRUE(QFileInfo::exists(photo));
        persons.append({QStringLiteral("Nom%1").arg(i), QStringLiteral("Pr\u00E9nom"), QStringLiteral("Chimie"), {}, photo, {}});
    }
    setPersons(persons);
    settings.chkTri[0] = 0;
    const WebJobResult r = exportSite();
    ASSERT_EQ(r.status, WebJobResult::Written);
    ASSERT_EQ(r.pages.size(), 1);
    const QList<ShownPicture> pictures = picturesShown(page(r.pages[0]), QSize(1000, 1000));
    ASSERT_EQ(pictures.size(), names.size());
    for (const ShownPicture &p : pictures) {
        EXPECT_TRUE(p.loaded && p.natural.width() > 0) << qPrintable(p.src);
        EXPECT_EQ(p.natural.height(), 80) << qPrintable(p.src);
    }
    linksResolve(r.pages[0], dumpDom(page(r.pages[0])));
}

// Photos as phones and print shops write them (turned with an orientation tag, CMYK with an Adobe
// marker, grey, progressive) show in the browser upright and in true colours, in cells of their
// upright shape: each picture on a screenshot compared by pixels with the picture an image viewer
// shows.
TEST_F(Browser, PhonePhotosShowUprightInTrueColours)
{
    QString why;
    const QString folder = ombrix::testsupport::phonePhotosFolder(&why);
    ASSERT_FALSE(folder.isEmpty()) << qPrintable(why);
    const QStringList names = ombrix::testsupport::phonePhotoNames();
    QList<Person> persons;
    for (const QString &name : names)
        persons.append({name, QStringLiteral("Photo"), QStringLiteral("Chimie"), {}, ombrix::testsupport::phonePhoto(name), {}});
    setPersons(persons);
    settings.chkTri[0] = 0;
    settings.lblNbrEtq = 4;
    const WebJobResult r = exportSite();
    ASSERT_EQ(r.status, WebJobResult::Written);
    ASSERT_EQ(r.pages.size(), 1);
    QImage screen;
    const QList<ShownPicture> pictures = picturesShown(page(r.pages[0]), QSize(1000, 1200), &screen);
    ASSERT_FALSE(screen.isNull());
    ASSERT_EQ(pictures.size(), names.size());
    for (const ShownPicture &p : pictures) {
        const QString name = QFileInfo(p.src).completeBaseName();
        ASSERT_TRUE(names.contains(name)) << qPrintable(p.src);
        // The copy is the file's bytes, its tag kept; the cell takes the upright shape.
        QFile copy(page(QStringLiteral("ombrix_images/") + name + QStringLiteral(".jpg")));
        QFile source(ombrix::testsupport::phonePhoto(name));
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), source.readAll()) << qPrintable(name);
        EXPECT_TRUE(p.loaded) << qPrintable(name);
        EXPECT_EQ(p.natural, QSize(240, 320)) << qPrintable(name);
        EXPECT_EQ(p.rect.size(), QSize(124, 165)) << qPrintable(name);
        ASSERT_TRUE(screen.rect().contains(p.rect)) << qPrintable(name);
        ombrix::testsupport::expectShownAsViewersShow(screen.copy(p.rect), name, QStringLiteral("Chromium"));
    }
}

TEST_F(Browser, HostileBoardStaysText)
{
    const QString evil = QStringLiteral("<script>alert(1)</script>\"'&");
    settings.txtTitre = QStringLiteral("<img src=x onerror=alert(1)>") + evil;
    settings.chkTri[0] = 1;
    settings.chkRef = {1, 1, 1, 0, 0};
    settings.cboLink[0] = 2; // the web address in Fonction
    settings.flgNameCol[0].intro = QStringLiteral("<i onmouseover=alert(1)>");
    settings.chkTextIntro = 1;
    const QString photoDir = dir.path() + QStringLiteral("/photos/x'\"<&");
    QDir().mkpath(photoDir);
    const QString evilPhoto = jpeg(QStringLiteral("a'b\"c<d>&e%f#g?.jpg"), 20, 20, QStringLiteral("x'\"<&"));
    setPersons({{QStringLiteral("../../") + evil, QStringLiteral("javascript:alert(1)"), QStringLiteral("../") + evil,
                 QStringLiteral("javascript:alert(1)"), evilPhoto, QStringLiteral("x\"@y.fr?cc=z&body=<script>")},
                {QStringLiteral("O'Neil"), QStringLiteral("Ann & \"Bo\""), QStringLiteral("Maths\"><script>alert(2)</script>"),
                 QStringLiteral("http://ex.fr/'+alert(3)+'\"><script>x</script>"), {}, {}}});
    const QStringList before = filesOutsideSite();
    const WebJobResult r = exportSite();
    ASSERT_EQ(r.status, WebJobResult::Written);
    EXPECT_EQ(filesOutsideSite(), before);
    for (const QString &p : r.pages) {
        EXPECT_FALSE(p.contains(u'/')) << qPrintable(p);
        const QString dom = dumpDom(page(p));
        ASSERT_FALSE(dom.isEmpty());
        EXPECT_EQ(dom.count(QStringLiteral("<script")), 2) << qPrintable(p);
        EXPECT_LT(dom.lastIndexOf(QStringLiteral("<script")), dom.indexOf(QStringLiteral("</head>"))) << qPrintable(p);
        EXPECT_FALSE(dom.contains(QStringLiteral("onerror=")) && dom.contains(QStringLiteral("<img src=\"x\"")));
        EXPECT_FALSE(dom.contains(QStringLiteral("<i onmouseover")));
        EXPECT_TRUE(dom.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;\"'&amp;"))) << qPrintable(p);
        linksResolve(p, dom);
        // Links are pages of the site, anchors, http and mailto addresses, and the pop-up opener.
        for (const QString &href : attributes(dom, QStringLiteral("href"))) {
            const QString scheme = QUrl(href).scheme();
            EXPECT_TRUE(QStringList({"", "http", "https", "mailto", "javascript"}).contains(scheme)) << qPrintable(href);
        }
        EXPECT_EQ(tidyErrors(page(p)), QStringList()) << qPrintable(p);
    }
    EXPECT_EQ(QDir(page(QStringLiteral("ombrix_images"))).entryList(QDir::Files).size(), 1);
}

namespace {

// The anchors (`name` and `id` values) and the links (`href` values) of a page file, entities
// decoded.
QString sansEntites(QString s)
{
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

QStringList valeurs(const QString &html, const QString &pattern)
{
    QStringList v;
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    for (auto it = re.globalMatch(html); it.hasNext();)
        v << sansEntites(it.next().captured(1));
    return v;
}

class BrowserSite : public Browser {
protected:
    // 60 persons in 4 services; names with accents, in lower case, starting with a digit or a
    // sign, one empty; a group value and a surname with a trailing space.
    void sixtyPersons()
    {
        const QStringList services = {QStringLiteral("Chimie"), QStringLiteral("Maths"),
                                      QStringLiteral("Sciences Physiques"), QStringLiteral("Arts & Lettres ")};
        const QStringList names = {"Émile", "Éloïse", "Ôdile", "Œdipe", "Ñuñez", "martin", "Morel", "1er", "'t Hooft",
                                   "", "Durand ", "Zoé", "Ève", "Çelik", "Bernard"};
        QList<Person> persons;
        for (int i = 0; i < 60; ++i) {
            const QString nom = i < names.size() ? names[i] : QStringLiteral("Nom%1").arg(QChar(u'A' + i % 26)) + QString::number(i);
            const QString photo = jpeg(QStringLiteral("p%1.jpg").arg(i), 24 + i % 3 * 8, 32);
            persons.append({nom, QStringLiteral("Prénom%1").arg(i), services[i % 4], QStringLiteral("Fonction %1").arg(i),
                            photo, QStringLiteral("p%1@ecole.fr").arg(i)});
        }
        setPersons(persons);
    }

    // Exports the board into `sub` of the output folder; gives the pages' paths.
    QStringList exportInto(const QString &sub)
    {
        const QString folder = out() + u'/' + sub;
        EXPECT_TRUE(QDir().mkpath(folder));
        settings.txtDirWWW = folder;
        const WebJobResult r = exportSite();
        EXPECT_EQ(r.status, WebJobResult::Written) << qPrintable(r.errorText);
        QStringList paths;
        for (const QString &p : r.pages)
            paths << folder + u'/' + p;
        return paths;
    }

    // Every "#x" and "page.htm#x" link of the pages lands on an anchor of its page.
    void anchorsResolve(const QStringList &pages)
    {
        QHash<QString, QSet<QString>> anchors;
        const auto anchorsOf = [&](const QString &file) -> const QSet<QString> & {
            if (!anchors.contains(file)) {
                const QString html = linesOf(file).join(u'\n');
                QSet<QString> set;
                for (const QString &a : valeurs(html, QStringLiteral("<a name=\"([^\"]*)\"")))
                    set.insert(a);
                for (const QString &a : valeurs(html, QStringLiteral(" id=\"([^\"]*)\"")))
                    set.insert(a);
                anchors.insert(file, set);
            }
            return anchors[file];
        };
        int checked = 0;
        for (const QString &file : pages) {
            const QString html = linesOf(file).join(u'\n');
            for (const QString &href : valeurs(html, QStringLiteral(" href=\"([^\"]*)\""))) {
                const qsizetype hash = href.indexOf(u'#');
                if (hash < 0 || href.startsWith(QLatin1String("javascript:")))
                    continue;
                const QString target = hash == 0 ? file : QFileInfo(file).path() + u'/'
                                                              + QUrl::fromPercentEncoding(href.left(hash).toUtf8());
                const QString fragment = QUrl::fromPercentEncoding(href.mid(hash + 1).toUtf8());
                ASSERT_TRUE(QFileInfo(target).isFile()) << qPrintable(file + ": " + href);
                EXPECT_TRUE(anchorsOf(target).contains(fragment)) << qPrintable(QFileInfo(file).fileName() + ": " + href);
                ++checked;
            }
        }
        EXPECT_GT(checked, 0);
    }

    // Loads the pages in one headless Chromium, each in a frame 300 pixels high scrolled down by
    // 150 pixels; gives the console lines of the log, and per page the floating layer's place and
    // the frame's scroll ("left,top,scroll"; "none" without a layer).
    QStringList loadAll(const QStringList &pages, QHash<QString, QString> *layers)
    {
        QString html = QStringLiteral("<html><body>\n");
        for (int i = 0; i < pages.size(); ++i)
            html += QStringLiteral("<iframe id=\"f%1\" src=\"%2\" style=\"width:700px;height:300px\"></iframe>\n")
                        .arg(i)
                        .arg(QUrl::fromLocalFile(pages[i]).toString(QUrl::FullyEncoded));
        html += QStringLiteral(R"(<script>
window.onload = function() {
  var frames = document.getElementsByTagName('iframe');
  for (var i = 0; i < frames.length; i++)
    frames[i].contentWindow.scrollTo(0, 150);
  setTimeout(function() {
    var out = [];
    for (var i = 0; i < frames.length; i++) {
      var w = frames[i].contentWindow;
      var layer = w.document.getElementById('layer1');
      out.push(frames[i].id + '=' + (layer ? layer.style.left + ',' + layer.style.top + ',' + w.pageYOffset : 'none'));
    }
    var pre = document.createElement('pre');
    pre.id = 'result';
    pre.textContent = '\n' + out.join('\n') + '\n';
    document.body.appendChild(pre);
  }, 1000);
};
</script></body></html>
)");
        const QString harness = dir.path() + QStringLiteral("/pages-in-frames.html");
        QFile f(harness);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html.toUtf8());
        f.close();
        QTemporaryDir profile;
        const Tool t = run(QStringLiteral("chromium"),
                           {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                            QStringLiteral("--no-first-run"), QStringLiteral("--user-data-dir=") + profile.path(),
                            QStringLiteral("--allow-file-access-from-files"), QStringLiteral("--enable-logging=stderr"),
                            QStringLiteral("--v=0"), QStringLiteral("--virtual-time-budget=5000"),
                            QStringLiteral("--dump-dom"), QUrl::fromLocalFile(harness).toString()},
                           120000);
        EXPECT_EQ(t.code, 0) << qPrintable(t.err.right(2000));
        QStringList console;
        for (const QString &l : t.err.split(u'\n'))
            if (l.contains(QLatin1String(":CONSOLE")))
                console << l;
        const QRegularExpression re(QStringLiteral("\\nf(\\d+)=([^\\n]*)"));
        for (auto it = re.globalMatch(t.out); it.hasNext();) {
            const auto m = it.next();
            layers->insert(pages.value(m.captured(1).toInt()), m.captured(2));
        }
        return console;
    }
};

} // namespace

TEST_F(BrowserSite, EveryPageLoadsWithoutScriptErrorAndEveryAnchorLinkLands)
{
    sixtyPersons();
    settings.lblNbrEtq = 4;
    QStringList pages, floating;
    // A page per name with the index page; one page in name order (its own floating letter bar);
    // a page per service; one page by service.
    settings.cboTri[0] = 1;
    settings.chkTri[0] = 1;
    pages += exportInto(QStringLiteral("par_nom"));
    ASSERT_EQ(pages.size(), 61);
    ASSERT_TRUE(pages.first().endsWith(QLatin1String("/index.htm")));
    floating << pages.first();
    settings.chkTri[0] = 0;
    const QStringList onePage = exportInto(QStringLiteral("une_page"));
    floating += onePage;
    pages += onePage;
    settings.cboTri[0] = 3;
    settings.chkTri[0] = 1;
    const QStringList services = exportInto(QStringLiteral("par_service"));
    EXPECT_EQ(services.size(), 4);
    pages += services;
    settings.chkTri[0] = 0;
    pages += exportInto(QStringLiteral("service_une_page"));

    for (const QString &p : pages)
        EXPECT_TRUE(linesOf(p).contains(
            QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">")))
            << qPrintable(p);
    anchorsResolve(pages);
    // The letter bar of the index links E (Émile, Éloïse, Ève) and O (Ôdile, Œdipe).
    const QString index = linesOf(pages.first()).join(u'\n');
    for (const char *letter : {"E", "O", "N", "M", "C"})
        EXPECT_TRUE(index.contains(QStringLiteral("<a href=\"#%1\"><b>%1</b></a>").arg(QLatin1String(letter)))) << letter;

    QHash<QString, QString> layers;
    const QStringList console = loadAll(pages, &layers);
    EXPECT_EQ(console, QStringList());
    EXPECT_EQ(layers.size(), pages.size());
    // The floating bar runs where the page starts it: at the top left of the scrolled frame.
    for (const QString &p : floating) {
        const QStringList place = layers.value(p).split(u',');
        ASSERT_EQ(place.size(), 3) << qPrintable(p + ": " + layers.value(p));
        EXPECT_GT(place[2].toInt(), 0) << qPrintable(p);
        EXPECT_EQ(place[0], QStringLiteral("0px")) << qPrintable(p);
        EXPECT_EQ(place[1], place[2] + QStringLiteral("px")) << qPrintable(p);
    }
}
