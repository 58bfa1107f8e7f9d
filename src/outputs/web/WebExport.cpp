#include "outputs/web/WebExport.h"

#include "core/board/BoardDocument.h"
#include "core/routines/PathRoutines.h"
#include "platform/jobs/ProgramJob.h"
#include "sort/OrderedPersonList.h"
#include "sort/OutputBound.h"
#include "sort/OutputList.h"
#include "persons/BoardPersons.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "platform/jobs/WorkAside.h"
#include "outputs/toolkit/FilterConditions.h"
#include "outputs/web/WebPages.h"

#include <QElapsedTimer>

#include <algorithm>


namespace ombrix::web {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kPagesTitle = QStringLiteral("OMBRIX - pages HTML");

void showFailure(const WebFailure &f)
{
    MsgBox(QStringLiteral("Erreur d'exécution n°%1 dans la procédure HTML_Export_Pages").arg(f.number) + kCrLf
               + QStringLiteral("Message d'erreur : ") + f.reason + kCrLf + QStringLiteral("Fichier : ") + f.file
               + kCrLf + QStringLiteral("Les pages web déjà présentes dans le répertoire sont conservées."),
           vbCritical, QStringLiteral("OMBRIX - Erreur d'exécution"));
}

// Asks before the new site replaces files of the folder that this program did not write (the
// school's own pages or pictures). The question replaces files: it opens on "Non".
bool askReplaceForeign(const QString &folder, const QStringList &foreign)
{
    QString list;
    const int shown = std::min<int>(int(foreign.size()), 15);
    for (int i = 0; i < shown; ++i)
        list += kCrLf + QStringLiteral("- ") + foreign[i];
    if (foreign.size() > shown)
        list += kCrLf + QStringLiteral("... et %1 autre(s)").arg(foreign.size() - shown);
    return MsgBox(QStringLiteral("Le répertoire ") + folder
                      + QStringLiteral(" contient des fichiers qui n'ont pas été créés par OMBRIX et que les pages "
                                       "web remplaceraient :")
                      + list + kCrLf + kCrLf
                      + QStringLiteral("Voulez-vous remplacer ces fichiers ?") + kCrLf
                      + QStringLiteral("Si vous répondez Non, aucune page n'est créée et ces fichiers sont conservés."),
                  vbYesNo | vbQuestion | vbDefaultButton2, kPagesTitle)
           == vbYes;
}

// The window's turn between two cells once the last turn is a pacer's interval past: a row that
// holds a value of megabytes does not hold the window for all of its cells.
void turnIfDue()
{
    static QElapsedTimer since;
    if (since.isValid() && since.elapsed() < ProgressPacer::kIntervalMs)
        return;
    windowTurn();
    since.start();
}

// Writes the photo, name and label rows of the buffered persons (`spacers` spacer rows after).
void writeRow(WebPageContext &c, const QVector<int> &rows, const QVector<int> &values, int spacers)
{
    const QString sp10(10, u' ');
    c.page.line(sp10 + QStringLiteral("</tr>"));
    c.page.line(sp10 + QStringLiteral("<tr>"));
    for (int slot = 0; slot < c.N; ++slot) {
        HTML_Cellule_Nom(c, rows[slot]);
        turnIfDue();
    }
    c.page.line(sp10 + QStringLiteral("</tr>"));
    c.page.line(sp10 + QStringLiteral("<tr>"));
    for (int slot = 0; slot < c.N; ++slot) {
        HTML_Cellule_Libelle(c, rows[slot], values[slot]);
        turnIfDue();
    }
    c.page.line(sp10 + QStringLiteral("</tr>"));
    for (int k = 0; k < spacers; ++k)
        HTML_Ligne_Vide(c);
}

bool sameGroup(const QString &a, const QString &b)
{
    return a.toLower() == b.toLower();
}

} // namespace

