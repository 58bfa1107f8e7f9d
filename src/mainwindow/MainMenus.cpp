/*
 * Turns constant tables into the window's menus, context menu, toolbar and start buttons. Menu
 * entries and start buttons land in one name table and toolbar buttons in another keyed by
 * command, and other code finds them there to attach commands, enable them or change their text.
 * Building the menus comes in a fixed order: entries first, then mnemonics and check marks, which
 * need the entries to exist, then the toolbar. Icons fall back step by step, so that a missing
 * picture file still leaves a button with an image.
 */
#include "mainwindow/MainMenus.h"

#include "mainwindow/PaintedIcons.h"
#include "platform/files/ProgramFolder.h"
#include "platform/access/KeyboardAccess.h"

#include <QAction>
#include <QGroupBox>
#include <QIcon>
#include <functional>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace ombrix {

namespace {

// The literals hold accented letters as UTF-8; read as Latin-1, "é" would show as two characters.
QString u(const char *s) { return QString::fromUtf8(s); }

// One row of a menu table. Rows appear on screen in table order, and a separator row uses none of
// its other fields.
struct Entry {
    const char *name;    // nullptr: separator
    const char *caption;
    bool hidden;
};

// The closing separator sets off the recent files, which build() adds after this table. Mnu_Word
// is created hidden, so it can still be found by name.
const Entry kFichier[] = {
    {"Mnu_New", "Nouveau visagerie", false},
    {"Mnu_Open", "Ouvrir un visagerie ...", false},
    {nullptr, nullptr, false},
    {"Mnu_Wizard", "Assistant de création de visageries", false},
    {nullptr, nullptr, false},
    {"Mnu_ImportXLS", "Importer des données d'un fichier Excel ...", false},
    {"Mnu_ImportTXT", "Importer des données d'un fichier texte ...", false},
    {nullptr, nullptr, false},
    {"Mnu_SupprOmbrix", "Supprimer un visagerie ...", false},
    {nullptr, nullptr, false},
    {"Mnu_Save", "Enregistrer sous ...", false},
    {"mnu_Export", "Exporter la grille ...", false},
    {nullptr, nullptr, false},
    {"Mnu_Word", "Créer un ombrix au format WORD", true},
    {"Mnu_CreatePDF", "Créer un fichier PDF", false},
    {"Mnu_PreviewPDF", "Visualiser un fichier PDF", false},
    {nullptr, nullptr, false},
    {"Mnu_Align", "Définir alignement imprimante ...", false},
    {"Mnu_Print", "Impression du visagerie ...", false},
    {"Mnu_PrintGrid", "Impression de la grille", false},
    {"Mnu_ConfigPrint", "Configuration de l'impression ...", false},
    {nullptr, nullptr, false},
    {"Mnu_OmbrixWeb", "Créer des pages Web", false},
    {nullptr, nullptr, false},
};

const Entry kEdition[] = {
    {"Mnu_Copy", "Copier les données dans le presse-papiers", false},
    {"Mnu_AllSel", "Sélectionner toutes les lignes", false},
    {"Mnu_CopyPic", "Copier une image de la grille", false},
    {nullptr, nullptr, false},
    {"Mnu_AddRow", "Ajouter une personne", false},
    {"Mnu_Suppr", "Supprimer une personne", false},
    {nullptr, nullptr, false},
    {"Mnu_Insert", "Insérer/Supprimer/Déplacer des colonnes", false},
    {"Mnu_Fusion", "Fusionner des colonnes ...", false},
    {"Mnu_SupprCol", "Effacer les données d'une colonne ...", false},
    {"Mnu_Remplace", "Remplacer les données d'une colonne", false},
};

const Entry kAffichage[] = {
    {"Mnu_Resize", "Ajuster la largeur des colonnes", false},
    {nullptr, nullptr, false},
    {"Mnu_Diapo", "Diaporama du visagerie", false},
    {"Mnu_Fiche", "Fiche de la personne", false},
    {"Mnu_Orga", "Organigramme du visagerie", false},
};

const Entry kPhotos[] = {
    {"Mnu_Webcam", "Capturer des photos avec une webcam", false},
    {"Mnu_APN", "Charger des photos depuis un APN", false},
    {nullptr, nullptr, false},
    {"Mnu_Redim", "Traitement par lot des photos", false},
    {"Mnu_ModifPic", "Sélection et retouche individuelles", false},
    {"Mnu_SearchPic", "Recherche automatique de photos", false},
};

const Entry kOutils[] = {
    {"Mnu_Mail", "Diffusion par email", false},
    {nullptr, nullptr, false},
    {"Mnu_Sort", "Trier les données", false},
    {"Mnu_MajSaisie", "Mettre à jour la saisie assistée", false},
};

// The number in brackets is plain text within the name: a lookup needs the whole string, such as
// "Mnu_Pref_Onglet(2)".
const Entry kPref[] = {
    {"Mnu_Pref_Onglet(0)", "Couleurs", false},
    {"Mnu_Pref_Onglet(1)", "Colonnes", false},
    {"Mnu_Pref_Onglet(2)", "Photos", false},
    {"Mnu_Pref_Onglet(3)", "Options", false},
    {"Mnu_Pref_Onglet(4)", "Connexion", false},
};

const Entry kAide[] = {
    {"Mnu_HelpContents", "Sommaire de l'aide de Ombrix", false},
    {"Mnu_HelpIndex", "Index de l'aide de Ombrix", false},
    {nullptr, nullptr, false},
    {"Mnu_Web", "Visiter le site de l'auteur", false},
    {"Mnu_About", "A propos de Ombrix", false},
};

// These entries share the name table with the menu bar, so commands found in both places carry
// different names here, such as Mnu_CopyContext beside Mnu_Copy. A repeated name would replace the
// earlier action in the table.
const Entry kContext[] = {
    {"Mnu_Add", "Ajouter une personne", false},
    {"Mnu_Kill", "Supprimer une personne", false},
    {nullptr, nullptr, false},
    {"Mnu_PhotoDefaut(0)", "Supprimer la référence au fichier photo", false},
    {"Mnu_PhotoDefaut(1)", "Affecter la photo Homme par défaut", false},
    {"Mnu_PhotoDefaut(2)", "Affecter la photo Femme par défaut", false},
    {"Mnu_PhotoDefaut(3)", "Affecter la photo Anonyme par défaut", false},
    {nullptr, nullptr, false},
    {"Mnu_VisuPic", "Visualiser la photographie", false},
    {"Mnu_VisuFiche", "Fiche de la personne", false},
    {nullptr, nullptr, false},
    {"Mnu_CopyContext", "Copier les données dans le presse-papiers", false},
    {"Mnu_ResizeContext", "Ajuster la largeur des colonnes", false},
};

// One toolbar button. The key is what the command side knows it by; the tip serves as both action
// text and tooltip.
struct ToolButtonDef {
    const char *key;
    const char *tip;
    int icon;            // menu icon standing for the command, -1: a theme icon
    const char *theme;   // theme icon name used when the menu icon is missing
    bool separatorAfter;
};

// The icon numbers are positions in iconEntries(): Save has 6 because Mnu_Save stands at index 6
// there, and Sort has 23 like Mnu_Sort. Moving an entry in that list means changing the number
// here.
const ToolButtonDef kToolbar[] = {
    {"WebCam", "Capturer des photos à la webcam", 20, "camera-web", false},
    {"APN", "Récupérer des photos d'un appareil numérique", 21, "camera-photo", true},
    {"Save", "Sauvegarder le visagerie", 6, "document-save", true},
    {"Print", "Imprimer un visagerie", 11, "document-print", false},
    {"ExportPDF", "Exporter le visagerie au format PDF", 8, "application-pdf", false},
    {"PageWWW", "Créer des pages Web", 14, "text-html", true},
    {"Add_Personne", "Ajouter une personne", 18, "list-add", false},
    {"Kill_Personne", "Supprimer une personne", 19, "list-remove", false},
    {"Sort", "Trier les données", 23, "view-sort-ascending", false},
    {"Remplace", "Chercher/Remplacer des données", -1, "edit-find-replace", true},
    {"Photo_Sel", "Affecter/Retoucher une photographie", -1, "image-x-generic", false},
    {"Photo_Auto", "Recherche automatique des photographies", -1, "system-search", false},
};

QIcon menuIconFile(int n)
{
    // The folder path is joined without a slash, so it has to end in one. Number 6 gives
    // "Images/Icones/Icone_6.png" under the program folder.
    const QString path = ProgramFolder::path() + QStringLiteral("Images/Icones/Icone_%1.png").arg(n);
    QIcon icon(path);
    // An icon made from a file name does not count as null even when the file is missing. Its list
    // of sizes is empty then, so a true null icon is returned, which the caller's isNull() test
    // relies on.
    return icon.availableSizes().isEmpty() ? QIcon() : icon;
}

} // namespace

