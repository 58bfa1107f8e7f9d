// The PDF export of a whole visagerie as the choice window runs it: a board document (persons,
// value orders, category images), its PDF settings read as the dialog reads them, the choice list
// ticked as the window ticks it, and the export installed for the window. The text and the
// bookmarks and pictures of each written file must stay exactly those recorded in expected/<case>.txt: they pin
// which persons are chosen, in which order and on which page, and what the indexes say.
//
// OMBRIX_WRITE_EXPECTED=1 in the environment records the current results in place of the
// expected files (the source folder's files), for a deliberate change of output.
#include "Fixture.h"

#include "core/board/BoardDocument.h"
#include "outputs/pdf/dialog/PdfChoiceList.h"
#include "outputs/pdf/dialog/PdfSettingsLoad.h"
#include "outputs/tabs/CategoryImages.h"
#include "outputs/pdf/export/PdfExport.h"
#include "persons/BoardPersons.h"
#include "platform/grid/FlexGrid.h"
#include "platform/xml/Win1252.h"

#include <QFile>
#include <QRegularExpression>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace pltest;
using namespace ombrix;

namespace {

struct BoardPerson {
    const char *nom, *prenom, *classe, *ville, *entree;
    int photo; // 0 none, 1 a picture, 2 a missing file, 3 a file that is no picture
};

// Classes with a value outside the assisted list ("3D"), a value written with other case and
// spaces (" 6a "), several values in one cell, and dates in two- and four-digit years.
const BoardPerson kPersons[] = {
    {"Dupont", "Anne", "6A", "Lyon", "01/09/05", 1},
    {"Martin", "Luc", "6B", "Paris", "01/09/2005", 1},
    {"Bernard", "Zoé", "5A", "Nice", "15/01/2010", 0},
    {"Petit", "Hugo", " 6a ", "Lyon", "03/03/2003", 1},
    {"Durand", "Léa", "6A\xc2\xa4" "5A", "Paris", "01/09/05", 2},
    {"Leroy", "Jean", "3D", "Nice", "15/01/2010", 1},
    {"Moreau", "Inès", "5A", "Lyon", "", 3},
    {"Simon", "Paul", "6B", "Nice", "03/03/2003", 1},
    {"Laurent", "Chloé", "6A", "Paris", "01/09/2005", 1},
    {"Lefebvre", "Nina", "5A", "Lyon", "01/09/05", 0},
    {"Michel", "Yanis", "", "Paris", "15/01/2010", 1},
    {"Garcia", "Emma", "6B", "Lyon", "03/03/2003", 1},
    {"David", "Louis", "6A", "Nice", "01/09/2005", 1},
    {"Bertrand", "Jade", "5A", "Paris", "15/01/2010", 1},
    {"Roux", "Adam", "6A", "Lyon", "03/03/2003", 0},
    {"Vincent", "Lina", "6B", "Nice", "01/09/05", 1},
    {"Fournier", "Léo", "5A", "Lyon", "", 1},
    {"Morel", "Rose", "6A\xc2\xa4" "6B", "Paris", "03/03/2003", 1},
    {"Girard", "Noah", "5A", "Nice", "01/09/2005", 1},
    {"André", "Alice", "6A", "Lyon", "15/01/2010", 1},
    {"Dupont", "Marc", "6B", "Paris", "01/09/05", 1},
};

struct ExportCase {
    const char *name;
    int level1;                 // sort-list position of level 1
    int level2;
    int format;                 // layout
    QStringList unticked;       // choice entries the user unticks
};

QString entryText(const BoardPerson &p, bool firstNameFirst)
{
    const QString nom = QString::fromUtf8(p.nom), prenom = QString::fromUtf8(p.prenom);
    const QChar nb = Win1252::sepCondition();
    return firstNameFirst ? prenom + nb + nom : nom + nb + prenom;
}

class BoardExport : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        NewBoardInputs in;
        in.gridTitles = {"Nom", QStringLiteral("Prénom"), "Classe", "Ville", "Photo", "", QStringLiteral("Entrée")};
        in.freeColumnCount = 3;
        in.iniPath = dir.filePath("absent.ini");
        in.dataFolder = dir.path() + "/";
        in.programFolder = dir.path();
        in.today = QDate(2026, 1, 15);
        doc = buildBoardDocument(in);
        const QChar sep = Win1252::sepList();
        setAssistedList(2, QStringList{"6A", "6B", "5A"}.join(sep));
        setAssistedList(5, QStringList{"01/09/05", "15/01/2010", "03/03/2003"}.join(sep));
        QDomElement root = doc.documentElement();
        int seed = 0;
        for (const BoardPerson &p : kPersons) {
            QDomElement u = doc.createElement(persons::personTag());
            u.setAttribute(persons::keyAttribute(), QString::fromUtf8(p.nom) + "*" + QString::fromUtf8(p.prenom));
            QString photoPath;
            if (p.photo == 1)
                photoPath = photo(++seed);
            else if (p.photo == 2)
                photoPath = dir.filePath("absente.jpg");
            else if (p.photo == 3) {
                photoPath = dir.filePath("texte.jpg");
                QFile f(photoPath);
                f.open(QIODevice::WriteOnly);
                f.write("pas une image");
            }
            const QString cells[] = {QString::fromUtf8(p.nom), QString::fromUtf8(p.prenom),
                                     QString::fromUtf8(p.classe), QString::fromUtf8(p.ville), photoPath,
                                     QString(), QString::fromUtf8(p.entree)};
            for (int g = 0; g < 7; ++g) {
                if (g == 5)
                    continue;
                QDomElement c = doc.createElement(persons::colTag(g));
                if (!cells[g].isEmpty())
                    c.appendChild(doc.createTextNode(cells[g]));
                u.appendChild(c);
            }
            root.appendChild(u);
        }
        // Category images: two classes, one person's name, one date.
        const QString a = picture("classe6a.jpg", 101), b = picture("classe5a.jpg", 102);
        ASSERT_TRUE(outputtabs::assignCategoryImage(doc, "Classe", "6A", a));
        ASSERT_TRUE(outputtabs::assignCategoryImage(doc, "Classe", "5A", b));
        ASSERT_TRUE(outputtabs::assignCategoryImage(doc, "Nom", "Martin", a));
        ASSERT_TRUE(outputtabs::assignCategoryImage(doc, QStringLiteral("Entrée"), "03/03/2003", b));
        gridFromBoard(doc);
    }

    void TearDown() override
    {
        pdfdialog::setPdfExportRunner({});
        board().release();
        board().setFichier_Courant(QString());
        LayoutTest::TearDown();
    }

    void setAssistedList(int column, const QString &values)
    {
        QDomElement col = doc.elementsByTagName("COL").item(column).toElement();
        QDomElement saisie = col.firstChildElement("SaisieCOL");
        saisie.appendChild(doc.createTextNode(values));
    }

    QString picture(const QString &name, int seed) { return writeJpeg(dir.filePath(name), 40, 30, seed); }

    void gridFromBoard(const QDomDocument &d) { pdflayouts::gridFromBoard(d, grid); }

    // The dialog's reading of the board, then the choices of a case as the dialog stores them.
    pdfdialog::PdfExportSettings settingsFor(const ExportCase &c)
    {
        pdfdialog::PdfBoardContext ctx;
        ctx.doc = &doc;
        ctx.save = [](QString *) { return true; };
        ctx.boardPath = dir.filePath("fixture.obz");
        ctx.iniPath = dir.filePath("absent.ini");
        ctx.dataFolder = dir.path() + "/";
        ctx.persons = &grid;
        const pdfdialog::PdfLoadResult loaded = pdfdialog::PDF_LoadForm(ctx);
        EXPECT_TRUE(loaded.ok) << loaded.message().toStdString();
        pdfdialog::PdfExportSettings s = loaded.settings;
        s.optFormat = c.format;
        s.vsbNbrPicPDF = {3, 3};
        s.cboTri = {c.level1, c.level2, 0, 0};
        s.optTri = {0, 0, 0, 0};
        for (int k = 0; k < 2; ++k)
            s.flgTri[size_t(k)] = pdfdialog::sortLevelValues(doc, s.cboTri[size_t(k)], false);
        s.chkTri = {0, 1, 0, 0};
        s.chkTitre = {1, 1};
        s.txtTitre = QStringLiteral("Visagerie de l'école");
        s.txtTitrePageGarde = QStringLiteral("Année 2026");
        s.chkOption = {1, 0, 0, 1, 1, 1, 1, 0, 1};
        s.chkIMAGES_View = 1;
        s.chkCartouche = {1, 1, 0};
        s.chkShell = 0;
        s.chkSendEmail = 0;
        s.dibPDF = dir.path();
        s.txtNamePDF = "classe.pdf";
        return s;
    }

    // Outline entries, one line each: depth, title, page and the destination's view.
    QString bookmarks(const QString &path) const
    {
        const Tool t = run("qpdf", {"--json=2", "--json-key=outlines", path});
        const QJsonArray outlines = QJsonDocument::fromJson(t.out.toUtf8()).object().value("outlines").toArray();
        QString out;
        std::function<void(const QJsonArray &, int)> walk = [&](const QJsonArray &items, int depth) {
            for (const QJsonValue &v : items) {
                const QJsonObject o = v.toObject();
                QStringList view;
                const QJsonArray dest = o.value("dest").toArray();
                for (int i = 1; i < dest.size(); ++i)
                    view << (dest[i].isDouble() ? QString::number(dest[i].toDouble(), 'f', 1) : dest[i].toVariant().toString());
                out += QString(depth * 2, u' ') + o.value("title").toString() + " | p."
                       + QString::number(o.value("destpageposfrom1").toInt()) + " | " + view.join(' ') + "\n";
                walk(o.value("kids").toArray(), depth + 1);
            }
        };
        walk(outlines, 0);
        return out;
    }

    // The pictures of each page: page number, width and height in pixels (pdfimages -list).
    QString images(const QString &path) const
    {
        QString out;
        const QStringList lines = run("pdfimages", {"-list", path}).out.split(u'\n', Qt::SkipEmptyParts);
        for (qsizetype i = 2; i < lines.size(); ++i) {
            const QStringList f = lines[i].simplified().split(u' ');
            out += f.value(0) + " " + f.value(3) + "x" + f.value(4) + "\n";
        }
        return out;
    }

    QDomDocument doc;
};

