/*
 * Shows one page of persons at a time in a dialog and turns toolbar, box, key and mouse input into
 * calls on m_view. After a change, Affiche_Page_Diapo lays the page out again and keeps the
 * layout, its size and the two colours; drawShownPage paints from that kept state alone. Photos
 * arrive later, one by one, and cause only a repaint, not a new layout. Opening the window ticks
 * the slide show in the main window. Closing it by any route passes through unloadOnce, which
 * unticks it and restores the list once.
 */
#include "outputs/views/forms/FrmDiapo.h"

#include "core/board/BoardDocument.h"
#include "sort/GridSort.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Units.h"
#include "outputs/views/forms/FrmFiche.h"
#include "platform/access/KeyboardAccess.h"
#include "outputs/views/forms/HelpKey.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
int px(int twips) { return Units::twipsToPixels(twips); }

// A toolbar picture for the two colour buttons: a swatch of the colour, or a letter in it.
QIcon colourIcon(const QColor &colour, bool letter)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (letter) {
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(26);
        p.setFont(f);
        p.setPen(QColor(40, 40, 40));
        p.drawText(QRect(0, -2, 32, 28), Qt::AlignCenter, QStringLiteral("A"));
        p.fillRect(QRect(3, 26, 26, 5), colour);
        p.setPen(Qt::black);
        // An outline one pixel wide covers one pixel more than the rectangle's width and height,
        // so 25 x 4 frames the 26 x 5 fill exactly.
        p.drawRect(QRect(3, 26, 25, 4));
    } else {
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(3, 3, 26, 26), 4, 4);
        // Three dots in red, green and blue (hues 0, 120, 240), the middle one 6 pixels lower.
        for (int i = 0; i < 3; ++i) {
            p.setBrush(QColor::fromHsv(i * 120, 200, 230));
            p.drawEllipse(QPointF(10 + i * 6, 11 + (i % 2) * 6), 3.5, 3.5);
        }
    }
    return QIcon(pm);
}

QLabel *barLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f(QStringLiteral("Tahoma"));
    // The hint selects another sans-serif font where Tahoma is not installed.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8.25);
    l->setFont(f);
    return l;
}
} // namespace

PageCanvas::PageCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picDiapo"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(1, 1);
}

void PageCanvas::setPicture(QImage picture)
{
    m_picture = std::move(picture);
    update();
}

void PageCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The picture is drawn unscaled at the origin, so a mouse position on the canvas is also a
    // position on the page.
    p.drawImage(0, 0, m_picture);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 3));
        p.setBrush(Qt::NoBrush);
        // The pen is 3 pixels wide and centred on the line. On a canvas 100 wide the lines run at
        // 1 and 98, covering 0 to 2 and 97 to 99, so the frame is not cut off at the edges.
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void PageCanvas::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void PageCanvas::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void PageCanvas::mousePressEvent(QMouseEvent *event)
{
    // The signal carries 1 for left, 2 for right and 4 for any other button; picDiapo_MouseDown
    // acts on 1 alone.
    const int button = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 2 : 4;
    emit MouseDown(button, event->position());
}

