// The board saved in pieces, with the persons' bytes kept from one save to the next: every save
// writes exactly the bytes of a whole serialisation, whatever changed in between and however.
#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRandomGenerator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <future>

#include "core/board/BoardDocument.h"
#include "platform/files/FileErrors.h"
#include "platform/jobs/WorkAside.h"
#include "platform/xml/XmlDocument.h"

using namespace ombrix;
namespace X = ombrix::XmlDocument;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A board of `persons` persons between settings elements, with long value lists (kept escaped).
QDomDocument boardDocument(int persons, bool charts = true)
{
    QString list;
    for (int i = 0; i < 900; ++i)
        list += QStringLiteral("Valeur & <%1>").arg(i) + QChar(0x0178);
    QString x = "<?xml version=\"1.0\"?><DONNEES Date_creation=\"01/01/26\"><PARAMETRES><COLONNES>";
    for (int k = 0; k < 4; ++k)
        x += "<COL NameCOL=\"C" + QString::number(k) + "\"><SaisieCOL>" + list.toHtmlEscaped() + "</SaisieCOL></COL>";
    x += "</COLONNES><HIERARCHIE><HIERARCol HIERARValue=\"" + list.toHtmlEscaped() + "\"/></HIERARCHIE></PARAMETRES>";
    for (int i = 0; i < persons; ++i) {
        x += "<UTILISATEUR NOM_COMPLET=\"Nom" + QString::number(i) + "*Élodie\"><Col0>Nom" + QString::number(i)
             + "</Col0><Col1>Élodie</Col1><Col2>6&amp;A</Col2><Col3/></UTILISATEUR>";
        if (charts && i % 7 == 3)
            x += "<ORGANIGRAMME_1><NODE Caption=\"x\"/></ORGANIGRAMME_1>";
    }
    x += "</DONNEES>";
    QDomDocument doc;
    EXPECT_TRUE(X::parse(doc, x.toUtf8(), QStringLiteral("test")));
    return doc;
}

QVector<QDomElement> persons(const QDomDocument &doc)
{
    QVector<QDomElement> out;
    for (QDomElement e = doc.documentElement().firstChildElement("UTILISATEUR"); !e.isNull();
         e = e.nextSiblingElement("UTILISATEUR"))
        out.append(e);
    return out;
}

} // namespace

TEST(SavePieces, JoinToTheWholeSerialisationOnTheFixtureBoards)
{
    const QDir data(QStringLiteral(OMBRIX_BOARD_TEST_DATA));
    int files = 0;
    for (const QString &name : data.entryList({"*.xml"}, QDir::Files)) {
        QDomDocument doc;
        ASSERT_TRUE(X::load(doc, data.filePath(name))) << qPrintable(name);
        X::SaveCache cache(QStringLiteral("UTILISATEUR"));
        const QByteArray whole = X::serialize(doc);
        EXPECT_EQ(X::joined(X::serializePieces(doc, cache, false)), whole) << qPrintable(name);
        EXPECT_EQ(X::joined(X::serializePieces(doc, cache, true)), whole) << qPrintable(name);
        ++files;
    }
    EXPECT_GE(files, 5);
    const QDomDocument doc = boardDocument(200);
    X::SaveCache cache(QStringLiteral("UTILISATEUR"));
    EXPECT_EQ(X::joined(X::serializePieces(doc, cache, false)), X::serialize(doc));
    EXPECT_EQ(cache.lastWritten(), 200);
    const X::Pieces again = X::serializePieces(doc, cache, true);
    EXPECT_EQ(X::joined(again), X::serialize(doc));
    EXPECT_EQ(cache.lastReused(), 200);
    EXPECT_EQ(cache.lastWritten(), 0);
    EXPECT_TRUE(X::sameBytes(again, {X::serialize(doc)}));
}

