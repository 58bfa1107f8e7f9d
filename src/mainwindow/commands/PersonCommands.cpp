/*
 * Carries out the person-level commands on the main window's grid, where columns 0 and 1 hold the
 * two name parts and column 4 the photo reference. Nearly all state lives in the window: the
 * commands read the current row and selection from its grid model, change cells there, then call
 * the window's refreshers. Commands that use the grid usually drop the in-cell editor first, so
 * that no half-typed text interferes. Row 0 is not a person, so row numbers are checked or moved
 * to 1 before a person is used.
 */
#include "mainwindow/commands/PersonCommands.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "core/routines/PathRoutines.h"
#include "core/settings/IniKeys.h"
#include "platform/jobs/widgets/InputHold.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/grid/PersonGridView.h"
#include "mainwindow/commands/PhotoSearchCommands.h"
#include "mainwindow/grid/SearchPanel.h"
#include "mainwindow/StartupSteps.h"
#include "persons/BoardPersons.h"
#include "persons/NameSearch.h"
#include "persons/PersonGrid.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QUrl>

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
} // namespace

PersonCommands::PersonCommands(MainWindow *window) : QObject(window), m_window(window) {}

void PersonCommands::addPerson(bool scrollLeft)
{
    // The hold is released when the function returns, so it spans the insertion as well as the
    // scroll back.
    const InputHold::Scope hold(m_window->inputHold());
    m_window->closeEditorWithoutCommit();
    m_window->Ajout_Nom(m_window->grid().Row());
    if (scrollLeft)
        m_window->grid().setLeftCol(0);
}

// Only decides whether the deletion may go on; the caller shows the dialog. The in-cell edit is
// dropped even when the answer is false.
bool PersonCommands::deletePersonChecks(bool fromEditMenu)
{
    m_window->closeEditorWithoutCommit();
    const FlexGridModel &g = m_window->grid();
    if (fromEditMenu && g.Row() == 0) {
        MsgBox(u("Pour supprimer une personne dans la grille,\nsélectionnez la ligne correspondante."), vbInformation,
               u("OMBRIX - Suppression d'une personne"));
        return false;
    }
    // One filled name cell is enough to go on. A row whose two name cells are blank or hold only
    // spaces gives false without a message.
    return !(g.TextMatrix(g.Row(), 0).trimmed().isEmpty() && g.TextMatrix(g.Row(), 1).trimmed().isEmpty());
}

void PersonCommands::Mnu_AllSel_Click()
{
    m_window->closeEditorWithoutCommit();
    FlexGridModel &g = m_window->grid();
    // The block is anchored at row 1, column 0, then stretched to the last cell, which leaves row
    // 0 out.
    g.setRow(1);
    g.setCol(0);
    g.setRowSel(g.Rows() - 1);
    g.setColSel(g.Cols() - 1);
    // Both ends count: with 11 rows in the model the block runs from 1 to 10, so |10 - 1| + 1 =
    // 10.
    m_window->setRowSelCount(qAbs(g.RowSel() - g.Row()) + 1);
    m_window->Affiche_Personne_Sel();
    m_window->setPersonNumber(g.Row());
}