FrmDiapo::FrmDiapo(const ViewsContext &ctx, GridSortState &sort, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_view(ctx.pg->HfgdOmbrix(), *ctx.list, sort)
{
    // Override cursors are stacked: this one needs the restore at the end of the constructor,
    // while Affiche_Page_Diapo sets and restores its own in between.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(ctx.caption.isEmpty() ? u("Ombrix") : ctx.caption);
    // Its caption is the main window's: a screen reader names it by what it is, the board after it.
    setAccessibleName(ctx.caption.isEmpty() ? u("Diaporama du visagerie")
                                            : u("Diaporama du visagerie - ") + ctx.caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    if (m_ctx.setSlideShowTicked)
        m_ctx.setSlideShowTicked(true);
    installHelpKey(this, 3600, [this] { hide(); });
    m_onTop.setDevice(this);
    m_onTop.setOnTop(true);
    buildControls();
    // The photos come one by one: the page is drawn again once the events of the moment have run,
    // with every photo come meanwhile.
    connect(&m_photos, &views::PagePhotos::arrived, this, [this] {
        if (m_redrawQueued)
            return;
        m_redrawQueued = true;
        QTimer::singleShot(0, this, [this] {
            // The flag is cleared before drawing, so a photo arriving after this point queues
            // another redraw. Passing `this` to the timer drops the call if the dialog is
            // destroyed first.
            m_redrawQueued = false;
            drawShownPage();
        });
    });

    // The view is loaded before the boxes are set, because they show its cell counts, sort column
    // and direction.
    const int position = m_view.load();
    for (int i = 0; i < 2; ++i) {
        QSignalBlocker block(m_cboCases[i]);
        // The boxes list 1 to 10 in order, so a count of 5 is index 4; cboCases_Click adds the 1
        // back.
        m_cboCases[i]->setCurrentIndex((i == 0 ? m_view.across() : m_view.down()) - 1);
    }
    QStringList titles;
    for (const QDomElement &c : persons::colElements(ctx.pg->board().DocXML()))
        titles << c.attribute(QStringLiteral("NameCOL"));
    {
        QSignalBlocker block(m_cboTri[0]);
        // Only the first free columns + 3 titles are offered; with 4 free columns that is 7.
        m_cboTri[0]->addItems(titles.mid(0, ctx.pg->Nbr_Colonnes_Libres() + 3));
        m_cboTri[0]->setCurrentIndex(qMin(position, m_cboTri[0]->count() - 1));
    }
    {
        QSignalBlocker block(button(u("Trier")));
        button(u("Trier"))->setChecked(m_view.descending());
    }

    // The design size, within the screen, centred.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The width is the larger of the design width and what the toolbar needs, but the screen's
    // width less 20 has the last word. At 15 twips to the pixel, 12060 twips are 804 pixels.
    const int w = qMin(screen.width() - 20, qMax(px(12060), m_toolbar->sizeHint().width() + 4));
    const int h = qMin(screen.height() - 60, px(7695));
    resize(w, h);
    move(screen.center() - QPoint(w / 2, h / 2));
    // Affiche_Page_Diapo and showEvent return at once while m_loading is set. It is cleared after
    // the window has its size, and the cboTri0_Click that follows fills the filter box and lays
    // out the first page.
    m_loading = false;
    cboTri0_Click();
    m_canvas->setFocus(); // the page keys work at once
    // PageDown and PageUp turn the pages wherever the focus is in the window, a box included.
    for (const auto &[k, button] : {std::pair{Qt::Key_PageDown, "Next"}, std::pair{Qt::Key_PageUp, "Previous"}}) {
        auto *shortcut = new QShortcut(QKeySequence(k), this);
        shortcut->setContext(Qt::WindowShortcut);
        const QString key = QString::fromLatin1(button);
        connect(shortcut, &QShortcut::activated, this, [this, key] { toolbarClick(key); });
    }
    QApplication::restoreOverrideCursor();
}

// Covers a window destroyed without having been closed; the context's callbacks must therefore
// still be valid at this point.
FrmDiapo::~FrmDiapo() { unloadOnce(); }

void FrmDiapo::buildControls()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("tlbDiapo"));
    m_toolbar->setIconSize(QSize(20, 20));
    // The key is stored as the action's data, by which button() finds it, and is also what
    // toolbarClick compares, so a key must be spelled alike in all places. The lambda keeps the
    // bare pointer, so the key has to be a string literal.
    auto add = [this](const char *key, QStyle::StandardPixmap icon, const QString &tip) {
        QAction *a = m_toolbar->addAction(style()->standardIcon(icon), tip);
        a->setData(QString::fromLatin1(key));
        a->setToolTip(tip);
        a->setObjectName(QString::fromLatin1(key));
        connect(a, &QAction::triggered, this, [this, key] { toolbarClick(QString::fromLatin1(key)); });
        return a;
    };
    add("Quitter", QStyle::SP_DialogCloseButton, u("Revenir à la grille"));

    auto *sortBox = new QWidget(m_toolbar);
    auto *sortRow = new QHBoxLayout(sortBox);
    sortRow->setContentsMargins(6, 0, 6, 0);
    sortRow->addWidget(barLabel(u("Trier selon :"), sortBox));
    for (int i = 0; i < 2; ++i) {
        m_cboTri[i] = new QComboBox(sortBox);
        m_cboTri[i]->setObjectName(QStringLiteral("cboTri(%1)").arg(i));
        sortRow->addWidget(m_cboTri[i]);
    }
    m_cboTri[0]->setMinimumWidth(px(2055));
    m_cboTri[0]->setMaximumWidth(px(2055) + 40);
    m_cboTri[1]->setEditable(true);
    // Typed text is only a filter; without this, pressing Enter would add it to the list of
    // values.
    m_cboTri[1]->setInsertPolicy(QComboBox::NoInsert);
    m_cboTri[1]->setMinimumWidth(px(2800));
    m_toolbar->addWidget(sortBox);
    // `activated` and `textEdited` are sent for the user's actions only, so filling or resetting
    // the boxes from code does not run these handlers again.
    connect(m_cboTri[0], &QComboBox::activated, this, [this] { cboTri0_Click(); });
    connect(m_cboTri[1], &QComboBox::activated, this, [this] { cboTri1_Click(); });
    connect(m_cboTri[1]->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) { cboTri1_Change(t); });

    QAction *sort = add("Trier", QStyle::SP_ArrowUp, u("Tri croissant/décroissant"));
    sort->setCheckable(true);
    // Only the arrow is swapped here; sorting is done by the action's `triggered` signal through
    // toolbarClick.
    connect(sort, &QAction::toggled, this, [this, sort](bool down) {
        sort->setIcon(style()->standardIcon(down ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp));
    });
    m_toolbar->addSeparator();
    add("Debut", QStyle::SP_MediaSkipBackward, u("Première page"));
    add("Previous", QStyle::SP_MediaSeekBackward, u("Page précédente"));
    add("Next", QStyle::SP_MediaSeekForward, u("Page suivante"));
    add("Fin", QStyle::SP_MediaSkipForward, u("Dernière page"));
    m_toolbar->addSeparator();
    // The pictures are fixed samples and do not follow the stored colours.
    add("Palette", QStyle::SP_DesktopIcon, u("Couleur arrière-plan"))->setIcon(colourIcon(QColor(255, 255, 255), false));
    add("Font", QStyle::SP_DesktopIcon, u("Couleur police"))->setIcon(colourIcon(QColor(200, 0, 0), true));

    auto *countBox = new QWidget(m_toolbar);
    auto *countRow = new QHBoxLayout(countBox);
    countRow->setContentsMargins(12, 0, 6, 0);
    countRow->addWidget(barLabel(u("Nombre de cases : "), countBox));
    for (int i = 0; i < 2; ++i) {
        m_cboCases[i] = new QComboBox(countBox);
        m_cboCases[i]->setObjectName(QStringLiteral("cboCases(%1)").arg(i));
        for (int n = 1; n <= 10; ++n)
            m_cboCases[i]->addItem(QString::number(n));
        countRow->addWidget(m_cboCases[i]);
        if (i == 0)
            countRow->addWidget(barLabel(QStringLiteral("x"), countBox));
        connect(m_cboCases[i], &QComboBox::activated, this, [this, i] { cboCases_Click(i); });
    }
    m_toolbar->addWidget(countBox);

    // The keyboard: every toolbar button is a Tab stop, every box is named for screen readers.
    for (QAction *a : m_toolbar->actions())
        if (QWidget *b = m_toolbar->widgetForAction(a); b && !a->isSeparator() && !qobject_cast<QWidgetAction *>(a)) {
            b->setObjectName(QStringLiteral("tlb_") + a->data().toString());
            // TabFocus lets Tab reach the button while a mouse click leaves the focus where it
            // was. The boxes embedded in the toolbar are passed over, as they take the focus
            // themselves.
            b->setFocusPolicy(Qt::TabFocus);
        }
    m_cboTri[0]->setAccessibleName(u("Trier selon"));
    m_cboTri[1]->setAccessibleName(u("Personnes montrées"));
    m_cboCases[0]->setAccessibleName(u("Nombre de cases en largeur"));
    m_cboCases[1]->setAccessibleName(u("Nombre de cases en hauteur"));
    // In an editable box the inner line edit is a widget of its own, so the name is copied to it.
    for (QComboBox *c : {m_cboTri[1]})
        c->lineEdit()->setAccessibleName(c->accessibleName());

    m_canvas = new PageCanvas(this);
    // Strong focus takes both Tab and clicks. Keys the canvas does not handle pass up to the
    // dialog's keyPressEvent, which turns the pages.
    m_canvas->setFocusPolicy(Qt::StrongFocus);
    m_canvas->setAccessibleName(u("Page"));
    connect(m_canvas, &PageCanvas::MouseDown, this,
            [this](int button, QPointF pos) { picDiapo_MouseDown(button, pos); });

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("stbDiapo"));
    m_status->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        m_panel[i] = new QLabel(m_status);
        m_panel[i]->setMinimumWidth(i == 0 ? 120 : 260);
        m_status->addWidget(m_panel[i], i == 0 ? 0 : 1);
    }

    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->setSpacing(0);
    all->addWidget(m_toolbar);
    all->addWidget(m_canvas, 1);
    all->addWidget(m_status);
}