// Random changes of every kind, each person change and each child of the root added, removed or
// moved named to the cache as the person records do:
// after each, the trusted pieces are the whole serialisation.
TEST(SavePieces, TrustedPiecesFollowEveryNamedChange)
{
    QRandomGenerator rng(44);
    QDomDocument doc = boardDocument(60);
    QDomElement root = doc.documentElement();
    X::SaveCache cache(QStringLiteral("UTILISATEUR"));
    X::serializePieces(doc, cache, false);
    int fresh = 0;
    for (int step = 0; step < 400; ++step) {
        QVector<QDomElement> people = persons(doc);
        QDomElement p = people.value(int(rng.bounded(quint32(people.size()))));
        const int what = int(rng.bounded(11u));
        switch (what) {
        case 0: // a cell's text
            cache.changed(p.firstChildElement("Col2").firstChild());
            p.firstChildElement("Col2").firstChild().toText().setData(QStringLiteral("V%1 &").arg(step));
            break;
        case 1: // the key
            p.setAttribute("NOM_COMPLET", QStringLiteral("K%1*é").arg(step));
            cache.changed(p);
            break;
        case 2: { // a new cell in an empty one
            QDomElement c3 = p.firstChildElement("Col3");
            if (c3.isNull())
                c3 = p.appendChild(doc.createElement("Col3")).toElement();
            c3.appendChild(doc.createTextNode(QStringLiteral("n°%1").arg(step)));
            cache.changed(c3);
            break;
        }
        case 3: { // a person appended
            QDomElement n = doc.createElement("UTILISATEUR");
            n.setAttribute("NOM_COMPLET", QStringLiteral("Neuf%1").arg(step));
            root.appendChild(n);
            cache.changed(n); // a child the cache has not seen: added
            break;
        }
        case 4: // a person removed
            if (people.size() > 5) {
                root.removeChild(p);
                cache.childrenChanged();
            }
            break;
        case 5: { // a person moved before another
            QDomElement other = people.value(int(rng.bounded(quint32(people.size()))));
            if (!(other == p)) {
                root.insertBefore(root.removeChild(p), other);
                cache.childrenChanged();
            }
            break;
        }
        case 6: // a setting (no need to name it), or a new group of settings (a new child of the root)
            root.firstChildElement("PARAMETRES").setAttribute("n", QString::number(step));
            if (step % 5 == 0) {
                root.insertBefore(doc.createElement(QStringLiteral("ORGANIGRAMME_%1").arg(step)), p);
                cache.childrenChanged();
            }
            break;
        case 7: { // a long value list replaced, then grown in place
            QDomText t = root.firstChildElement("PARAMETRES").firstChildElement("COLONNES")
                             .firstChildElement("COL").firstChildElement("SaisieCOL").firstChild().toText();
            QString v = t.data();
            v[int(rng.bounded(quint32(v.size())))] = QLatin1Char('&');
            t.setData(v);
            if (step % 2)
                t.appendData(QStringLiteral("<fin>"));
            break;
        }
        case 8: { // the long value order attribute, same length, another text
            QDomElement h = root.firstChildElement("PARAMETRES").firstChildElement("HIERARCHIE").firstChildElement();
            QString v = h.attribute("HIERARValue");
            std::reverse(v.begin(), v.end());
            h.setAttribute("HIERARValue", v);
            break;
        }
        case 9: // a whole person's content replaced
            cache.changed(p.firstChild());
            p.replaceChild(doc.createElement("Col0"), p.firstChild());
            break;
        default: // nothing changed
            break;
        }
        const X::Pieces pieces = X::serializePieces(doc, cache, true);
        ASSERT_EQ(X::joined(pieces), X::serialize(doc)) << "step " << step << " change " << what;
        fresh += cache.lastWritten();
    }
    // Most saves took most persons from the cache.
    EXPECT_LT(fresh, 400 * 3);
}

TEST(SavePieces, AnotherDocumentOrAnUntrustedPassWritesEverything)
{
    QDomDocument a = boardDocument(10);
    X::SaveCache cache(QStringLiteral("UTILISATEUR"));
    X::serializePieces(a, cache, false);
    // A change that is not named shows only when the cache is not trusted.
    persons(a)[3].setAttribute("NOM_COMPLET", "Autre");
    EXPECT_EQ(X::joined(X::serializePieces(a, cache, false)), X::serialize(a));
    EXPECT_EQ(cache.lastWritten(), 10);
    // A copy of the document shares its nodes; a clone is another document.
    QDomDocument b = a.cloneNode(true).toDocument();
    persons(b)[4].setAttribute("NOM_COMPLET", "Clone");
    EXPECT_EQ(X::joined(X::serializePieces(b, cache, true)), X::serialize(b));
    EXPECT_EQ(cache.lastWritten(), 10);
    // Naming the document element marks every person.
    cache.changed(b.documentElement());
    persons(b)[5].setAttribute("NOM_COMPLET", "Tous");
    EXPECT_EQ(X::joined(X::serializePieces(b, cache, true)), X::serialize(b));
}

