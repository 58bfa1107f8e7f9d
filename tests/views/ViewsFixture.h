#pragma once
// A board loaded into a person grid, with its own sort state and ordered person list, for the
// person card and page view tests.
#include "tests_support.h"

#include "sort/GridSort.h"
#include "sort/OneColumnList.h"
#include "sort/OrderedPersonList.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"

#include <QDomElement>

namespace views_test {

using ombrix::FlexGridModel;
using ombrix::GridSortState;
using ombrix::OrderedPersonList;

inline QString sep159() { return QString(QChar(0x0178)); }
inline QString sep164() { return QString(QChar(0x00A4)); }

// Four persons of a class; Berthe is in two classes (6A and 6B), Dumas in none.
inline std::vector<FixturePerson> classPersons()
{
    return {{"Arvanne*Lise", {"Col0=Arvanne", "Col1=Lise", "Col2=6A", "Col3=Paris", "Col4="}},
            {"Berthe*Paul", {"Col0=Berthe", "Col1=paul", "Col2=6A" + sep164() + "6B", "Col3=Lyon", "Col4="}},
            {"Cazal*Anne", {"Col0=Cazal", "Col1=ANNE", "Col2=6B", "Col3=Paris", "Col4="}},
            {"Dumas*Léo", {"Col0=Dumas", "Col1=léo", "Col2=", "Col3=Nice", "Col4="}}};
}

inline QStringList classTitles() { return {"Nom", "Prénom", "Classe", "Ville", "Photo"}; }
inline QString classLists() { return "6A" + sep159() + "6B"; }
inline QString cityLists() { return "Lyon" + sep159() + "Nice" + sep159() + "Paris"; }

struct LoadedBoard {
    explicit LoadedBoard(const QString &xml) : fx(xml), pg(model, fx.board, &sort)
    {
        ombrix::SilentProgressWindow wait;
        ombrix::setProgressWindow(&wait);
        pg.Init_Grille();
        ombrix::setProgressWindow(nullptr);
        buildList(0);
    }
    // The ordered list on a grid column over every person, ascending, browsing from row 1.
    void buildList(int col, const QString &filter = "(toutes les personnes)")
    {
        int c = col;
        ombrix::TriBeforeCreate_1colonne(list, model, c, filter, 0);
        list.resetBrowsing(model, model.Row());
        list.Fiche_Colonne_Tri = col;
    }
    int rowOf(const QString &name) const
    {
        for (int r = 1; r < model.Rows(); ++r)
            if (model.TextMatrix(r, 0) == name)
                return r;
        return -1;
    }
    // Selects a person's row and its first position, as the menu entry does before opening the card.
    void select(const QString &name)
    {
        model.setRow(rowOf(name));
        list.Tri_Pos_Courant = list.Ligne_vers_Index_Tri(model, model.Row());
    }
    QString listOf(const QDomDocument &doc, int k) const
    {
        return ombrix::persons::childText(ombrix::persons::colElements(doc)[k], "SaisieCOL");
    }
    QString cellOnDisk(const QString &key, int col) const
    {
        for (const QDomElement &p : ombrix::persons::personElements(fx.reread()))
            if (p.attribute("NOM_COMPLET") == key)
                return ombrix::persons::personCell(p, col);
        return "<absent>";
    }

    ombrix::MsgBoxResponder boxes;
    BoardFixture fx;
    FlexGridModel model;
    GridSortState sort;
    ombrix::persons::PersonGrid pg;
    OrderedPersonList list;
};

} // namespace views_test
