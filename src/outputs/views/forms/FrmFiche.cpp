#include "outputs/views/forms/FrmFiche.h"

#include "core/AppState.h"
#include "core/board/BoardDocument.h"
#include "editing/forms/FrmMultiLine.h"
#include "sort/OrderedPersonList.h"
#include "platform/xml/Utf8.h"
#include "platform/grid/widgets/TextInFlexGrid.h"
#include "outputs/pdf/layouts/TargetAndReader.h"
#include "platform/grid/widgets/CheckMarkDelegate.h"
#include "outputs/pdf/furniture/PersonCardPdf.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/ProgramFolder.h"
#include "platform/desktop/Units.h"
#include "platform/desktop/VbError.h"
#include "platform/grid/FixedRowProxy.h"
#include "platform/access/CheckCells.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/grid/widgets/TitledGridView.h"
#include "outputs/views/forms/HelpKey.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace ombrix {

namespace {
int px(int twips) { return Units::twipsToPixels(twips); }
namespace TIF = TextInFlexGrid;

QFont tahoma(double size, bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}
// The grid's font ("MS Sans Serif" 8 on the card's design), which column 0 is measured with.
QFont gridFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8);
    return f;
}
} // namespace

// The card's editor as the assisted input completes it.
class FrmFiche::Completion : public persons::CompletionEditor {
public:
    explicit Completion(QLineEdit *edit) : m_edit(edit) {}
    QString text() const override { return m_edit->text(); }
    void setText(const QString &text) override { m_edit->setText(text); }
    void setSelection(int start, int length) override { m_edit->setSelection(start, length); }

private:
    QLineEdit *m_edit;
};