TEST(SavePieces, WrittenPiecesMakeTheFileWhateverTheirCuts)
{
    QTemporaryDir dir;
    X::Pieces pieces;
    QByteArray expected;
    for (int i = 0; i < 1500; ++i) {
        const QByteArray piece = i % 5 == 0 ? QByteArray() : QByteArray(i % 97 + 1, char('a' + i % 26));
        pieces.append(piece);
        expected += piece;
    }
    const QString path = dir.filePath("b.obz");
    QString why;
    ASSERT_TRUE(FileErrors::writeWhole(path, pieces, &why)) << qPrintable(why);
    EXPECT_EQ(readFile(path), expected);
    ASSERT_TRUE(FileErrors::writeWhole(path, X::Pieces{}, &why));
    EXPECT_EQ(readFile(path), QByteArray());
}

// The board's own saves: the persons' writes named through markPersonChanged, and changes made
// through DocXML() without naming anything; the file always holds the whole serialisation.
TEST(SavePieces, BoardTrackedSavesWriteWhatAWholeSaveWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("v.obz");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(X::serialize(boardDocument(30)));
    }
    Board b;
    ASSERT_TRUE(b.loadFile(path));
    EXPECT_FALSE(b.isModified());
    // Right after a load, or after any other save, nothing is trusted: every person is written.
    ASSERT_TRUE(b.saveTracked());
    EXPECT_EQ(b.personsWritten(), 30);

    QDomElement p = persons(b.trackedDoc())[7];
    b.markPersonChanged(p);
    p.setAttribute("NOM_COMPLET", "Suivi*Élodie");
    EXPECT_TRUE(b.isModified());
    ASSERT_TRUE(b.saveTracked());
    EXPECT_EQ(readFile(path), X::serialize(b.DocXML()));
    EXPECT_EQ(b.personsWritten(), 1);
    EXPECT_EQ(b.personsReused(), 29);
    EXPECT_FALSE(b.isModified());

    // Taken through DocXML(): nothing named, every person written anew.
    persons(b.DocXML())[2].firstChildElement("Col2").firstChild().toText().setData("Changé");
    ASSERT_TRUE(b.saveTracked());
    EXPECT_EQ(readFile(path), X::serialize(b.DocXML()));
    EXPECT_EQ(b.personsWritten(), 30);

    // The document replaced through DocXML().
    QDomDocument other = boardDocument(12);
    b.DocXML() = other;
    ASSERT_TRUE(b.saveTracked());
    EXPECT_EQ(readFile(path), X::serialize(other));

    // A window that kept the document from before its last save changes a person without a word:
    // the next save of the person records still writes it.
    ASSERT_TRUE(b.saveTracked());
    QDomDocument &kept = b.DocXML();
    ASSERT_TRUE(b.saveFile());
    persons(kept)[5].setAttribute("NOM_COMPLET", "Gardé*Ailleurs");
    ASSERT_TRUE(b.saveTracked());
    EXPECT_EQ(readFile(path), X::serialize(other));
    EXPECT_EQ(b.personsWritten(), 12);

    // A failed save leaves the file and still writes the change at the next save.
    QDomElement q = persons(b.trackedDoc())[1];
    b.markPersonChanged(q);
    q.setAttribute("NOM_COMPLET", "Après*échec");
    b.setFichier_Courant(dir.filePath("absent/v.obz"));
    EXPECT_FALSE(b.saveTracked());
    b.setFichier_Courant(path);
    ASSERT_TRUE(b.saveTracked());
    EXPECT_EQ(readFile(path), X::serialize(other));
}

