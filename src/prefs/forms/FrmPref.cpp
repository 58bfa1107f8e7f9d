// The preferences dialog's controls, tab by tab, and its loading.
#include "prefs/forms/FrmPref.h"

#include "core/AppState.h"
#include "platform/grid/widgets/CheckMarkDelegate.h"
#include "platform/desktop/Units.h"
#include "platform/xml/Utf8.h"
#include "platform/access/CheckCells.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/access/QuietOpening.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrix::prefs {

namespace {
// Starts from the widget's own font, so weight and style survive and only family and size change.
// The families are tried in order: DejaVu Sans takes over where Tahoma is not installed. The font
// is only returned; the caller has to set it on the widget.
QFont tahoma(QWidget *w)
{
    QFont f = w->font();
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(8.25);
    return f;
}

// Plain text is forced because a QLabel otherwise guesses the format, and a caption with something
// like a tag in it would be read as rich text. The parent owns the label, so callers may drop the
// pointer.
QLabel *label(const QString &text, QWidget *parent, bool wrap = false)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(wrap);
    return l;
}

// The "Nouveau libellé" editor: red text, the caret at the end of the label it opens on (a first
// key adds to the label, never replaces it), named for screen readers by the column's current label
// (its field, "Colonne n°4"; its value the text); what it holds is stored trimmed.
class LabelEditorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class picks the editor from the type of the cell's data, a QLineEdit for text; only
    // its look and names are changed here. The accessible name comes from column 0 of the same
    // row, with the column's header as the fallback when that cell is empty.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *e = QStyledItemDelegate::createEditor(parent, option, index);
        e->setObjectName(QStringLiteral("txtEdit"));
        // Works on a copy of the palette and sets it back, so the roles other than Text keep the
        // colours of the current style.
        QPalette p = e->palette();
        p.setColor(QPalette::Text, Qt::red);
        e->setPalette(p);
        const QString column = index.model()->headerData(index.column(), Qt::Horizontal).toString();
        const QString current = index.siblingAtColumn(0).data().toString();
        // Named by its field ("Colonne n°3"), its value the title: heard as "Colonne n°3, Paris".
        e->setAccessibleName(current.isEmpty() ? column : current);
        return e;
    }
    bool eventFilter(QObject *editor, QEvent *event) override
    {
        // The view selects the whole text as it opens its editor: the caret goes to the end instead.
        if (event->type() == QEvent::FocusIn)
            if (auto *line = qobject_cast<QLineEdit *>(editor)) {
                // Both calls are needed: the first drops the selection, the second moves the
                // caret, and false keeps that move from selecting again.
                line->deselect();
                line->end(false);
            }
        // Every event still goes to the base filter, which commits or closes the editor on Enter,
        // Tab, Esc and loss of focus. Returning true on FocusIn instead would swallow the event
        // before the line edit sees it.
        return QStyledItemDelegate::eventFilter(editor, event);
    }
    // Trims before storing: "  Ville " is kept as "Ville", and a label made only of spaces becomes
    // empty. `writeColumns` puts `newLabel` into the board exactly as it receives it, with no
    // trimming of its own. An editor that is not a line edit takes the base class's path,
    // untrimmed.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            model->setData(index, line->text().trimmed());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }
};

// A small palette picture for the colour chooser's button.
QIcon paletteIcon()
{
    // The size matches the 32 by 32 icon size given to the palette button, so the picture is not
    // rescaled there. A new pixmap's content is undefined until it is filled, hence the
    // transparent fill before any drawing.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.setBrush(QColor(230, 200, 150));
    // The ellipse spans 2 to 30 across and 5 to 27 down, which leaves room inside the 32 pixels
    // for half the 1.5 wide outline on each side.
    p.drawEllipse(QRectF(2, 5, 28, 22));
    const QColor dots[] = {Qt::red, QColor(0, 160, 0), Qt::blue, QColor(240, 200, 0)};
    // Centres of the dots, paired by index with the colours above. With a radius of 3, the dot at
    // (23, 13) covers 20 to 26 across and 10 to 16 down, inside the ellipse.
    const QPointF at[] = {{9, 12}, {16, 10}, {23, 13}, {22, 20}};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(dots[i]);
        p.drawEllipse(at[i], 3, 3);
    }
    return QIcon(pm);
}
} // namespace

