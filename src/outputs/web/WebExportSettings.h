#pragma once
// The settings of a web export, as the web dialog shows them and the page generator reads them.
//
// One value per control of the dialog that the generator and its page writers read, named after the
// control and holding what it holds: a list position, a check state (0 clear, 1 ticked), an option
// index, a caption or a text (multi-line texts with CR LF between their lines). The dialog fills it
// and hands a copy to the export through the runner below: the page writers never read a widget.
#include "sort/OutputSortSpec.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

namespace ombrix::web {

// One row of the shown-fields grid `flgNameCol` (row k stands for the k-th free column).
struct WebFieldRow {
    QString label;   // column 0: `HTMLNameCOL`
    QString intro;   // column 1: introductory text
    QString shown;   // column 2: "þ" shown, "q" hidden
};

// The photo height of the pages in pixels (`Hauteur_Case` once the web dialog is loaded).
inline constexpr int kWebPhotoHeight = 165;

struct WebExportSettings {
    // The board's columns: `NameCOL` of every `COL`, in order (0 name, 1 first name, 4 photo path).
    QStringList columnNames;

    // Output folder (`txtDirWWW`), as typed.
    QString txtDirWWW;

    // "1 - Disposition"
    QString txtTitre;            // title, lines separated by CR LF
    int lblNbrEtq = 3;           // photos per row shown by `lblNbrEtq(0)`, 1 to 8
    int sldTaux = 1;             // enlargement rate (kept, not applied to the pages)

    // "2 - Filtres"
    QVector<WebFieldRow> flgNameCol;
    int chkSousLabel = 1;        // "Afficher les données sous les nom / prénom"
    int chkTextIntro = 1;        // "Afficher les textes introductifs"

    // "3 - Conditions"
    QStringList lstConditionsChamps; // field list of the conditions tab (empty: built from columnNames)
    QStringList lstListeConditions;
    QString txtEquaCond;

    // "4 - Tri"
    std::array<int, 4> cboTri{0, 0, 0, 0};   // list index: 0 none, i = column i - 1
    std::array<int, 4> optTri{0, 0, 0, 0};   // 0 "Croissant", 1 "Décroissant"
    std::array<int, 4> chkTri{1, 1, 1, 1};   // 0: a page per level-1 value; 1..3: new row
    std::array<QStringList, 4> flgTri;       // value-order grid of each level, rows top-down

    // "5 - Apparence": the font labels `lblFont(0..2)` (title, names, labels) as
    // "face ; size ; style", their fore colours, the page background colour `picColor(3)`.
    std::array<QString, 3> lblFont{QStringLiteral("MS Sans Serif ; 24 ; Standard"),
                                   QStringLiteral("Tahoma ; 10 ; Gras"), QStringLiteral("Tahoma ; 8 ; Standard")};
    std::array<qint32, 3> lblFontColor{255, 0, 0};   // colour numbers, red in the low byte
    qint32 picColor3 = 0xFFFFFF;
    int optColor = 0;            // 0 "couleur", 1 "noir et blanc" (kept, not applied)
    int cboBorder = 0;           // 0 "sans bordures" .. 3 "bordures épaisses"
    QString txtBkg;              // background picture path

    // "6 - Options"
    std::array<int, 5> chkRef{0, 0, 0, 0, 0}; // links on name, labels, photo; first name first; capitals
    int optLink = 0;             // 0 "Hyperlien standard", 1 "Lien d'e-mail"
    std::array<int, 2> cboLink{0, 0}; // free-column position of the web address and of the e-mail address
    QString txtSujet;            // e-mail subject
    int chkInfoBulle = 1;        // "Afficher les info-bulle des liens hypertextes"

    // The list of the sort levels' column lists: "" then every column name.
    QStringList cboTriListe() const;
    // The text of level 1's list at its index ("" when out of range).
    QString level1Title() const;
    // The sort of the four levels, as the sort engine takes it.
    OutputSortSpec sortSpec() const;
};

// The person-grid column of free-column position k (k from 1): k + 1 up to 2, k + 3 from 3 on.
int freeGridColumn(int position);

// The export, installed by `installWebExport`. The choice window calls it with the settings stored
// by "Créer" and its entries (values of level 1, or persons) with their ticks.
using WebExportRunner = std::function<void(const WebExportSettings &, const ChoiceList &)>;
void setWebExportRunner(WebExportRunner runner);
const WebExportRunner &webExportRunner();

// Set by the runner when the filters and conditions left nothing to export: the choice window then
// closes and the dialog comes back on its conditions tab. Cleared at the start of each run.
bool &webNothingExported();

} // namespace ombrix::web