// Gives null for an unknown key. The callers use the result without a test, so they may pass only
// the key of a button added in buildControls.
QAction *FrmDiapo::button(const QString &key) const
{
    for (QAction *a : m_toolbar->actions())
        if (a->data().toString() == key)
            return a;
    return nullptr;
}

// Panels are counted from 1: panel(1) is the page text and panel(2) the count text.
QString FrmDiapo::panel(int i) const { return m_panel[i - 1]->text(); }

void FrmDiapo::cboTri0_Click()
{
    // chooseColumn has already reset the filter to everyone, which is the first of the items
    // returned, so index 0 makes the box agree with the view.
    const QStringList items = m_view.chooseColumn(m_ctx.pg->board().DocXML(), m_cboTri[0]->currentIndex());
    {
        QSignalBlocker block(m_cboTri[1]);
        m_cboTri[1]->clear();
        m_cboTri[1]->addItems(items);
        m_cboTri[1]->setCurrentIndex(0);
    }
    Affiche_Page_Diapo();
}

void FrmDiapo::cboTri1_Click()
{
    m_view.chooseFilter(m_cboTri[1]->currentText());
    Affiche_Page_Diapo();
}

void FrmDiapo::cboTri1_Change(const QString &text)
{
    QComboBox *cbo = m_cboTri[1];
    // Emptying the box brings back the text of its first item, while typeFilter below still
    // receives the empty text, which stands for the same choice.
    if (text.trimmed().isEmpty()) {
        QSignalBlocker block(cbo);
        cbo->setCurrentIndex(0);
        cbo->setEditText(cbo->itemText(0));
    }
    m_view.typeFilter(text);
    Affiche_Page_Diapo();
    // The focus returns to the box so typing can go on. After an emptied box the restored text is
    // selected, so the next letter replaces it whole; otherwise the cursor goes behind the last
    // letter.
    cbo->setFocus();
    if (text.trimmed().isEmpty())
        cbo->lineEdit()->selectAll();
    else
        cbo->lineEdit()->setCursorPosition(int(cbo->currentText().size()));
}

