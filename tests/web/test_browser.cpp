// Small sites opened in headless Chromium and checked by tidy: the persons are in their cells,
// every picture and link resolves to a written file, and a hostile board stays text.
#include "Fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QRegularExpression>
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