FrmFiche::FrmFiche(const ViewsContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_card(*ctx.pg, *ctx.list)
{
    setWindowTitle(u("Fiche complète de la personne"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_card.hooks().setPersonNumber = ctx.setPersonNumber;
    m_card.hooks().Affiche_Personne_Sel = ctx.Affiche_Personne_Sel;
    // The heading and the photo follow the fields at once: a notice the preview shows on the way
    // (a large photo) finds the card showing one person, whole.
    m_card.hooks().shown = [this] { refresh(); };
    buildControls();
    installHelpKey(this, 2500);

    m_onTop.setDevice(this);
    m_onTop.setOnTop(true);

    m_card.load();
    setColumnWidths();
    m_view->applyGridSizes();
    // The values take what the titles and the marks leave (a scroll bar included).
    m_view->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    const int rowH = m_card.Grid().RowHeight(0);
    m_view->horizontalHeader()->setFixedHeight(px(rowH));
    m_view->setFixedHeight(px(qMin((m_card.Grid().Rows() + 1) * rowH, 2655)));
    refresh();

    // Fixed size at least the designed 9810 x 6120 twips; centred on the main window's size.
    layout()->activate();
    const int w = qMax(px(9810), layout()->sizeHint().width());
    const int h = qMax(px(6120), layout()->totalHeightForWidth(w));
    setFixedSize(w, h);
    if (parent)
        move(parent->geometry().center() - QPoint(w / 2, h / 2));
}

FrmFiche::~FrmFiche() { delete m_completion; }

void FrmFiche::buildControls()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(pal);
    setAutoFillBackground(true);

    for (int i = 0; i < 2; ++i) {
        m_lblFiche[i] = new QLabel(i == 0 ? u("NOM :") : u("Prénom :"), this);
        m_lblFiche[i]->setObjectName(QStringLiteral("lblFiche(%1)").arg(i));
        m_lblFiche[i]->setFont(tahoma(14.25, true));
        m_lblFiche[i]->setTextFormat(Qt::PlainText);
        m_lblFiche[i]->setWordWrap(true); // a very long name takes a second line, not a wider window
    }

    // The fields as a table whose titles are its header; the marks are checkable cells, heard as
    // their state, ticked or cleared by Space as by a click.
    m_view = new TitledGridView(&m_card.Grid(), this);
    m_view->setObjectName(QStringLiteral("Grid"));
    m_view->setFixedWidth(px(6915));
    m_view->setFont(gridFont());
    QFont titles = gridFont();
    titles.setBold(true);
    m_view->horizontalHeader()->setFont(titles);
    m_view->rows()->setMarkColumn(2);
    // A row read whole ("Nom Roussel ...") ends on its mark: said as what it means, not a bare state.
    m_view->rows()->setMarkWords(QStringLiteral("publié"), QStringLiteral("non publié"));
    m_view->setItemDelegateForColumn(2, new outputtabs::CheckMarkDelegate(m_view));
    m_txtEdit = new QLineEdit(this);
    m_txtEdit->setObjectName(QStringLiteral("txtEdit"));
    m_txtEdit->setFrame(false);
    // A value of any length goes into the box whole (a line edit's own limit is 32,767 characters):
    // what the editor stores is what it shows.
    m_txtEdit->setMaxLength(std::numeric_limits<int>::max());
    m_txtEdit->setFont(gridFont());
    m_txtEdit->setFixedHeight(px(m_card.Grid().RowHeight(0)) + 2);
    m_txtEdit->hide();
    m_txtEdit->installEventFilter(this);
    m_completion = new Completion(m_txtEdit);
    connect(m_txtEdit, &QLineEdit::textChanged, this, [this] { txtEdit_Change(); });
    connect(m_view, &TitledGridView::KeyDown, this, [this](int &k, int) { Grid_KeyDown(k); });
    connect(m_view, &TitledGridView::KeyPress, this, [this](int k) { Grid_KeyPress(k); });
    connect(m_view, &TitledGridView::DblClick, this, [this](int row, int col) { Grid_DblClick(row, col); });
    connect(m_view, &TitledGridView::MouseDown, this,
            [this](int button, int row, int col) { Grid_MouseDown(button, row, col); });
    CheckCells::attach(m_view, 2, [this](int row) { Grid_Space(m_view->rows()->gridRow(row)); });
    // The current cell moved: an open editor is hidden without being committed.
    connect(&m_card.Grid(), &FlexGridModel::currentCellChanged, this, [this] {
        if (m_txtEdit->isVisible())
            TIF::Grid_Editeur_KeyDown(m_view, m_card.Grid(), m_txtEdit, TIF::vkEscape, 0);
    });

    m_photoBox = new QWidget(this);
    m_photoBox->setFixedSize(px(views::kPhotoBoxWidth), px(views::kPhotoBoxHeight));
    m_picPersonne = new QLabel(m_photoBox);
    m_picPersonne->setObjectName(QStringLiteral("picPersonne"));
    m_picPersonne->setAutoFillBackground(true);
    m_picPersonne->setPalette(QPalette(QPalette::Window, palette().color(QPalette::Base)));
    m_picPersonne->setScaledContents(true);
    m_picPersonne->setCursor(Qt::PointingHandCursor);
    m_picPersonne->installEventFilter(this);

    for (int i = 0; i < 2; ++i) {
        m_cmdNextCat[i] = new QToolButton(this);
        m_cmdNextCat[i]->setObjectName(QStringLiteral("cmdNextCat(%1)").arg(i));
        m_cmdNextCat[i]->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
        m_cmdNextCat[i]->setFixedSize(px(315) + 2, px(315) + 2);
        m_cmdNextCat[i]->setToolTip(i == 0 ? u("Groupe précédent") : u("Groupe suivant"));
        connect(m_cmdNextCat[i], &QToolButton::clicked, this, [this, i] { cmdNextCat_Click(i); });
    }
    m_lblSort = new QLabel(u("Classement par :"), this);
    m_lblSort->setObjectName(QStringLiteral("lblSort"));
    m_lblSort->setFont(tahoma(8.25, false));
    m_lblSort->setTextFormat(Qt::PlainText);

    auto button = [this](const char *name, const QString &caption, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(this);
        b->setIcon(style()->standardIcon(icon));
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(px(1575), px(735));
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        return b;
    };
    m_cmdPrevious = button("cmdPrevious", u("Fiche précédente"), QStyle::SP_ArrowLeft);
    m_cmdFichePDF = button("cmdFichePDF", u("Fiche au format PDF"), QStyle::SP_FileIcon);
    m_cmdCancel = button("cmdCancel", u("Fermer cette fiche"), QStyle::SP_DialogCloseButton);
    m_cmdNext = button("cmdNext", u("Fiche suivante"), QStyle::SP_ArrowRight);
    connect(m_cmdPrevious, &QToolButton::clicked, this, [this] { cmdPrevious_Click(); });
    connect(m_cmdNext, &QToolButton::clicked, this, [this] { cmdNext_Click(); });
    connect(m_cmdCancel, &QToolButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(m_cmdFichePDF, &QToolButton::clicked, this, [this] { cmdFichePDF_Click(); });

    auto *fraParam = new QGroupBox(u("Hauteur des lignes du tableau"), this);
    fraParam->setObjectName(QStringLiteral("fraParam"));
    m_sldHtLigne = new QSlider(Qt::Horizontal, fraParam);
    m_sldHtLigne->setObjectName(QStringLiteral("sldHtLigne"));
    m_sldHtLigne->setRange(1, 4);
    m_sldHtLigne->setSingleStep(1);
    m_sldHtLigne->setPageStep(5);
    m_sldHtLigne->setTickInterval(1);
    m_sldHtLigne->setTickPosition(QSlider::TicksBelow);
    m_sldHtLigne->setValue(2);
    auto *fraLayout = new QVBoxLayout(fraParam);
    fraLayout->addWidget(m_sldHtLigne);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setLineWidth(2);
    auto *image3 = new QLabel(this);
    image3->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(px(480), px(480)));
    image3->setAlignment(Qt::AlignTop);
    auto note = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setFont(tahoma(8.25, false));
        l->setWordWrap(true);
        return l;
    };
    QLabel *label2 = note(u("Pour modifier une donnée, double-cliquer sur le champ correspondant. Une fenêtre "
                             "s'ouvre vous permettant de saisir votre texte sur une ou plusieurs lignes (à l'aide de "
                             "la touche Entrée du clavier). Pour enregistrer le texte, fermer la fenêtre."));
    QLabel *label1 = note(u("Pour ajouter de nouveaux champs de données aux personnes, vous devez au préalable créer "
                             "les colonnes correspondantes à ces champs à partir du menu Edition>Insérer/Supprimer/"
                             "Déplacer des colonnes."));

    auto *left = new QVBoxLayout;
    left->addWidget(m_lblFiche[0]);
    left->addWidget(m_lblFiche[1]);
    left->addSpacing(px(120));
    left->addWidget(m_view);
    auto *sortRow = new QHBoxLayout;
    sortRow->addWidget(m_cmdNextCat[0]);
    sortRow->addWidget(m_cmdNextCat[1]);
    sortRow->addSpacing(px(105));
    sortRow->addWidget(m_lblSort, 1);
    left->addLayout(sortRow);
    left->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(m_photoBox, 0, Qt::AlignTop);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdPrevious);
    buttons->addWidget(fraParam);
    buttons->addWidget(m_cmdFichePDF);
    buttons->addWidget(m_cmdCancel);
    buttons->addWidget(m_cmdNext);

    auto *notes = new QVBoxLayout;
    notes->addWidget(label2);
    notes->addWidget(label1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(image3, 0, Qt::AlignTop);
    bottom->addLayout(notes, 1);

    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(px(120), px(120), px(120), px(120));
    all->addLayout(top);
    all->addLayout(buttons);
    all->addWidget(line);
    all->addLayout(bottom);
}

void FrmFiche::setColumnWidths()
{
    FlexGridModel &g = m_card.Grid();
    QFont bold = gridFont();
    bold.setBold(true);
    const QFontMetrics fm(gridFont()), fmTitle(bold);
    int widest = fmTitle.horizontalAdvance(g.TextMatrix(0, 0));
    for (int r = 1; r < g.Rows(); ++r)
        widest = qMax(widest, fm.horizontalAdvance(g.TextMatrix(r, 0)));
    const int gridWidth = 6915;
    int w = widest > 0 ? Units::pixelsToTwips(widest + 10) : 0;
    if (gridWidth / 3 < w)
        w = gridWidth / 3;
    if (w < 1)
        w = 1000;
    if (g.ColWidth(0) < w)
        g.setColWidth(0, w);
    // 850 twips, or what the title "A publier" needs in the fonts at hand.
    g.setColWidth(2, qMax(850, Units::pixelsToTwips(fmTitle.horizontalAdvance(g.TextMatrix(0, 2)) + 12)));
    g.setColWidth(1, gridWidth - g.ColWidth(0) - g.ColWidth(2) - 100);
}

void FrmFiche::refresh()
{
    m_lblFiche[0]->setText(m_card.nameLabel());
    m_lblFiche[1]->setText(m_card.firstNameLabel());
    m_cmdPrevious->setEnabled(m_card.previousEnabled());
    m_cmdNext->setEnabled(m_card.nextEnabled());
    m_lblSort->setText(m_card.sortLabel());
    m_view->setAccessibleName(u("Fiche de ") + m_card.personHeard());
    Affiche_Photo_Fiche();
}

void FrmFiche::personChanged(bool byGroup)
{
    refresh();
    KeyboardAccess::announce(byGroup ? m_card.personHeard() + u(", ") + m_card.sortLabel() : m_card.personHeard());
}

void FrmFiche::Affiche_Photo_Fiche()
{
    QRect place;
    QString tooLarge;
    const QImage image = views::cardPhoto(m_card.photoPath(), &place, &tooLarge);
    m_picPersonne->setGeometry(px(place.left() - views::kPhotoBoxLeft), px(place.top() - views::kPhotoBoxTop),
                               px(place.width()), px(place.height()));
    if (image.isNull()) {
        m_picPersonne->clear();
        // A photo too large to be shown says so in its box.
        if (!tooLarge.isEmpty()) {
            m_picPersonne->setWordWrap(true);
            m_picPersonne->setAlignment(Qt::AlignCenter);
            m_picPersonne->setText(tooLarge);
        }
    } else
        m_picPersonne->setPixmap(QPixmap::fromImage(image));
}

void FrmFiche::commitEdit()
{
    if (!m_pending)
        return;
    if (m_txtEdit->isVisible())
        TIF::Grid_Editeur_KeyDown(m_view, m_card.Grid(), m_txtEdit, TIF::vkReturn, 0);
    saveEdit();
}

void FrmFiche::saveEdit()
{
    if (!m_pending || m_saving)
        return;
    m_saving = true;
    m_pending = false;
    const bool escaped = m_escaped;
    m_escaped = false;
    const QString text = m_txtEdit->text();
    // Esc, or an edit that changed nothing in what the box was given (its blanks at the ends, which
    // the box opens without, aside): the value stays as it was, byte for byte, and nothing is saved.
    if (escaped || (!m_opened.isNull() && text == m_opened)) {
        m_card.Grid().setTextMatrix(m_editRow, 1, m_before);
        m_opened = QString();
        m_saving = false;
        return;
    }
    m_opened = QString();
    m_card.Grid().setTextMatrix(m_editRow, 1, text);
    if (text != m_before && !m_card.Enregistre_Donnee_Fiche(m_editRow, text))
        MsgBox(u("Erreur n°") + QString::number(VbError::PermissionDenied) + u(" : ") + m_card.saveError()
                   + u("\ndans la procédure Enregistre_Donnee_Fiche."),
               vbCritical, u("Ombrix - Erreur d'exécution"));
    m_saving = false;
}

void FrmFiche::cmdNext_Click()
{
    commitEdit();
    if (m_card.nextPerson())
        personChanged(false);
}

void FrmFiche::cmdPrevious_Click()
{
    commitEdit();
    if (m_card.previousPerson())
        personChanged(false);
}

void FrmFiche::cmdNextCat_Click(int i)
{
    if (i == 1)
        m_card.nextGroup();
    else
        m_card.previousGroup();
    personChanged(true);
}

void FrmFiche::cmdCancel_Click()
{
    commitEdit();
    accept();
}

void FrmFiche::reject()
{
    commitEdit();
    QDialog::reject();
}

QString FrmFiche::cmdFichePDF_Click()
{
    pdffurniture::PersonCardInput in;
    in.nameLabel = m_lblFiche[0]->text();
    in.firstNameLabel = m_lblFiche[1]->text();
    in.fields = m_card.pdfFields();
    in.rowHeightLines = m_sldHtLigne->value();
    in.photoPath = m_card.photoPath();
    in.iniPath = appState().Chemin_INI;
    in.dataFolder = appState().Dossier_Donnees;
    in.fontsFolder = ProgramFolder::path() + QStringLiteral("Fonts");
    in.openInReader = [](const QString &base) {
        QString n = base;
        try {
            Search_Dir_AdobeReader(n, appState().Chemin_INI);
        } catch (const VbError &e) {
            MsgBox(e.description(), vbInformation, kPdfReaderSearchTitle);
        }
    };
    const pdffurniture::PersonCardResult r = pdffurniture::FichePersoPDF(in);
    return r.written ? r.path : QString();
}

void FrmFiche::openEditor(int code)
{
    FlexGridModel &g = m_card.Grid();
    if (g.Col() != 1 || g.Row() < 1)
        return;
    m_editRow = g.Row();
    m_before = g.Text();
    m_pending = true;
    // Named by its field, its value the text: heard as "Ville, Lyon" (the card names the person).
    m_txtEdit->setAccessibleName(g.TextMatrix(m_editRow, 0).simplified());
    // Enter, F2, the space bar (and the other codes up to 32) open the editor on the cell's text, the
    // caret at its end. A typed character starts the value anew: the editor holds that character, the
    // caret after it, and the completion the value's list proposes, selected (Esc gives the value back).
    // As high as the cell it covers, whatever height the slider gave the rows.
    m_txtEdit->setFixedHeight(m_view->visualRect(m_view->cellIndex(m_editRow, 1)).height() + 2);
    if (code > 32) {
        m_lastChar = QChar(code);
        TIF::Place_Editeur_Cellule(m_view, g, m_txtEdit, code);
        if (m_txtEdit->text().size() > 1)
            m_txtEdit->setSelection(1, m_txtEdit->text().size());
        m_opened = QString();
    } else {
        // Opening on the cell's own text proposes nothing.
        m_lastChar = QChar(13);
        TIF::Place_Editeur_Cellule(m_view, g, m_txtEdit, 13);
        m_opened = m_txtEdit->text();
    }
}

void FrmFiche::Grid_KeyDown(int &keyCode)
{
    if (keyCode != TIF::vkReturn && keyCode != TIF::vkF2)
        return;
    keyCode = 0;
    openEditor(13);
}

void FrmFiche::Grid_KeyPress(int keyAscii) { openEditor(keyAscii); }

void FrmFiche::Grid_Space(int row)
{
    // Space on a mark ticks or clears it as a click does; on a value it opens the editor.
    if (m_card.Grid().Col() == 2)
        m_card.Cocher_Champ_Publie(row, 2);
    else
        openEditor(13);
}

void FrmFiche::Grid_DblClick(int row, int col)
{
    FlexGridModel &g = m_card.Grid();
    if (col != 1 || row < 1)
        return;
    commitEdit();
    FlexGridModel &main = m_ctx.pg->HfgdOmbrix();
    const int n = views::cardCell(row);
    main.setCol(n);
    {
        FrmMultiLine dlg(m_ctx.multiLine, this);
        dlg.exec();
    }
    g.setTextMatrix(row, 1, main.TextMatrix(main.Row(), n));
}

void FrmFiche::Grid_MouseDown(int button, int row, int col)
{
    if (button == 1 && row > 0 && col == 2)
        m_card.Cocher_Champ_Publie(row, col);
}

void FrmFiche::txtEdit_GotFocus()
{
    // The value Esc gives back (the editor may already hold a typed character).
    m_before = m_card.Grid().Text();
}

void FrmFiche::txtEdit_Change()
{
    persons::PersonEditState &st = m_ctx.pg->editState();
    if (st.Ignore_Change)
        return;
    st.Ignore_Change = false;
    if (m_lastChar != QChar(13) && m_lastChar != QChar(8) && m_card.Grid().Row() != 0)
        persons::Saisie_Assistee(std::as_const(m_ctx.pg->board()).DocXML(), 1, m_card.Grid().Row(), *m_completion, st);
}

bool FrmFiche::txtEdit_KeyDown(int vk)
{
    persons::PersonEditState &st = m_ctx.pg->editState();
    // Esc: the editor's loss of focus leaves the value as it was when the editor opened, untouched
    // (never read back from the box) and not saved again.
    if (vk == TIF::vkEscape)
        m_escaped = true;
    const bool ended = TIF::Grid_Editeur_KeyDown(m_view, m_card.Grid(), m_txtEdit, vk, 0);
    if (vk != TIF::vkBack)
        st.Touche_Suppr = vk == TIF::vkDelete;
    if (vk == TIF::vkEscape) {
        saveEdit(); // when the box had not the focus to lose
        const QSignalBlocker block(m_txtEdit);
        m_txtEdit->clear();
    }
    return ended;
}

bool FrmFiche::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtEdit) {
        switch (event->type()) {
        case QEvent::FocusIn:
            txtEdit_GotFocus();
            break;
        case QEvent::FocusOut:
            saveEdit();
            break;
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(event);
            const int vk = TIF::vkFromQtKey(k->key());
            if (!k->text().isEmpty())
                m_lastChar = k->text().at(0);
            else if (vk == TIF::vkBack || vk == TIF::vkReturn)
                m_lastChar = QChar(vk);
            if (vk == TIF::vkReturn)
                m_lastChar = QChar(13);
            if (vk == TIF::vkBack)
                m_lastChar = QChar(8);
            if (vk == TIF::vkF1)
                return false;
            if (txtEdit_KeyDown(vk)) {
                if (vk == TIF::vkEscape)
                    m_view->setFocus();
                return true;
            }
            break;
        }
        default:
            break;
        }
    } else if (watched == m_picPersonne && event->type() == QEvent::MouseButtonPress) {
        if (m_ctx.showPhoto)
            m_ctx.showPhoto();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ombrix