void FrmDiapo::cboCases_Click(int i)
{
    m_view.setCellCount(i, m_cboCases[i]->currentIndex() + 1);
    Affiche_Page_Diapo();
}

void FrmDiapo::toolbarClick(const QString &key)
{
    if (key == u"Quitter") {
        close();
        return;
    }
    if (key == u"Trier") {
        // Qt changes the checked state before it sends `triggered`, so this reads the new
        // direction.
        m_view.setDescending(button(key)->isChecked());
    } else if (key == u"Palette" || key == u"Font") {
        // The answer is not needed: the redraw below reads both colours from the settings again,
        // and after a cancelled dialog they are unchanged.
        views::SlideShow::chooseSlideShowColour(key == u"Palette" ? views::SlideShow::Colour::Back
                                                               : views::SlideShow::Colour::Font);
    } else if (key == u"Debut" || key == u"Previous" || key == u"Next" || key == u"Fin") {
        m_view.toolbar(key);
        Affiche_Page_Diapo();
        // Each turn is told, whatever control has the focus (a page button, a box, the page).
        const QString shown = m_canvas->accessibleDescription();
        // The redraw comes first because it sets the canvas's name and description, from which the
        // announcement is built, such as "Page 2/3 : Berthe Paul".
        KeyboardAccess::announce(m_canvas->accessibleName() + u(" : ") + (shown.isEmpty() ? u("aucune personne") : shown));
        return;
    } else {
        return;
    }
    Affiche_Page_Diapo();
}

void FrmDiapo::Affiche_Page_Diapo()
{
    if (m_loading)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QSize size = m_canvas->size();
    const views::FontMeasure measure;
    const views::PageLayout l = m_view.layout(QSizeF(size), measure);
    // The layout and its size are kept so that a photo arriving later can be painted without
    // laying the page out again.
    m_shown = l;
    m_shownSize = size;
    // Before the window is shown no photos are requested; showEvent does that once the size is
    // settled.
    if (isVisible())
        askPhotos();
    m_back = views::SlideShow::backColour();
    m_ink = views::SlideShow::fontColour();
    drawShownPage();
    m_panel[0]->setText(l.statusPage);
    m_panel[1]->setText(l.statusCount);
    // The page is named by its number ("Page 2/3") and described by the persons shown, in order: a
    // screen reader reads them when the page gets the focus, and each turn tells them (toolbarClick).
    QStringList shown;
    const FlexGridModel &grid = m_ctx.pg->HfgdOmbrix();
    for (const views::PageCell &cell : l.cells)
        shown << (grid.TextMatrix(cell.gridRow, 0) + QLatin1Char(' ') + grid.TextMatrix(cell.gridRow, 1)).simplified();
    m_canvas->setAccessibleName(l.statusPage);
    m_canvas->setAccessibleDescription(shown.join(QStringLiteral(", ")));
    QApplication::restoreOverrideCursor();
}