// Creates one entry, owned by its menu, and records it under its name. Hidden entries are recorded
// too, so code can show them later.
QAction *MainMenus::add(QMenu *menu, const char *name, const char *caption, bool hidden)
{
    QAction *a = menu->addAction(u(caption));
    a->setObjectName(u(name));
    a->setVisible(!hidden);
    m_actions.insert(a->objectName(), a);
    return a;
}

// Expects to run once per object: a second call would add the menus and toolbar again and point
// the name tables at the new actions.
void MainMenus::build(QMainWindow *window)
{
    QMenuBar *bar = window->menuBar();
    // Shared by the bar's menus and the context menu, so a null name means a separator in both.
    auto fill = [this](QMenu *menu, const Entry *entries, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            if (!entries[i].name)
                menu->addSeparator();
            else
                add(menu, entries[i].name, entries[i].caption, entries[i].hidden);
        }
    };
    auto makeMenu = [&](const char *name, const char *caption) {
        QMenu *m = bar->addMenu(u(caption));
        m->setObjectName(u(name));
        m_menus.insert(m->objectName(), m);
        return m;
    };

    // The context menu is no menu of the bar: the grid pops it up.
    m_context = new QMenu(u("Menu contextuel"), window);
    // Recorded with the other menus, so the mnemonic loop below reaches it as well.
    m_context->setObjectName(QStringLiteral("Mnu_Context"));
    m_menus.insert(m_context->objectName(), m_context);
    fill(m_context, kContext, std::size(kContext));

    QMenu *file = makeMenu("Mnu_File", "Fichier");
    fill(file, kFichier, std::size(kFichier));
    // Five fixed places for recent files. Only the first is visible at the start, as a disabled
    // caption; the window's refresher later sets text, visibility and enabled state.
    for (int i = 0; i < 5; ++i) {
        // The temporary byte array lives until the end of the whole call, so the pointer stays
        // valid while add() copies the name.
        QAction *a = add(file, QStringLiteral("Mnu_MROF(%1)").arg(i).toUtf8().constData(),
                         i == 0 ? "Liste des fichiers récents" : "", i != 0);
        if (i == 0)
            a->setEnabled(false);
    }
    // Quitter is added here rather than in the table because it has to come after the recent
    // files.
    file->addSeparator();
    add(file, "Mnu_End", "Quitter");

    fill(makeMenu("Mnu_Edit", "Edition"), kEdition, std::size(kEdition));
    fill(makeMenu("Mnu_Affichage", "Affichage"), kAffichage, std::size(kAffichage));
    fill(makeMenu("Mnu_Photos", "Photos"), kPhotos, std::size(kPhotos));
    fill(makeMenu("Mnu_Tool", "Outils"), kOutils, std::size(kOutils));
    fill(makeMenu("Mnu_Pref", "Préférences"), kPref, std::size(kPref));
    fill(makeMenu("Mnu_Aide", "Aide"), kAide, std::size(kAide));

    // An underlined letter in every caption: Alt+letter opens a menu, a letter chooses an entry of
    // the open menu. The recent-file entries carry file names, set later.
    QStringList recent;
    // Builds the same names as the loop that created the entries; the two counts must stay equal,
    // or a recent entry would be treated like a fixed caption.
    for (int i = 0; i < 5; ++i)
        recent << QStringLiteral("Mnu_MROF(%1)").arg(i);
    // The hash gives the menus in no set order, which does no harm since each call works on one
    // menu.
    for (QMenu *m : m_menus)
        KeyboardAccess::giveMnemonics(m, recent);
    // The bar gets its own call because its titles are not entries of the menus in the loop.
    KeyboardAccess::giveMnemonics(bar);

    // Entries whose window shows a check mark while it is open. The person card's entry is none:
    // its window is modal, so its entry was never seen checked, yet a screen reader called it a box.
    for (const char *n : {"Mnu_Diapo", "Mnu_CreatePDF", "Mnu_ModifPic", "Mnu_OmbrixWeb"})
        m_actions.value(u(n))->setCheckable(true);

    m_toolbarWidget = new QToolBar(window);
    m_toolbarWidget->setObjectName(QStringLiteral("tlbOmbrix"));
    m_toolbarWidget->setMovable(false);
    m_toolbarWidget->setFloatable(false);
    m_toolbarWidget->setIconSize(QSize(32, 32));
    m_toolbarWidget->setToolButtonStyle(Qt::ToolButtonIconOnly);
    window->addToolBar(Qt::TopToolBarArea, m_toolbarWidget);
    // Picks each icon in turn from the program folder, the desktop theme, a painted picture and
    // finally the style's file icon. A later source is tried only when the earlier ones gave a
    // null icon.
    for (const ToolButtonDef &b : kToolbar) {
        // Number -1 skips the file and goes straight to the theme.
        QIcon icon = b.icon >= 0 ? menuIconFile(b.icon) : QIcon();
        if (icon.isNull())
            icon = QIcon::fromTheme(u(b.theme));
        if (icon.isNull()) {
            const QString key = u(b.key);
            // Painted pictures exist for the three keys that have no menu icon number. Another
            // key, such as "Save", ends with the generic file icon.
            icon = key == QLatin1String("Remplace")    ? PaintedIcons::findReplace()
                   : key == QLatin1String("Photo_Sel") ? PaintedIcons::photo()
                   : key == QLatin1String("Photo_Auto") ? PaintedIcons::photoSearch()
                                                        : window->style()->standardIcon(QStyle::SP_FileIcon);
        }
        QAction *a = m_toolbarWidget->addAction(icon, u(b.tip));
        a->setToolTip(u(b.tip));
        a->setData(u(b.key));
        // The prefix keeps this object name apart from the bare key: the button "Save" is named
        // "tlb_Save" but is looked up as "Save".
        a->setObjectName(QStringLiteral("tlb_") + u(b.key));
        m_toolbar.insert(u(b.key), a);
        // A hash does not keep insertion order, so this list is what preserves the order of the
        // buttons on screen.
        m_toolbarOrder.append(a);
        if (b.separatorAfter)
            m_toolbarWidget->addSeparator();
    }
}