// The order of the body matters: the builders create the controls, then the fonts are set on them,
// then `charger` runs, and the opening page is chosen last.
FrmPref::FrmPref(PrefsContext context, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ctx(std::move(context))
{
    // Its pages filled here tell a screen reader nothing: the window opens heard as its name, then
    // its first field.
    const KeyboardAccess::QuietFill quiet;
    setObjectName(QStringLiteral("frmPref"));
    setWindowTitle(u("Préférences"));
    setModal(false);
    // Closing destroys the dialog, so it must be created with new, and a pointer kept elsewhere
    // dangles once the window is closed.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("sstPref"));
    // Pages are numbered in the order they are added, from 0; the setCurrentIndex call at the end
    // of the constructor relies on it. Each builder returns a page without a parent, and addTab
    // takes ownership of it.
    m_tabs->addTab(buildColoursTab(), u("Couleurs"));
    m_tabs->addTab(buildColumnsTab(), u("Colonnes"));
    m_tabs->addTab(buildPhotosTab(), u("Photos"));
    m_tabs->addTab(buildOptionsTab(), u("Options"));
    m_tabs->addTab(buildConnectionTab(), u("Connexion"));
    layout->addWidget(m_tabs);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cmdOK = new QPushButton(u("Valider"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdCancel = new QPushButton(u("Annuler"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Enter in a box saves as "Valider" does (a cell being edited takes its Enter for itself; on a
    // focused button Enter presses that button); Esc is "Annuler".
    m_cmdOK->setDefault(true);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    layout->addLayout(buttons);
    connect(m_cmdOK, &QPushButton::clicked, this, &FrmPref::cmdOK_Click);
    // Connected to close, the same path as the title bar's button, so both ways out end in the
    // deletion asked for above. Nothing is saved on this path.
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::close);

    // The option boxes are created out of order by three builders: 2, 6 and 9 on the columns page,
    // 3, 0 and 1 on the photos page, 4, 5, 7 and 8 on the options page. This loop dereferences
    // every entry, so it must stay after the addTab calls, and an index that no builder fills
    // would crash here.
    for (size_t i = 0; i < m_chkOption.size(); ++i) {
        m_chkOption[i]->setObjectName(QStringLiteral("chkOption(%1)").arg(i));
        m_chkOption[i]->setFont(tahoma(m_chkOption[i]));
    }
    m_chkColorGrid->setFont(tahoma(m_chkColorGrid));
    for (QRadioButton *r : m_optColor)
        r->setFont(tahoma(r));

    m_onTop.setDevice(this);
    m_onTop.setOnTop(true);
    // Must follow the five builders, since the controls are null or missing before them.
    charger();
    // Index 1 is "Colonnes", as "Couleurs" is 0. Inserting a page before it would change the page
    // the dialog opens on.
    m_tabs->setCurrentIndex(1);
}

// Lays out the preview grid on the left and, on the right, the choice of which colour to change
// with the button that changes it. The page has no parent until addTab takes it; the controls are
// its children and go with it.
QWidget *FrmPref::buildColoursTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    m_chkColorGrid = new QCheckBox(u("Colorer les lignes de la grille"), page);
    m_chkColorGrid->setObjectName(QStringLiteral("chkColorGrid"));
    grid->addWidget(m_chkColorGrid, 0, 0, 1, 2);

    m_flgColors = new QTableWidget(6, 4, page);
    m_flgColors->setTabKeyNavigation(false); // Tab leaves the grid, arrows move in it
    m_flgColors->setObjectName(QStringLiteral("flgColors"));
    m_flgColors->verticalHeader()->hide();
    m_flgColors->setHorizontalHeaderLabels({QString(), QString(), QString(), QString()});
    m_flgColors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_flgColors->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_flgColors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table is a picture of the colours, not a list to use: a selection or a focus frame would
    // paint over the very colours it shows.
    m_flgColors->setSelectionMode(QAbstractItemView::NoSelection);
    m_flgColors->setFocusPolicy(Qt::NoFocus);
    m_flgColors->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // A twip is 1/1440 of an inch, so at 96 dpi this comes to 262 by 213 pixels. The size is fixed
    // because the scroll bars are off: rows that do not fit could not be reached.
    m_flgColors->setFixedSize(Units::twipsToPixels(3930), Units::twipsToPixels(3195));
    // A new QTableWidget has cells but no items, and item(r, c) returns null until one is set.
    // Each cell gets an empty item, owned by the table, that can then carry a background.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            m_flgColors->setItem(r, c, new QTableWidgetItem);
    grid->addWidget(m_flgColors, 1, 0, 3, 1, Qt::AlignTop);

    auto *choices = new QVBoxLayout;
    const char *captions[] = {"Ligne d'en-tête", "Ligne 1", "Ligne 2", "Ligne 3", "Arrière-plan"};
    // The index is the colour's number: 0 the header, 1 to 3 the lines, 4 the background, in the
    // same order as the keys Row0 to Row4 that `writeColours` writes. The buttons share one
    // parent, so Qt lets only one be checked at a time.
    for (int i = 0; i < 5; ++i) {
        m_optColor[size_t(i)] = new QRadioButton(u(captions[i]), page);
        m_optColor[size_t(i)]->setObjectName(QStringLiteral("optColor(%1)").arg(i));
        choices->addWidget(m_optColor[size_t(i)]);
    }
    // With one button checked from the start, the exclusive group always has a chosen colour,
    // since clicking the checked button again does not clear it.
    m_optColor[0]->setChecked(true);
    m_cmdPalette = new QToolButton(page);
    m_cmdPalette->setObjectName(QStringLiteral("cmdPalette"));
    m_cmdPalette->setIcon(paletteIcon());
    m_cmdPalette->setIconSize(QSize(32, 32));
    m_cmdPalette->setFixedSize(Units::twipsToPixels(720), Units::twipsToPixels(705));
    m_cmdPalette->setToolTip(u("Cliquer pour changer la couleur"));
    choices->addWidget(m_cmdPalette);
    choices->addStretch();
    grid->addLayout(choices, 1, 1);
    m_cmdColor = new QPushButton(u("Couleurs par défaut"), page);
    m_cmdColor->setObjectName(QStringLiteral("cmdColor"));
    m_cmdColor->setToolTip(u("Cliquer pour revenir aux couleurs par défaut"));
    grid->addWidget(m_cmdColor, 4, 0, 1, 2, Qt::AlignLeft);
    // The preview spans rows 1 to 3; giving the spare height to row 3 keeps the box and the
    // choices together at the top.
    grid->setRowStretch(3, 1);

    // Uses clicked, not toggled, so that only the user's own action repaints the preview; a
    // setChecked from code does not. The preview is built from the colours held in AppState, which
    // `writeColours` updates at save.
    connect(m_chkColorGrid, &QCheckBox::clicked, this, [this] {
        paintPreview(previewFromGlobals(appState(), m_chkColorGrid->isChecked()));
    });
    connect(m_cmdPalette, &QToolButton::clicked, this, &FrmPref::cmdPalette_Click);
    connect(m_cmdColor, &QPushButton::clicked, this, &FrmPref::cmdColor_Click);
    return page;
}

// Builds the list of column labels and the three options that go with it. In the list, column 0
// shows the present label, column 1 takes the new one and column 2 the display mark; the mouse and
// the keyboard are wired to the same two methods, `flgNameCol_Edit` and `flgNameCol_MarkPressed`.
QWidget *FrmPref::buildColumnsTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *fra = new QGroupBox(u("Renommer / Afficher des colonnes"), page);
    fra->setObjectName(QStringLiteral("fraLibelle"));
    auto *fv = new QVBoxLayout(fra);
    m_flgNameCol = new QTableWidget(0, 3, fra);
    m_flgNameCol->setTabKeyNavigation(false); // Tab leaves the grid, arrows move in it
    m_flgNameCol->setObjectName(QStringLiteral("flgNameCol"));
    m_flgNameCol->setHorizontalHeaderLabels({u("Libellé actuel"), u("Nouveau libellé"), u("A afficher")});
    m_flgNameCol->verticalHeader()->hide();
    m_flgNameCol->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_flgNameCol->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_flgNameCol->setSelectionMode(QAbstractItemView::SingleSelection);
    // The arrows only move the current cell; the label editor opens on a click in "Nouveau libellé",
    // or on Enter, F2 or Space on a row's labels (`flgNameCol_Edit`).
    m_flgNameCol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view does not take ownership of a delegate set for a column; passing the table as parent
    // is what gets it deleted.
    m_flgNameCol->setItemDelegateForColumn(1, new LabelEditorDelegate(m_flgNameCol));
    m_flgNameCol->setItemDelegateForColumn(2, new outputtabs::CheckMarkDelegate(m_flgNameCol));
    m_flgNameCol->setMinimumSize(Units::twipsToPixels(6255), Units::twipsToPixels(3675) / 2);
    QHeaderView *h = m_flgNameCol->horizontalHeader();
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    h->setSectionResizeMode(1, QHeaderView::Stretch);
    h->setSectionResizeMode(2, QHeaderView::Fixed);
    // The mark column has a fixed width, a fifth of the list's minimum width plus 400 twips: at 96
    // dpi, 417 pixels give 83 plus about 27. The two label columns share what is left.
    h->resizeSection(2, int(Units::twipsToPixels(6255) * 0.2) + Units::twipsToPixels(400));
    fv->addWidget(m_flgNameCol);
    v->addWidget(fra, 1);
    // The mark changes on the press, not on the release. cellPressed is emitted for any mouse
    // button, so the left one is checked for, and a right click leaves the mark alone.
    connect(m_flgNameCol, &QTableWidget::cellPressed, this, [this](int row, int col) {
        if (col == 2 && (QGuiApplication::mouseButtons() & Qt::LeftButton))
            flgNameCol_MarkPressed(row);
    });
    // The editor opens on the click, once the button is released over the same cell, so the press
    // has already made the cell current.
    connect(m_flgNameCol, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == 1)
            flgNameCol_Edit(row);
    });
    // Space on a row's mark ticks or clears it, as a click on it.
    CheckCells::attach(m_flgNameCol, 2, [this](int row) { flgNameCol_MarkPressed(row); });
    // The window's own keys on the list come first (installed last): Space on a label opens its
    // editor rather than ticking the row's mark.
    m_flgNameCol->installEventFilter(this);
    m_flgNameCol->setAccessibleName(KeyboardAccess::nameFromLabel(fra->title()));
    // The position of each option in `m_chkOption`, paired with the captions by index. The same
    // numbers are read at save: 2 is written as Memoriser, 6 as Autosize and 9 as SaisieAssistee.
    // For i = 1 the box goes to entry 6, so a caption moved without its number would change
    // another setting.
    const int ids[] = {2, 6, 9};
    const char *captions[] = {"Mémoriser la largeur des colonnes",
                              "Redimensionner automatiquement les colonnes à chaque saisie",
                              "Activer la saisie assistée dans les colonnes"};
    for (int i = 0; i < 3; ++i) {
        m_chkOption[size_t(ids[i])] = new QCheckBox(u(captions[i]), page);
        v->addWidget(m_chkOption[size_t(ids[i])]);
    }
    return page;
}

// Builds the three photo options and a row of default pictures, each with its own removal button.
// Numbers follow the saved options, not the order on screen: 3 is PhotosReduites, 0
// AbsencePhotoRepertoire and 1 NomCourtRepertoire. A change of option 1 is the costly one, as the
// save then rewrites the path of every person row.
QWidget *FrmPref::buildPhotosTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    m_chkOption[3] = new QCheckBox(u("Afficher les photos réduites dans la grille"), page);
    m_chkOption[0] = new QCheckBox(u("Avertir en cas d'une référence incorrecte au répertoire d\"une photographie"), page);
    m_chkOption[1] = new QCheckBox(u("Ecrire sous forme de nom court les répertoires des photographies"), page);
    for (int i : {3, 0, 1})
        v->addWidget(m_chkOption[size_t(i)]);
    auto *fra = new QGroupBox(u("Photos par défaut en cas d'absence du fichier photo de la personne : "), page);
    fra->setObjectName(QStringLiteral("fraPhotos"));
    auto *row = new QHBoxLayout(fra);
    const char *titles[] = {"pour les hommes :", "pour les femmes :", "pour anonyme :"};
    const int box = Units::twipsToPixels(kPhotoBoxTwips);
    // `titles` has three entries, so `kDefaultPhotoCount` must not go beyond 3 without a new
    // caption here.
    for (int k = 0; k < kDefaultPhotoCount; ++k) {
        auto *col = new QVBoxLayout;
        auto *title = label(u(titles[k]), fra);
        title->setAlignment(Qt::AlignCenter);
        col->addWidget(title);
        // The holder has no layout on purpose: the picture and its removal button overlap and are
        // placed by setGeometry. The button is created after the picture, so it lies on top, in
        // the top left corner.
        auto *holder = new QWidget(fra);
        holder->setFixedSize(box, box);
        auto *pic = new QLabel(holder);
        pic->setObjectName(QStringLiteral("picPhoto(%1)").arg(k));
        pic->setToolTip(u("Pour charger une nouvelle photographie"));
        pic->setFrameShape(QFrame::Box);
        // Stretches the pixmap to the whole box, whatever its proportions; a picture that must
        // keep its shape has to be prepared before it is set.
        pic->setScaledContents(true);
        pic->setCursor(Qt::PointingHandCursor);
        pic->setGeometry(0, 0, box, box);
        // A QLabel has no clicked signal, so its mouse events reach the dialog through this
        // filter.
        pic->installEventFilter(this);
        m_picPhoto[size_t(k)] = pic;
        // Kept in twips, unlike `box`, which is the same side already converted to pixels; the two
        // must not be mixed.
        m_photoBox[size_t(k)] = QSize(kPhotoBoxTwips, kPhotoBoxTwips);
        auto *kill = new QToolButton(holder);
        kill->setObjectName(QStringLiteral("cmdKillPhoto(%1)").arg(k));
        kill->setToolTip(u("Pour supprimer la photographie par défaut"));
        // Three such buttons side by side: each is heard with the photo it removes.
        kill->setAccessibleName(kill->toolTip() + QLatin1Char(' ') + KeyboardAccess::nameFromLabel(title->text()));
        kill->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
        kill->setGeometry(0, 0, Units::twipsToPixels(315), Units::twipsToPixels(315));
        m_cmdKillPhoto[size_t(k)] = kill;
        // k is captured by value: each button keeps its own number after the loop has moved on.
        connect(kill, &QToolButton::clicked, this, [this, k] { cmdKillPhoto_Click(k); });
        col->addWidget(holder, 0, Qt::AlignHCenter);
        row->addLayout(col);
    }
    v->addWidget(fra);
    v->addStretch();
    return page;
}