// A long value list that gains, loses or changes a value at any place, with characters escaped in
// several ways (&, <, quotes, CR, accents, a surrogate pair), in element content and in an attribute:
// the bytes made from the last ones where the text differs are those of a whole serialisation.
TEST(SavePieces, LongTextsEditedAnywhereKeepTheirBytes)
{
    QRandomGenerator rng(4477);
    QDomDocument doc = boardDocument(20);
    QDomElement saisie = doc.documentElement().firstChildElement("PARAMETRES").firstChildElement("COLONNES")
                             .firstChildElement("COL").firstChildElement("SaisieCOL");
    QDomElement hierar = doc.documentElement().firstChildElement("PARAMETRES").firstChildElement("HIERARCHIE")
                             .firstChildElement("HIERARCol");
    ASSERT_FALSE(saisie.isNull());
    ASSERT_FALSE(hierar.isNull());
    const QStringList odd = {QStringLiteral("a&b"), QStringLiteral("<c>"), QStringLiteral("\"q\""),
                             QStringLiteral("l1\r\nl2\tt"), QStringLiteral("Élodie"),
                             QString::fromUtf8("\xF0\x9F\x98\x80x"), QStringLiteral("p12@exemple.fr")};
    QStringList values;
    for (int i = 0; i < 1200; ++i)
        values.append(QStringLiteral("v%1 ").arg(i) + odd[i % odd.size()]);
    X::SaveCache cache(QStringLiteral("UTILISATEUR"));
    for (int step = 0; step < 120; ++step) {
        const int at = int(rng.bounded(quint32(values.size())));
        switch (step % 4) {
        case 0: values.insert(at, odd[rng.bounded(quint32(odd.size()))] + QString::number(step)); break;
        case 1: values.removeAt(at); break;
        case 2: values[at] += odd[rng.bounded(quint32(odd.size()))]; break;
        default: values.move(at, int(rng.bounded(quint32(values.size())))); break;
        }
        const QString text = values.join(QChar(0x0178));
        saisie.firstChild().toText().setData(text);
        if (step % 3 == 0)
            hierar.setAttribute("HIERARValue", text);
        const X::Pieces pieces = X::serializePieces(doc, cache, step > 0);
        ASSERT_EQ(X::joined(pieces), X::serialize(doc)) << "step " << step;
    }
    // Cut in the middle of a surrogate pair's neighbourhood: a value before an emoji changes.
    values = QStringList(3000, QString::fromUtf8("\xF0\x9F\x98\x80"));
    saisie.firstChild().toText().setData(values.join(QString()));
    X::serializePieces(doc, cache, true);
    values[1500] = QString::fromUtf8("\xF0\x9F\x98\x81");
    saisie.firstChild().toText().setData(values.join(QString()));
    EXPECT_EQ(X::joined(X::serializePieces(doc, cache, true)), X::serialize(doc));
}

// A long attribute value hands the bytes before it on with a piece: an element with children still
// ends with its own name, a settings element as a person. A person's long value is handed on as the
// very bytes kept for it, pass after pass, never copied into the person's own bytes.
TEST(SavePieces, ALongAttributeKeepsTheEndTagAndItsBytesAreHandedOnShared)
{
    QDomDocument doc = boardDocument(5, false);
    const QString colTitle = QString(3000, u'a') + QStringLiteral("&<>\"");
    const QString name = QString(40000, u'\u00E9') + QStringLiteral("*Élodie");
    QDomElement options = doc.createElement("OPTIONS");
    options.setAttribute("Titre", colTitle);
    options.appendChild(doc.createElement("OPTION")).toElement().setAttribute("v", "1");
    doc.documentElement().firstChildElement("PARAMETRES").appendChild(options);
    persons(doc)[2].setAttribute("NOM_COMPLET", name);
    const auto longPiece = [](const X::Pieces &pieces) -> const char * {
        for (const QByteArray &p : pieces)
            if (p.size() >= 80000 && p.startsWith("\xC3\xA9\xC3\xA9"))
                return p.constData();
        return nullptr;
    };
    X::SaveCache cache(QStringLiteral("UTILISATEUR"));
    const X::Pieces first = X::serializePieces(doc, cache, false);
    ASSERT_EQ(X::joined(first), X::serialize(doc));
    QDomDocument back;
    ASSERT_TRUE(X::parse(back, X::joined(first), QStringLiteral("test")));
    EXPECT_EQ(back.documentElement().firstChildElement("PARAMETRES").firstChildElement("OPTIONS").attribute("Titre"),
              colTitle);
    EXPECT_EQ(persons(back)[2].attribute("NOM_COMPLET"), name);
    const char *kept = longPiece(first);
    ASSERT_NE(kept, nullptr);
    for (bool trust : {true, true, false}) {
        if (trust)
            cache.changed(persons(doc)[2].firstChildElement("Col2")); // the person is written anew
        const X::Pieces again = X::serializePieces(doc, cache, trust);
        EXPECT_EQ(X::joined(again), X::serialize(doc)) << trust;
        EXPECT_EQ(longPiece(again), kept) << trust;
    }
}

// Persons with no other element between them are handed on by blocks: a save after a few changes
// takes the unchanged blocks again and writes a few hundred pieces, not one a person; the bytes are
// those of a whole serialisation, whichever persons changed (first, last, both ends of a block).
TEST(SavePieces, UnchangedBlocksOfPersonsAreTakenAgainWhole)
{
    QDomDocument doc = boardDocument(1000, false);
    X::SaveCache cache(QStringLiteral("UTILISATEUR"));
    X::serializePieces(doc, cache, false);
    EXPECT_EQ(X::joined(X::serializePieces(doc, cache, true)), X::serialize(doc));
    const QVector<QDomElement> people = persons(doc);
    QRandomGenerator rng(64);
    for (int step = 0; step < 60; ++step) {
        const int changes = 1 + int(rng.bounded(3u));
        for (int k = 0; k < changes; ++k) {
            const int at = step < 6 ? QVector<int>{0, 63, 64, 127, 999, 960}[step] : int(rng.bounded(1000u));
            QDomElement cell = people[at].firstChildElement("Col2");
            cache.changed(cell);
            cell.firstChild().toText().setData(QStringLiteral("S%1 <&>").arg(step));
        }
        const X::Pieces pieces = X::serializePieces(doc, cache, true);
        ASSERT_EQ(X::joined(pieces), X::serialize(doc)) << "step " << step;
        EXPECT_LE(cache.lastWritten(), changes);
        EXPECT_EQ(cache.lastWritten() + cache.lastReused(), 1000);
        EXPECT_LT(pieces.size(), 40);
    }
}