// Makes the frame and its three buttons, and adds their actions to the name table used by the
// menus. The parent owns the frame, and the frame owns the buttons and actions, so the stored
// pointers are valid only while the frame exists.
QGroupBox *MainMenus::buildStartButtons(QWidget *parent)
{
    auto *frame = new QGroupBox(u("Un visagerie en 3 étapes :"), parent);
    frame->setObjectName(QStringLiteral("fraStart"));
    struct StartDef {
        const char *name;
        const char *tip;
        int icon;
        const char *theme;
    };
    const StartDef defs[] = {
        {"cmdExcel", "Etape 1 : Importer des données d'un fichier Excel", 3, "x-office-spreadsheet"},
        {"cmdSearchPic", "Etape 2 : Recherche automatique des photographies", -1, "system-search"},
        {"cmdADOBE", "Etape 3 : Créer un visagerie au format PDF", 8, "application-pdf"},
    };
    // Buttons are 55 wide and start 61 apart, leaving a gap of 6: they stand at x = 8, 69 and 130,
    // and the last ends at 185. A fourth would need a wider frame than the 196 the window gives
    // it.
    int x = 8;
    for (const StartDef &d : defs) {
        auto *b = new QToolButton(frame);
        b->setObjectName(u(d.name));
        b->setToolTip(u(d.tip));
        const QString name = u(d.name);
        // The last arm serves any name other than the two tested, here cmdSearchPic.
        const QIcon icon = name == QLatin1String("cmdExcel")   ? PaintedIcons::spreadsheet()
                           : name == QLatin1String("cmdADOBE") ? PaintedIcons::pdfDocument()
                                                               : PaintedIcons::photoSearch();
        b->setIcon(icon);
        b->setIconSize(QSize(36, 36));
        b->setGeometry(x, 20, 55, 55);
        b->setStyleSheet(QStringLiteral("QToolButton { background: white; border: 1px solid #9a9a9a; }"
                                        "QToolButton:hover { border-color: #3a6ea5; }"
                                        "QToolButton:disabled { background: #ececec; border-color: #c8c8c8; }"));
        // The command runs through an action of the same name, so that it can be disabled and tested.
        auto *a = new QAction(u(d.tip), frame);
        a->setObjectName(u(d.name));
        m_actions.insert(a->objectName(), a);
        // A click only triggers the action, so whatever is connected to the action runs the same
        // way for a click and for a trigger from code.
        QObject::connect(b, &QToolButton::clicked, a, &QAction::trigger);
        // Carries the action's enabled state over to the button. Disable the action, not the
        // button: a state set on the button alone is overwritten at the action's next change.
        QObject::connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        m_startButtons.insert(b->objectName(), b);
        x += 61;
    }
    return frame;
}