void FrmDiapo::drawShownPage()
{

    if (m_unloaded)
        return; // nothing is drawn once the view is closed
    // The canvas's image is taken, painted and handed back. Each cell asks m_photos for its photo
    // at every drawing, so those that have arrived since the last one appear.
    QImage picture = m_canvas->takePicture();
    m_placeholders = views::drawPageOn(picture, m_shown, m_shownSize, m_back, m_ink,
                                       [this](const views::PageCell &c) { return m_photos.photo(c); });
    m_canvas->setPicture(std::move(picture));
}

void FrmDiapo::picDiapo_MouseDown(int button, const QPointF &pos)
{
    if (button != 1)
        return;
    // The click is resolved with the canvas size, as the layout was. It also selects the person's
    // grid row, which the calls below and the card then read.
    const int p = m_view.click(pos, QSizeF(m_canvas->size()));
    if (p < 0)
        return;
    if (m_ctx.setPersonNumber)
        m_ctx.setPersonNumber(m_ctx.pg->HfgdOmbrix().Row());
    if (m_ctx.Affiche_Personne_Sel)
        m_ctx.Affiche_Personne_Sel();
    {
        // exec() blocks until the card is closed, and the inner scope destroys the card before the
        // page is laid out again.
        FrmFiche card(m_ctx, this);
        card.exec();
    }
    Affiche_Page_Diapo(); // the page shows what the card changed
}

void FrmDiapo::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Affiche_Page_Diapo();
}

void FrmDiapo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_loading)
        return;
    askPhotos(); // the page has its size now
    drawShownPage();
}

void FrmDiapo::askPhotos()
{
    // The photos of the page shown are decoded first, then those of the next page and of the
    // previous one, ahead of the user's click.
    QList<views::PageLayout> ahead;
    // On page 2 of 3 this requests page 3, then page 1; on page 1 the page number 0 is dropped.
    for (int page : {m_shown.page + 1, m_shown.page - 1})
        if (page >= 1 && page <= m_shown.pages)
            ahead << m_view.layoutOf(page, QSizeF(m_shownSize), views::FontMeasure(), true);
    m_photos.showPage(m_shown, ahead);
}

void FrmDiapo::unloadOnce()
{
    if (m_unloaded)
        return;
    // The flag is set before anything else, so a second call, even one made from a callback below,
    // returns at once.
    m_unloaded = true;
    m_photos.stop();
    if (m_ctx.setSlideShowTicked)
        m_ctx.setSlideShowTicked(false);
    m_view.unload();
}

void FrmDiapo::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys on the numeric keypad carry an extra modifier; removing it makes them act like
    // the others. Ctrl is accepted as well, while Shift and Alt combinations go to QDialog.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    QString key;
    if (mods == Qt::NoModifier || mods == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_PageDown: case Qt::Key_Right: case Qt::Key_Down: key = u("Next"); break;
        case Qt::Key_PageUp: case Qt::Key_Left: case Qt::Key_Up: key = u("Previous"); break;
        case Qt::Key_Home: key = u("Debut"); break;
        case Qt::Key_End: key = u("Fin"); break;
        default: break;
        }
    }
    // Keys without a page move go to QDialog, whose handling of Escape ends in done().
    if (key.isEmpty()) {
        QDialog::keyPressEvent(event);
        return;
    }
    toolbarClick(key);
    event->accept();
}

void FrmDiapo::done(int result)
{
    // The list is restored before the dialog ends, so whoever resumes after exec() finds it ready.
    unloadOnce();
    QDialog::done(result);
}

void FrmDiapo::closeEvent(QCloseEvent *event)
{
    // QDialog::closeEvent may itself reject the dialog and so reach done(); the second unloadOnce
    // then does nothing.
    unloadOnce();
    QDialog::closeEvent(event);
}

} // namespace ombrix
