#include "prefs/PreferencesSave.h"

#include "core/AppState.h"
#include "core/GridLayout.h"
#include "core/board/BoardDocument.h"
#include "core/routines/PathRoutines.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/Progress.h"

#include <QHash>

namespace ombrix::prefs {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

QString opt(const PreferencesForm &f, int i) { return tickText(f.options[size_t(i)]); }

// Grid column of the COL element at `position` (grid column 5 is the hidden sort key).
int colonneGrille(int position) { return position <= 4 ? position : position + 1; }

// Labels and marks into the board; the output settings take the label only.
void writeColumns(QDomDocument &doc, const QVector<ColumnRow> &rows)
{
    const QVector<QDomElement> cols = persons::colElements(doc);
    for (const ColumnRow &r : rows) {
        if (r.position < 0 || r.position >= cols.size())
            continue;
        QDomElement col = cols[r.position];
        col.setAttribute(QStringLiteral("NameCOL"), r.newLabel);
        persons::setChildText(col, QStringLiteral("CheckedCOL"), r.marque);
        for (const char *tag : {"PRINTCOL", "PDFCOL", "HTMLCOL"}) {
            QDomElement e = xmlElement(doc, QLatin1String(tag), r.position);
            if (!e.isNull())
                e.setAttribute(QString::fromLatin1(tag).chopped(3) + QStringLiteral("NameCOL"), r.newLabel);
        }
    }
}

// Widths of the shown columns (when "Mémoriser"), and the grid's titles.
void writeWidthsAndTitles(QDomDocument &doc, FlexGridModel &grid, const QVector<ColumnRow> &rows, bool memoriser)
{
    const QVector<QDomElement> cols = persons::colElements(doc);
    for (const ColumnRow &r : rows) {
        const int h = colonneGrille(r.position);
        if (h >= grid.Cols())
            continue;
        if (r.marque == tickedMark() && memoriser && r.position < cols.size())
            persons::setChildText(cols[r.position], QStringLiteral("WidthCOL"), QString::number(grid.ColWidth(h)));
        grid.setTextMatrix(0, h, r.newLabel);
    }
}

// Writes the colours. Returns true when the rows are to be recoloured.
bool writeColours(const QString &ini, const PreferencesForm &f, FlexGridModel &grid)
{
    AppState &s = appState();
    bool modifiees = false;
    if (valueDiffers(ini, IniKeys::ColorRows, tickText(f.colourRows))) {
        modifiees = true;
        writeIniKey(ini, IniKeys::ColorRows, tickText(f.colourRows));
    }
    // A key's stored colour; an empty key compares with the global.
    const auto stored = [&](const IniKey &k, const QString &global) {
        const QString v = LireINI(ini, k.section, k.key).trimmed();
        return v.isEmpty() ? global.trimmed() : v;
    };
    const QString entete = QString::number(f.apercu.entete);
    if (entete != stored(IniKeys::Row0, s.Couleur_Entete_Grille)) {
        writeIniKey(ini, IniKeys::Row0, entete);
        s.Couleur_Entete_Grille = entete;
        grid.setBackColorFixed(persons::colourFromNumberText(entete, grid.BackColorFixed()));
    }
    const IniKey *lineKeys[3] = {&IniKeys::Row1, &IniKeys::Row2, &IniKeys::Row3};
    QString *globals[3] = {&s.Couleur_Ligne1, &s.Couleur_Ligne2, &s.Couleur_Ligne3};
    // An absent key colours the rows (its default): a colour chosen then is kept.
    const bool colorer = readIni(ini, IniKeys::ColorRows) == QLatin1String("1");
    for (int k = 0; k < 3; ++k) {
        // Rows without a colour of their own (colouring off) never equal a stored colour.
        const std::optional<std::int32_t> c = f.apercu.lignes[size_t(k)];
        const QString text = c ? QString::number(*c) : QString();
        if (c && text == stored(*lineKeys[k], *globals[k]))
            continue;
        if (colorer && c) {
            writeIniKey(ini, *lineKeys[k], text);
            *globals[k] = text;
        }
        modifiees = true;
    }
    const QString fond = QString::number(f.apercu.fond);
    if (fond != stored(IniKeys::Row4, s.Couleur_Fond_Grille)) {
        writeIniKey(ini, IniKeys::Row4, fond);
        s.Couleur_Fond_Grille = fond;
        grid.setBackColorBkg(persons::colourFromNumberText(fond, grid.BackColorBkg()));
    }
    return modifiees;
}

} // namespace

void rewritePhotoPaths(persons::PersonGrid &pg, bool court, ProgressWindow &wait)
{
    FlexGridModel &grid = pg.HfgdOmbrix();
    const int last = grid.Rows() - 1;
    wait.setRange(last == 1 ? 0 : 1, qMax(last, 2));
    wait.setValue(last == 1 ? 0 : 1);
    wait.setInfo(court ? u("Ecriture en nom court des répertoires des photographies ...")
                       : u("Ecriture en nom long des répertoires des photographies ..."));
    wait.show();
    windowTurn();
    ProgressPacer pace(qMax(last, 0), wait);
    for (int r = 1; r <= last; ++r) {
        if (pace.step(r - 1))
            wait.setValue(r);
        const QString old = grid.TextMatrix(r, 4);
        const QString rewritten = court ? Chemin_Court(old) : Chemin_Long(old);
        // A path whose file is gone has no other form: it is kept, never erased.
        const QString path = rewritten.isEmpty() ? old : rewritten;
        grid.setTextMatrix(r, 4, path);
        QDomElement person = pg.recordOfRow(r);
        if (!person.isNull())
            persons::setChildText(person, persons::colTag(4), path);
    }
}