// Builds the startup, capital letter, sorting and import options, which are entries 4, 5, 7 and 8
// of `m_chkOption`. At save, a change of option 5, option 7 or the particles reloads the grid
// once, however many of them changed.
QWidget *FrmPref::buildOptionsTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    m_chkOption[4] = new QCheckBox(u("Afficher le diaporama du visagerie au démarrage de l'application"), page);
    m_chkOption[5] = new QCheckBox(u("Mettre systématiquement une majuscule pour les initiales des nom et prénom ..."), page);
    v->addWidget(m_chkOption[4]);
    v->addWidget(m_chkOption[5]);
    auto *particles = new QHBoxLayout;
    auto *label1 = label(u("... sauf pour les particules suivantes   devant les noms ou les prénoms :"), page, true);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label1->setFont(tahoma(label1));
    m_txtCasse = new QPlainTextEdit(page);
    m_txtCasse->setTabChangesFocus(true); // Tab goes to the next control
    m_txtCasse->setObjectName(QStringLiteral("txtCasse"));
    m_txtCasse->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The 40 is added after the conversion, so it is in pixels: at 96 dpi the height is 45 + 40 =
    // 85.
    m_txtCasse->setFixedSize(Units::twipsToPixels(1515), Units::twipsToPixels(675) + 40);
    particles->addWidget(label1, 1);
    particles->addWidget(m_txtCasse);
    // Named by its label, without the dots that tie it to the box above it.
    label1->setBuddy(m_txtCasse);
    // The pattern removes dots and spaces at the start only: "... sauf pour les particules" is
    // announced as "sauf pour les particules".
    m_txtCasse->setAccessibleName(KeyboardAccess::nameFromLabel(label1->text()).remove(QRegularExpression(QStringLiteral("^[.\\s]+"))));
    v->addLayout(particles);
    m_chkOption[7] = new QCheckBox(u("Lors d'un tri alphabétique, ignorer l'espace entre 2 parties d'un nom ou d'un prénom"), page);
    v->addWidget(m_chkOption[7]);
    auto *example = label(u("Exemple : \"de Brévanne\" ou \"deBrévanne\""), page);
    example->setObjectName(QStringLiteral("lblOptions"));
    example->setContentsMargins(20, 0, 0, 0);
    v->addWidget(example);
    // A caption on two lines: the box and a label that wraps, which ticks the box when clicked.
    auto *identical = new QHBoxLayout;
    // The box has no text of its own, so the accessible name is what a screen reader announces.
    // The visible label below reads its text back from that name, which keeps the two identical.
    m_chkOption[8] = new QCheckBox(page);
    m_chkOption[8]->setAccessibleName(u("Lors de l'importation Excel, prendre les mêmes options de présentation lors de "
                                        "la création répétée de plusieurs visageries identiques"));
    auto *identicalText = label(m_chkOption[8]->accessibleName(), page, true);
    identicalText->setBuddy(m_chkOption[8]);
    // A buddy does not make a label clickable: a click on the text reaches the dialog only through
    // this filter.
    identicalText->installEventFilter(this);
    identicalText->setObjectName(QStringLiteral("lblOption8"));
    identical->addWidget(m_chkOption[8], 0, Qt::AlignTop);
    identical->addWidget(identicalText, 1);
    v->addLayout(identical);
    v->addStretch();
    return page;
}