// A save whose write runs aside while the caller's answer runs: the answer is run, and the file holds
// the bytes a save on the caller's thread writes; a failure is told with its reason, and leaves the
// file as it was and the board unsaved.
TEST(SavePieces, ASaveAsideWritesWhatASaveInPlaceWrites)
{
    QTemporaryDir dir;
    const QString inPlace = dir.filePath("en_place.obz"), aside = dir.filePath("a_cote.obz");
    Board b;
    b.DocXML() = boardDocument(40);
    b.setFichier_Courant(inPlace);
    ASSERT_TRUE(b.saveFile());
    b.setFichier_Courant(aside);
    std::atomic<int> answers{0};
    // The work is held until the answer has run once: the answer runs while the work goes on.
    std::promise<void> answered;
    setAsideGate([f = answered.get_future().share()] { f.wait_for(std::chrono::seconds(5)); });
    bool once = false;
    QString error;
    EXPECT_TRUE(b.saveFileAnswering(
        [&] {
            ++answers;
            if (!once) {
                once = true;
                answered.set_value();
            }
        },
        &error));
    setAsideGate({});
    EXPECT_GE(answers.load(), 1);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(readFile(aside), readFile(inPlace));
    EXPECT_FALSE(b.isModified());

    // A folder in place of the file: refused, told, nothing written.
    const QString blocked = dir.filePath("dossier.obz");
    ASSERT_TRUE(QDir().mkpath(blocked));
    b.DocXML().documentElement().setAttribute("Date_creation", "02/02/26");
    b.setFichier_Courant(blocked);
    EXPECT_FALSE(b.saveFileAnswering([] {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_TRUE(b.isModified());
}

// A save asked while another one writes aside (by what the first one's answer runs) waits for that
// write: the file ends with the later document, which the board counts as saved, whether the second
// save writes in place or aside too.
TEST(SavePieces, ASecondSaveWaitsForTheWriteAsideOfTheFirst)
{
    for (const bool secondAside : {false, true}) {
        SCOPED_TRACE(secondAside ? "second save aside" : "second save in place");
        QTemporaryDir dir;
        const QString path = dir.filePath("classe.obz"), later = dir.filePath("plus_tard.obz");
        Board b;
        b.DocXML() = boardDocument(40);
        b.setFichier_Courant(path);
        ASSERT_TRUE(b.saveFile());
        b.DocXML().documentElement().setAttribute("Date_creation", "01/01/26");
        // The first write waits on its worker until the second save has been asked, then until it
        // has returned (or a moment more, when that save waits for this write).
        std::promise<void> asked, returned;
        std::shared_future<void> askedF = asked.get_future().share(), returnedF = returned.get_future().share();
        setAsideGate([askedF, returnedF] {
            askedF.wait_for(std::chrono::seconds(5));
            returnedF.wait_for(std::chrono::milliseconds(300));
        });
        bool once = false, secondSaved = false;
        QString error;
        const bool firstSaved = b.saveFileAnswering(
            [&] {
                if (once)
                    return;
                once = true;
                b.DocXML().documentElement().setAttribute("Date_creation", "02/02/26");
                asked.set_value();
                secondSaved = secondAside ? b.saveFileAnswering([] {}, &error) : b.saveFile(&error);
                returned.set_value();
            },
            &error);
        setAsideGate({});
        EXPECT_TRUE(firstSaved);
        EXPECT_TRUE(secondSaved) << error.toStdString();
        // The later document as a save on its own writes it.
        Board alone;
        alone.DocXML() = b.DocXML().cloneNode(true).toDocument();
        alone.setFichier_Courant(later);
        ASSERT_TRUE(alone.saveFile());
        EXPECT_EQ(readFile(path), readFile(later)) << "the file holds the earlier document";
        EXPECT_FALSE(b.isModified()) << "the board counts the earlier document as saved";
    }
}