WebJobResult HTML_Export_Pages(const WebJobInput &in)
{
    const WebExportSettings &s = *in.settings;
    // The persons' values go into the pages whole; the pages' order and groups are read from the
    // ordered list as the grid shows its cells (a group value of megabytes is never a page's name).
    const FlexGridModel &grid = *in.persons;
    const QStringList ordered = boundedEntries(in.entries, FlexGridModel::kShownChars);
    WebJobResult result;
    ProgressWindow &wait = frmWait();

    const QString folder = s.txtDirWWW.trimmed();
    if (!webFolderAcceptable(folder)) {
        MsgBox(QStringLiteral("Le répertoire ") + s.txtDirWWW + QStringLiteral(" ne peut pas recevoir les pages web."),
               vbExclamation, kPagesTitle);
        result.status = WebJobResult::FolderRefused;
        return result;
    }

    // The persons of the entries; an entry whose person is not in the grid is left out.
    QStringList entries;
    QVector<int> rows;
    const EntryRows rowOf(grid); // each entry's own row: two persons of one name stay two
    for (const QString &e : ordered) {
        const QString person = OrderedEntry::read(e).key;
        const int row = rowOf.rowOfEntry(e);
        if (row <= 0) {
            MsgBox(QStringLiteral("La personne dénommée ") + person
                       + QStringLiteral(" ne fait pas partie de la base de données."),
                   vbInformation);
            continue;
        }
        entries << e;
        rows << row;
    }
    if (entries.isEmpty()) {
        wait.unload();
        MsgBox(QStringLiteral("Aucune page HTML ne peut être créée en fonction") + kCrLf
                   + QStringLiteral("de vos filtres et conditions."),
               vbInformation, kPagesTitle);
        result.status = WebJobResult::NothingToExport;
        return result;
    }

    const WebGeneratorState st = fillWebState(s);
    WebSiteFiles files(folder);
    files.setAnswer(windowTurn);
    PageNames pages;
    WebPageContext c(s, st, grid, entries, files, pages);
    c.rows = rows;
    c.names = in.names;
    c.author = in.author;
    c.base = Nom_Fichier(in.boardPath);
    c.base.chop(4);
    c.K = gridColumnOfSortIndex(s.cboTri[0]);
    c.N = qBound(1, s.lblNbrEtq, 8);
    const int last = int(entries.size()) - 1;

    try {
        files.open();
    } catch (const WebFailure &) {
        MsgBox(QStringLiteral("Le répertoire ") + s.txtDirWWW + QStringLiteral(" ne peut pas recevoir les pages web."),
               vbExclamation, kPagesTitle);
        result.status = WebJobResult::FolderRefused;
        return result;
    }

    try {
        // The page files, named before any is written so that every link names its page.
        QStringList pageFiles;
        for (int d = 0; d <= last; ++d) {
            const QString group = OrderedEntry::read(entries[d]).levels[0];
            if (d == 0 || (c.pagePerGroup() && !sameGroup(group, OrderedEntry::read(entries[d - 1]).levels[0])))
                pageFiles << pages.add(rawPageName(c, group), PageNames::key(group));
        }

        if ((s.cboTri[0] == 1 || s.cboTri[0] == 2) && c.pagePerGroup())
            HTML_Page_Index(c);

        if (last == 0) {
            wait.setBarVisible(false);
        } else {
            wait.setBarVisible(true);
            wait.setRange(0, last + 1);
            wait.setValue(0);
        }
        wait.setInfo(QStringLiteral("L'élaboration des pages HTML va débuter ..."));
        wait.show();
        windowTurn();

        QVector<int> slotRows(c.N, 0), slotValues(c.N, 0);
        auto reset = [&] {
            slotRows.fill(0);
            slotValues.fill(0);
        };
        bool newPage = true, rowFull = false;
        int i = 0, pageNo = 0;
        // The live window redrawn for every person costs more than the person's cell: its bar and
        // text follow at the pacer's rate, its events still running every 50 ms.
        ProgressPacer pace(last + 1, wait);
        for (int d = 0; d <= last; ++d) {
            if (pace.step(d)) {
                if (last > 0) {
                    wait.setValue(d + 1);
                    wait.setInfo(QStringLiteral("Elaboration des pages HTML ...%1/%2").arg(d + 1).arg(last + 1));
                }
                windowTurn();
            }
            const OrderedEntry entry = OrderedEntry::read(entries[d]);
            const QString group = entry.levels[0];
            const int valueIndex = entry.valueIndex;
            if (rowFull && !newPage) {
                writeRow(c, slotRows, slotValues, 1);
                rowFull = false;
                i = 0;
                reset();
            }
            if (newPage) {
                HTML_Entete_Page(c, group, pageFiles.value(pageNo++));
                newPage = false;
                i = 0;
                reset();
            }
            slotRows[i] = rows[d];
            slotValues[i] = valueIndex;
            if (i == 0)
                c.page.line(QString(10, u' ') + QStringLiteral("<tr>"));
            ++i;
            HTML_Cellule_Photo(c, rows[d], group);
            if (d == last) {
                newPage = true;
                rowFull = false;
                break;
            }
            if (c.pagePerGroup() && !sameGroup(OrderedEntry::read(entries[d + 1]).levels[0], group)) {
                writeRow(c, slotRows, slotValues, 2);
                HTML_Fin_Page(c);
                rowFull = false;
                newPage = true;
            } else {
                rowFull = i > c.N - 1;
            }
        }
        writeRow(c, slotRows, slotValues, 1);
        HTML_Fin_Page(c);
        // The last photo copies, then the sync to disk and the swap for the old site, while the
        // window answers.
        files.waitForCopies();
        // The school's own files that the new site would replace are replaced only when the user
        // says so; otherwise nothing of the folder is touched.
        if (const QStringList foreign = files.foreignFiles(); !foreign.isEmpty()) {
            wait.hide();
            if (!askReplaceForeign(folder, foreign)) {
                wait.unload();
                result.status = WebJobResult::Declined;
                return result;
            }
            wait.show();
        }
        runAside([&files] { files.commit(); }, windowTurn);
    } catch (const WebFailure &f) {
        wait.unload();
        showFailure(f);
        result.status = WebJobResult::Failed;
        result.errorFile = f.file;
        result.errorText = f.reason;
        return result;
    }

    wait.unload();
    // The end box names the persons shown without the photo their file could not give.
    const QString unread =
        c.photosUnread.report(persons::unreadPhotosLead(QStringLiteral("les pages web les montrent sans photo")));
    MsgBox(QStringLiteral("Création des pages web terminée.") + (unread.isEmpty() ? QString() : kCrLf + kCrLf + unread),
           unread.isEmpty() ? vbInformation : vbExclamation, QStringLiteral("OMBRIX - Création pages web"));
    result.photosUnread = c.photosUnread.persons();
    result.status = WebJobResult::Written;
    result.pages = files.writtenPages();
    return result;
}

QStringList webOrderedEntries(const WebExportSettings &s, const ChoiceList &choice, const FlexGridModel &grid,
                              QString *error)
{
    return outputEntries(s.sortSpec(), choice, print::outputConditions(s, grid), grid, error);
}

void installWebExport(WebPersonsProvider provider)
{
    setWebExportRunner([provider](const WebExportSettings &s, const ChoiceList &choice) {
        webNothingExported() = false;
        const FlexGridModel *grid = provider ? provider() : nullptr;
        FlexGridModel own;
        if (!grid) {
            persons::gridFromBoard(board().DocXML(), own);
            grid = &own;
        }
        QString error;
        WebJobInput in;
        in.settings = &s;
        in.persons = grid;
        in.entries = webOrderedEntries(s, choice, *grid, &error);
        if (!error.isEmpty()) {
            MsgBox(error, vbExclamation, kPagesTitle);
            return;
        }
        in.boardPath = board().Fichier_Courant();
        in.names = persons::NameFormatOptions::fromSettings();
        const WebJobResult result = HTML_Export_Pages(in);
        webNothingExported() = result.status == WebJobResult::NothingToExport;
    });
}

} // namespace ombrix::web