const ExportCase kCases[] = {
    {"classe_portrait", 3, 1, 0, {"6B"}},
    {"noms_portrait", 1, 0, 0, {}},
    {"entree_colonnes", 6, 2, 4, {"15/01/2010"}},
    {"classe_paysage", 3, 4, 2, {"5A"}},
};

TEST_F(BoardExport, ChosenPersonsOrderPagesAndIndexesStayAsRecorded)
{
    const bool record = qEnvironmentVariableIntValue("OMBRIX_WRITE_EXPECTED") == 1;
    for (const ExportCase &c : kCases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pdfPath());
        board().DocXML() = doc;
        board().setFichier_Courant(dir.filePath("fixture.obz"));
        const pdfdialog::PdfExportSettings s = settingsFor(c);
        pdfdialog::PdfChoiceList choice = pdfdialog::buildPdfChoiceList(s, &grid);
        ASSERT_FALSE(choice.entries.isEmpty());
        QStringList unticked = c.unticked;
        if (choice.nameMode()) {
            // Anne Dupont (another Dupont stays ticked) and Inès Moreau.
            unticked = {entryText(kPersons[0], false), entryText(kPersons[6], false)};
        }
        for (pdfdialog::PdfChoiceEntry &e : choice.entries)
            e.ticked = !unticked.contains(e.text);
        ASSERT_EQ(std::count_if(choice.entries.begin(), choice.entries.end(),
                                [](const pdfdialog::PdfChoiceEntry &e) { return !e.ticked; }),
                  unticked.size());

        pdflayouts::installPdfExport([this] { return &grid; });
        pdfdialog::pdfExportRunner()(s, choice);
        ASSERT_TRUE(qpdfClean(pdfPath()));
        // No box but, when she is exported, the end box naming Inès Moreau, whose photo is a file
        // named .jpg that is no picture.
        QStringList told;
        for (const MsgBoxResponder::Box &b : boxes->boxes())
            told << b.text;
        EXPECT_EQ(!told.isEmpty(), text(pdfPath()).contains(QStringLiteral("Inès"), Qt::CaseInsensitive))
            << told.join(u"\n").toStdString();
        if (!told.isEmpty()) {
            ASSERT_EQ(told.size(), 1) << told.join(u"\n").toStdString();
            EXPECT_TRUE(told[0].startsWith(QStringLiteral("Les photos de ces personnes ne peuvent pas être lues")))
                << told[0].toStdString();
            EXPECT_TRUE(told[0].contains(QRegularExpression(QStringLiteral("\r\n - Inès Moreau \\(ligne \\d+\\)$"),
                                                            QRegularExpression::CaseInsensitiveOption)))
                << told[0].toStdString();
            boxes->clear();
        }
        const QString result = "== texte ==\n" + text(pdfPath()) + "== signets ==\n" + bookmarks(pdfPath())
                               + "== images ==\n" + images(pdfPath());

        QFile expected(QStringLiteral(OMBRIX_PDFLAYOUTS_EXPECTED "/%1.txt").arg(QString::fromUtf8(c.name)));
        if (record) {
            ASSERT_TRUE(expected.open(QIODevice::WriteOnly | QIODevice::Truncate));
            expected.write(result.toUtf8());
            continue;
        }
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << expected.fileName().toStdString();
        EXPECT_EQ(result.toStdString(), QString::fromUtf8(expected.readAll()).toStdString());
    }
}

} // namespace