// Builds the sender, the server and the authentication groups. The signals are connected at the
// end, when every control their slots may touch exists and the initial texts are in place.
QWidget *FrmPref::buildConnectionTab()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    const QIcon mailIcon = style()->standardIcon(QStyle::SP_FileDialogInfoView);

    // The & gives the group a keyboard shortcut, Alt+A here and Alt+S for the server group, so a
    // new group on this page needs another letter.
    auto *fraMail = new QGroupBox(u("&Adresse Mail"), page);
    fraMail->setObjectName(QStringLiteral("fraMail(0)"));
    auto *g0 = new QGridLayout(fraMail);
    auto *icon0 = new QLabel(fraMail);
    icon0->setPixmap(mailIcon.pixmap(32, 32));
    g0->addWidget(icon0, 0, 0, 3, 1, Qt::AlignTop);
    g0->addWidget(label(u("Veuillez indiquer votre adresse mail afin que l'adresse mail de l'expéditeur soit précisée "
                          "dans les mails que vous envoyez."),
                        fraMail, true),
                  0, 1);
    g0->addWidget(label(u("Entrez votre adresse de messagerie :"), fraMail), 1, 1);
    m_txtMail = new QLineEdit(fraMail);
    m_txtMail->setObjectName(QStringLiteral("txtMail"));
    g0->addWidget(m_txtMail, 2, 1);
    g0->addWidget(label(u("Entrez votre nom d'expéditeur (ex : Paul Exemple) :"), fraMail), 3, 1);
    m_txtUserName = new QLineEdit(fraMail);
    m_txtUserName->setObjectName(QStringLiteral("txtUserName"));
    g0->addWidget(m_txtUserName, 4, 1);
    v->addWidget(fraMail);

    auto *fraSmtp = new QGroupBox(u("&Serveur SMTP"), page);
    fraSmtp->setObjectName(QStringLiteral("fraMail(1)"));
    auto *g1 = new QGridLayout(fraSmtp);
    auto *icon1 = new QLabel(fraSmtp);
    icon1->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    g1->addWidget(icon1, 0, 0, 3, 1, Qt::AlignTop);
    g1->addWidget(label(u("Spécifiez l'adresse du serveur de courrier sortant que vous utilisez habituellement pour "
                          "envoyer vos mails."),
                        fraSmtp, true),
                  0, 1, 1, 4);
    g1->addWidget(label(u("Adresse du serveur SMTP (par exemple : ") + exampleSmtpHost() + u(") :"), fraSmtp), 1, 1, 1, 4);
    m_txtSMTP = new QLineEdit(fraSmtp);
    m_txtSMTP->setObjectName(QStringLiteral("txtSMTP"));
    g1->addWidget(m_txtSMTP, 2, 1);
    g1->addWidget(label(u("Port :"), fraSmtp), 2, 2);
    // Port 25 is the standard SMTP port and shows until something else is put in the box. It is
    // set in the constructor call, before any signal is connected.
    m_txtPortSMTP = new QLineEdit(QStringLiteral("25"), fraSmtp);
    m_txtPortSMTP->setObjectName(QStringLiteral("txtPortSMTP"));
    m_txtPortSMTP->setMaximumWidth(70);
    g1->addWidget(m_txtPortSMTP, 2, 3);
    m_chkSSL = new QCheckBox(u("SSL requis"), fraSmtp);
    m_chkSSL->setObjectName(QStringLiteral("chkSSL"));
    g1->addWidget(m_chkSSL, 2, 4);
    g1->setColumnStretch(1, 1);
    v->addWidget(fraSmtp);

    auto *fraAuth = new QGroupBox(u("Authentification SMTP"), page);
    fraAuth->setObjectName(QStringLiteral("fraMail(2)"));
    auto *g2 = new QGridLayout(fraAuth);
    m_chkAuthSMTP = new QCheckBox(u("Le serveur nécessite une authentification"), fraAuth);
    m_chkAuthSMTP->setObjectName(QStringLiteral("chkAuthSMTP"));
    g2->addWidget(m_chkAuthSMTP, 0, 0, 1, 2);
    m_lblLogin = label(u("Login  :"), fraAuth);
    m_lblPassword = label(u("Mot de passe :"), fraAuth);
    m_txtLoginSMTP = new QLineEdit(fraAuth);
    m_txtLoginSMTP->setObjectName(QStringLiteral("txtLoginSMTP"));
    m_txtPasswordSMTP = new QLineEdit(fraAuth);
    m_txtPasswordSMTP->setObjectName(QStringLiteral("txtPasswordSMTP"));
    // Masks the characters on screen only; text() still returns what was typed.
    m_txtPasswordSMTP->setEchoMode(QLineEdit::Password);
    g2->addWidget(m_lblLogin, 1, 0);
    g2->addWidget(m_txtLoginSMTP, 1, 1);
    g2->addWidget(m_lblPassword, 2, 0);
    g2->addWidget(m_txtPasswordSMTP, 2, 1);
    v->addWidget(fraAuth);
    v->addStretch();

    // textChanged fires for a setText from code as well as for typing, so filling the server's
    // address while loading also runs the preset, and typing runs it at each character.
    connect(m_txtSMTP, &QLineEdit::textChanged, this, &FrmPref::appliquerPresetSmtp);
    connect(m_chkAuthSMTP, &QCheckBox::toggled, this, &FrmPref::applyAuthentication);
    // toggled is emitted only when the state changes. The box starts unticked, and a later
    // setChecked(false) would emit nothing, so this direct call is what applies the unticked
    // state.
    applyAuthentication();
    return page;
}

} // namespace ombrix::prefs