// Left to right as on screen, separators not included.
QList<QAction *> MainMenus::toolbarActions() const { return m_toolbarOrder; }

// Gives nullptr for an index outside 0 to 4, since no entry has such a name.
QAction *MainMenus::recentEntry(int i) const { return m_actions.value(QStringLiteral("Mnu_MROF(%1)").arg(i)); }

// Position matters: the window loads Icone_0 to Icone_30 and puts picture k beside entry k, so
// Mnu_New takes picture 0 and Mnu_HelpIndex picture 30. An entry inserted in the middle shifts the
// pictures of all that follow, and the toolbar's icon numbers with them.
QStringList MainMenus::iconEntries()
{
    return {
        QStringLiteral("Mnu_New"), QStringLiteral("Mnu_Open"), QStringLiteral("Mnu_Wizard"),
        QStringLiteral("Mnu_ImportXLS"), QStringLiteral("Mnu_ImportTXT"), QStringLiteral("Mnu_SupprOmbrix"),
        QStringLiteral("Mnu_Save"), QStringLiteral("mnu_Export"), QStringLiteral("Mnu_CreatePDF"),
        QStringLiteral("Mnu_PreviewPDF"), QStringLiteral("Mnu_Align"), QStringLiteral("Mnu_Print"),
        QStringLiteral("Mnu_PrintGrid"), QStringLiteral("Mnu_ConfigPrint"), QStringLiteral("Mnu_OmbrixWeb"),
        QStringLiteral("Mnu_Copy"), QStringLiteral("Mnu_AllSel"), QStringLiteral("Mnu_CopyPic"),
        QStringLiteral("Mnu_AddRow"), QStringLiteral("Mnu_Suppr"), QStringLiteral("Mnu_Webcam"),
        QStringLiteral("Mnu_APN"), QStringLiteral("Mnu_Mail"), QStringLiteral("Mnu_Sort"),
        QStringLiteral("Mnu_Pref_Onglet(0)"), QStringLiteral("Mnu_Pref_Onglet(1)"),
        QStringLiteral("Mnu_Pref_Onglet(2)"), QStringLiteral("Mnu_Pref_Onglet(3)"),
        QStringLiteral("Mnu_Pref_Onglet(4)"), QStringLiteral("Mnu_HelpContents"), QStringLiteral("Mnu_HelpIndex"),
    };
}

} // namespace ombrix
