// The search panel: searching while typing, the refused characters, "Nom suivant", clearing, and
// adding a person that the search did not find.
#include "HeardEvents.h"
#include "WindowFixture.h"

#include <QComboBox>
#include <functional>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace ombrix;
using namespace ombrix::test;

namespace {
const QList<QStringList> kPeople = {
    {u("Martin"), u("Paul")}, {u("Durand"), u("Anne")}, {u("Martinez"), u("Luc")}, {u("Bernard"), u("Hugo")}};
}

TEST_F(WindowTest, TypingANameSelectsTheFirstMatchingPerson)
{
    startWith(kPeople);
    SearchPanel *s = window->search();
    QTest::keyClicks(s->txtNom, u("dur"));
    const int r = rowOf(u("Durand"));
    EXPECT_EQ(grid().Row(), r);
    EXPECT_EQ(window->lblNumPersonne()->text(), QString::number(r));
    EXPECT_TRUE(s->cmdErase->isEnabled());
    EXPECT_FALSE(s->cmdAdd->isEnabled());
    EXPECT_EQ(window->fraPersSel()->title(), u("DURAND Anne"));
}

TEST_F(WindowTest, NextNameGoesOnWithoutWrappingAround)
{
    startWith(kPeople);
    SearchPanel *s = window->search();
    QTest::keyClicks(s->txtNom, u("mart"));
    EXPECT_EQ(grid().TextMatrix(grid().Row(), 0), u("Martin"));
    QTest::mouseClick(s->cmdNext, Qt::LeftButton);
    EXPECT_EQ(grid().TextMatrix(grid().Row(), 0), u("Martinez"));
    QTest::mouseClick(s->cmdNext, Qt::LeftButton);
    EXPECT_TRUE(s->cmdAdd->isEnabled()); // nothing more below
}

TEST_F(WindowTest, ARefusedCharacterIsNamedAndSelectedAndStartsNoSearch)
{
    startWith(kPeople);
    SearchPanel *s = window->search();
    QTest::keyClicks(s->txtNom, u("b?"));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, u("Le caractère ? (ASCII : 63) n'est pas autorisé."));
    EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Erreur saisie"));
    EXPECT_EQ(s->txtNom->selectedText(), u("?"));
    EXPECT_EQ(s->txtNom->text(), u("b?"));
}

TEST_F(WindowTest, EraseEmptiesTheSearchAndGoesBackToTheFirstPerson)
{
    startWith(kPeople);
    SearchPanel *s = window->search();
    s->optSens[1]->setChecked(true);
    QTest::keyClicks(s->txtNom, u("mar"));
    QTest::mouseClick(s->cmdErase, Qt::LeftButton);
    EXPECT_TRUE(s->txtNom->text().isEmpty());
    EXPECT_TRUE(s->optSens[0]->isChecked());
    EXPECT_FALSE(s->cmdErase->isEnabled());
    EXPECT_EQ(grid().Row(), 1);
    EXPECT_EQ(grid().Col(), 0);
}

TEST_F(WindowTest, AddButtonMakesTheSearchedNameANewPerson)
{
    startWith(kPeople);
    SearchPanel *s = window->search();
    QTest::keyClicks(s->txtNom, u("leroy"));
    ASSERT_TRUE(s->cmdAdd->isEnabled());
    QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
    const int r = rowOf(u("Leroy"));
    ASSERT_GT(r, 0);
    EXPECT_EQ(grid().Row(), r);
    EXPECT_FALSE(s->cmdAdd->isEnabled());
    EXPECT_TRUE(boardKeys(boardPath).contains(u("leroy*"), Qt::CaseInsensitive))
        << boardKeys(boardPath).join(u(",")).toStdString();
    // Searched as "Prénom et nom" the name matches nothing, but adding it again as a name without
    // first name would make a duplicate: refused with the duplicate message.
    clickCell(rowOf(u("Durand")), 0);
    boxes.clear();
    s->cboSearch->setCurrentIndex(3);
    s->cboSearch_Click();
    QTest::keyClicks(s->txtNom, u("leroy"));
    ASSERT_TRUE(s->cmdAdd->isEnabled());
    QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(boxes.boxes().size(), 1);
    int count = 0;
    for (const QString &k : boardKeys(boardPath))
        count += k.compare(u("Leroy*"), Qt::CaseInsensitive) == 0;
    EXPECT_EQ(count, 1);
}