// Writes one photo reference, possibly empty, into column 4 of a range of rows, and mirrors it in
// each row's record.
void PersonCommands::Mnu_PhotoDefaut_Click(int i)
{
    FlexGridModel &g = m_window->grid();
    int first = g.Row(), last = g.RowSel();
    const int souris = m_window->edit().Ligne_Souris;
    // Without a multi-row block, the row held in Ligne_Souris is the target, not the grid's
    // current row.
    if (first == last)
        first = last = souris;
    // A block can be selected upwards: Row 7 with RowSel 3 becomes first 3, last 7, which the loop
    // below needs.
    if (first > last)
        std::swap(first, last);
    // first is now the smaller end, so a range that touches row 0 is refused as a whole.
    if (first < 1)
        return;
    static const char *verbs[] = {"supprimer le lien avec la photo", "affecter la photo Homme par défaut",
                                  "affecter la photo Femme par défaut", "affecter la photo Anonyme par défaut"};
    const QString verb = u(verbs[qBound(0, i, 3)]);
    bool ask = true;
    QString question;
    if (first == last) {
        // A single row is changed without a question when it has no reference to lose; several
        // rows are always confirmed.
        ask = !g.TextMatrix(first, 4).isEmpty();
        question = u("Etes-vous sûr de vouloir ") + verb + u(" pour :\n") + g.TextMatrix(first, 0).toUpper() + u(" ")
                   + g.TextMatrix(first, 1) + u(" ?");
    } else {
        question = u("Etes-vous sûr de vouloir ") + verb + u(" pour toutes les personnes sélectionnées ?");
    }
    if (ask && MsgBox(question, vbYesNo + vbInformation + vbDefaultButton2, u("Ombrix - Affectation référence photo")) == vbNo)
        return;
    // Stays empty for i = 0, and writing that empty text is what clears the reference.
    QString path;
    if (i == 1)
        path = readIni(IniKeys::SilhouetteHomme);
    else if (i == 2)
        path = readIni(IniKeys::SilhouetteFemme);
    else if (i == 3)
        path = readIni(IniKeys::SilhouetteAbsent);
    SearchPanel *search = m_window->search();
    for (int r = first; r <= last; ++r) {
        g.setTextMatrix(r, 4, path);
        QDomElement person = m_window->persons().recordOfRow(r);
        // A row without a record still gets its grid cell changed; only the mirroring is skipped.
        if (!person.isNull())
            persons::setChildText(person, persons::colTag(4), g.TextMatrix(r, 4));
        const QString n = g.TextMatrix(r, 0), p = g.TextMatrix(r, 1);
        // The search text follows the field chosen in the list: for cells "Durand" and "Anne",
        // index 2 gives "Durand Anne" and index 3 "Anne Durand". Each turn overwrites it, so after
        // the loop it names the last row treated.
        switch (search->cboSearch->currentIndex()) {
        case 0: search->txtNom->setText(n); break;
        case 1: search->txtNom->setText(p); break;
        case 2: search->txtNom->setText(n + QLatin1Char(' ') + p); break;
        case 3: search->txtNom->setText(p + QLatin1Char(' ') + n); break;
        default: break;
        }
        m_window->persons().Affiche_Miniature_Photo(r);
    }
    g.setRow(souris);
    // The search starts at row 1 when the first direction button is checked, otherwise at the last
    // row.
    search->runSearch(search->optSens[0]->isChecked() ? 1 : g.Rows() - 1);
    if (g.Row() == 0)
        g.setRow(1);
    m_window->setPersonNumber(g.Row());
    m_window->Affiche_Personne_Sel();
}

void PersonCommands::picPersSel_Click()
{
    showPhotoViewer(m_window);
}

void PersonCommands::Mnu_PreviewPDF_Click()
{
    m_window->closeEditorWithoutCommit();
    CommonDialogRequest req;
    req.kind = CommonDialogRequest::Open;
    req.filter = u("Fichiers PDF (*.pdf)");
    req.initialDir = appState().Dossier_Donnees;
    req.fileName = Nom_Sans_Extension(Nom_Fichier(board().Fichier_Courant())) + QStringLiteral(".pdf");
    req.fileMustExist = false; // a missing name gets the message below
    const CommonDialogResult r = CommonDialog::show(req);
    if (r.cancelled)
        return;
    if (FileExists(r.fileName))
        MainWindow::openUrl(QUrl::fromLocalFile(r.fileName));
    else
        MsgBox(u("Le fichier sélectionné n'existe pas\ndans le répertoire choisi."), vbInformation,
               u("OMBRIX - Erreur sur fichier"));
}

void PersonCommands::Mnu_Web_Click()
{
    if (MainWindow::Connexion_Internet())
        MainWindow::openUrl(QUrl(Startup::siteAddress()));
    else
        MsgBox(u("Vous n'êtes pas actuellement connecté à Internet."), vbInformation, u("OMBRIX - Accés Internet"));
}

void PersonCommands::copySelection()
{
    m_window->closeEditorWithoutCommit();
    const FlexGridModel &g = m_window->grid();
    // Row and RowSel may be in either order, and so may the columns; sorting them lets the loops
    // run upwards. Rows 5 to 3 over columns 0 to 1 give three lines of two cells, with no line
    // break after the last.
    const int r0 = qMin(g.Row(), g.RowSel()), r1 = qMax(g.Row(), g.RowSel());
    const int c0 = qMin(g.Col(), g.ColSel()), c1 = qMax(g.Col(), g.ColSel());
    QStringList lines;
    for (int r = r0; r <= r1; ++r) {
        QStringList cells;
        for (int c = c0; c <= c1; ++c)
            cells << g.TextMatrix(r, c);
        lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
}

} // namespace ombrix