PreferencesOutcome Enregistrer_Preferences(const PreferencesForm &f, PreferencesTarget &t)
{
    PreferencesOutcome out;
    const QString &ini = t.iniFile;
    persons::PersonGrid &pg = *t.grid;
    FlexGridModel &grid = pg.HfgdOmbrix();
    QDomDocument &doc = pg.board().DocXML();
    ProgressWindow &wait = t.wait ? *t.wait : frmWait();
    bool waitShown = false;
    const int colonneCourante = grid.Col();

    writeIniKey(ini, IniKeys::AbsencePhotoRepertoire, opt(f, 0));
    if (valueDiffers(ini, IniKeys::NomCourtRepertoire, opt(f, 1))) {
        writeIniKey(ini, IniKeys::NomCourtRepertoire, opt(f, 1));
        rewritePhotoPaths(pg, f.options[1], wait);
        waitShown = true;
        out.pathsRewritten = true;
    }
    writeColumns(doc, f.colonnes);
    writeIniKey(ini, IniKeys::Memoriser, opt(f, 2));
    writeIniKey(ini, IniKeys::Autosize, opt(f, 6));
    pg.Applique_Largeur_Colonnes();
    writeWidthsAndTitles(doc, grid, f.colonnes, readIni(ini, IniKeys::Memoriser) == QLatin1String("1"));
    if (valueDiffers(ini, IniKeys::PhotosReduites, opt(f, 3))) {
        writeIniKey(ini, IniKeys::PhotosReduites, opt(f, 3));
        for (int r = 1; r < grid.Rows(); ++r)
            pg.Affiche_Miniature_Photo(r);
        out.thumbnails = true;
    }
    writeIniKey(ini, IniKeys::ShowSlideShowAtStartup, opt(f, 4));
    bool reload = false;
    if (valueDiffers(ini, IniKeys::MajusculeNomPrenom, opt(f, 5))) {
        writeIniKey(ini, IniKeys::MajusculeNomPrenom, opt(f, 5));
        reload = true;
    }
    const QString particles = linesToParticles(f.particles);
    const IniKey &pk = IniKeys::SuffixePrefixeMajuscule;
    if (particles != LireINI(ini, pk.section, pk.key)) {
        writeIniKey(ini, pk, particles);
        reload = true;
    }
    if (valueDiffers(ini, IniKeys::ConfigurationIdentique, opt(f, 8)))
        writeIniKey(ini, IniKeys::ConfigurationIdentique, opt(f, 8));
    if (valueDiffers(ini, IniKeys::SaisieAssistee, opt(f, 9)))
        writeIniKey(ini, IniKeys::SaisieAssistee, opt(f, 9));
    if (valueDiffers(ini, IniKeys::TriNomAvecParticule, opt(f, 7))) {
        writeIniKey(ini, IniKeys::TriNomAvecParticule, opt(f, 7));
        reload = true;
    }
    if (reload) {
        pg.Charge_Donnees_Grille();
        out.gridReloaded = true;
    }
    if (writeColours(ini, f, grid)) {
        pg.sortState().Col_Tri_Precedent = -1;
        pg.sortState().Col_Tri = 0;
        pg.Couleur_Lignes();
        out.rowsRecoloured = true;
    }
    writeMailAccount(ini, f.compte);
    if (waitShown)
        wait.unload();
    // What the dialog changed in the board (titles, marks, widths, photo paths) is in its file once
    // "Valider" returns, as every other change of the board is.
    const SaveOutcome saved = pg.board().saveWholeIfModified();
    out.boardSaved = saved.written();
    if (saved.kind == SaveOutcome::Kind::Failed)
        MsgBox(u("Le visagerie n'a pas pu être enregistré dans le fichier ") + pg.board().Fichier_Courant() + u(" :\n")
                   + saved.reason,
               vbExclamation, u("OMBRIX - Enregistrement fichier"));
    if (t.showSortDirection)
        t.showSortDirection();
    // The first person becomes the current one, and the number shown and the preview say so, so that
    // the next key or edit goes to the person the user sees.
    if (grid.Rows() > 1) {
        grid.setRow(1);
        // The titles' writing left the last column current: back to the user's column, or the
        // nearest shown one when it is hidden now.
        grid.setCol(grid.cellAfterMove(1, qMin(colonneCourante, grid.Cols() - 1), 0).col);
    }
    if (t.showPersonNumber)
        t.showPersonNumber(QStringLiteral("1"));
    pg.Affiche_Personne_Sel();
    if (t.rafraichirVue)
        t.rafraichirVue();
    return out;
}

} // namespace ombrix::prefs