TEST_F(WindowTest, FirstNameModeAddsIntoTheFirstNameColumn)
{
    start();
    boxes.clear();
    SearchPanel *s = window->search();
    s->cboSearch->setCurrentIndex(1);
    s->cboSearch_Click();
    EXPECT_EQ(s->optSearch[0]->text(), u("Au début du prénom"));
    QTest::keyClicks(s->txtNom, u("zoe"));
    QTest::mouseClick(s->cmdAdd, Qt::LeftButton);
    // The grid's only (empty) row is filled rather than a new one inserted.
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(grid().TextMatrix(1, 1), u("Zoe"));
    EXPECT_EQ(boardKeys(board().Fichier_Courant()).size(), 1);
}

// The grid moves under a panel that keeps the focus: the search tells a screen reader whom it found
// ("Personne trouvée : Martin Lucie, 4 sur 5"), or that it found none. While a name is typed it
// tells the person found each time it changes; "Nom suivant" tells each namesake in turn, then that
// no other was found.
TEST_F(WindowTest, TheNameSearchSaysWhomItFoundOrThatNoneWas)
{
    startWith({{u("Martin"), u("Paul")}, {u("Durand"), u("Anne")}, {u("Martin"), u("Lucie")},
               {u("Bernard"), u("Hugo")}, {u("Martin"), u("Hugo")}});
    SearchPanel *s = window->search();
    s->txtNom->setFocus();
    const auto person = [this] {
        const int r = grid().Row();
        return u("Personne trouvée : %1 %2, %3 sur 5").arg(grid().TextMatrix(r, 0), grid().TextMatrix(r, 1)).arg(r);
    };
    HeardEvents heard;
    QTest::keyClicks(s->txtNom, u("mar")); // "m", "ma", "mar" find the same person: told once
    ASSERT_EQ(grid().TextMatrix(grid().Row(), 0), u("Martin"));
    EXPECT_EQ(heard.announced, QStringList{person()});
    QStringList found{grid().TextMatrix(grid().Row(), 1)};
    for (int i = 0; i < 2; ++i) {
        heard.announced.clear();
        QTest::mouseClick(s->cmdNext, Qt::LeftButton);
        ASSERT_EQ(grid().TextMatrix(grid().Row(), 0), u("Martin"));
        EXPECT_EQ(heard.announced, QStringList{person()});
        found << grid().TextMatrix(grid().Row(), 1);
    }
    found.sort();
    EXPECT_EQ(found, (QStringList{u("Hugo"), u("Lucie"), u("Paul")})) << "each namesake once";
    // What each next step says: the words, the person found (`person`), or nothing.
    struct Step {
        const char *what;
        std::function<void()> act;
        QString said;
        bool personFound;
    };
    const Step steps[] = {
        {"Nom suivant past the last namesake", [s] { QTest::mouseClick(s->cmdNext, Qt::LeftButton); },
         u("Aucune autre personne trouvée pour mar"), false},
        {"a letter that leaves no one", [s] { QTest::keyClicks(s->txtNom, u("z")); }, u("Aucune personne trouvée pour marz"), false},
        {"a second letter that leaves no one: nothing new", [s] { QTest::keyClicks(s->txtNom, u("z")); }, QString(), false},
        {"back to a name found",
         [s] {
             QTest::keyClick(s->txtNom, Qt::Key_Backspace);
             QTest::keyClick(s->txtNom, Qt::Key_Backspace);
         },
         QString(), true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        heard.announced.clear();
        step.act();
        const QStringList said = step.personFound ? QStringList{person()} : step.said.isEmpty() ? QStringList() : QStringList{step.said};
        EXPECT_EQ(heard.announced, said);
    }
}
