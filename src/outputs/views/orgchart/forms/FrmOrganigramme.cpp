/*
 * Builds the editor window around one tree widget and keeps the Save button in step with it.
 * Choosing a column loads its chart into the tree; sorting, rebuilding or editing then changes the
 * items in place and turns Save on, and save reads the tree back and hands it to saveChart. The
 * dialog keeps no copy of the chart: the tree's items are the only working state. The selected
 * node's text, not its key, is what finds the person whose photo and fields are shown. Long steps
 * report through progress, which also gives the window its turns.
 */
#include "outputs/views/orgchart/forms/FrmOrganigramme.h"

#include "core/board/BoardDocument.h"
#include "core/routines/PathRoutines.h"
#include "platform/desktop/Help.h"
#include "platform/jobs/ProgramJob.h"
#include "outputs/views/orgchart/OrgChartDocument.h"
#include "outputs/views/orgchart/forms/FrmOrgaView.h"
#include "outputs/views/orgchart/forms/OrgTreeWidget.h"
#include "platform/pictures/UprightPhoto.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ombrix::orgchart {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

// The hourglass for the time of a scope.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore. Tying the
    // pair to a scope keeps them balanced on every way out.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

FrmOrganigramme::FrmOrganigramme(Board &board, QWidget *parent) : QDialog(parent), m_board(board)
{
    setWindowTitle(u("Organigramme du visagerie"));
    resize(812, 629);

    auto *top = new QVBoxLayout(this);
    auto *halves = new QHBoxLayout;
    top->addLayout(halves, 1);

    auto *left = new QVBoxLayout;
    auto *head = new QHBoxLayout;
    auto *choice = new QVBoxLayout;
    choice->addWidget(new QLabel(u("Choix de la colonne pour l'arborescence :")));
    m_columns = new QComboBox;
    m_columns->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    choice->addWidget(m_columns);
    head->addLayout(choice);
    head->addStretch();
    auto *expand = new QPushButton(u("Développer tous les noeuds"));
    head->addWidget(expand, 0, Qt::AlignBottom);
    left->addLayout(head);
    left->addWidget(new QLabel(u("Organigramme :")));
    m_tree = new OrgTreeWidget;
    left->addWidget(m_tree, 1);
    auto *buttons = new QHBoxLayout;
    auto *sort = new QPushButton(u("Trier"));
    auto *raz = new QPushButton(u("Mettre à jour"));
    m_preview = new QPushButton(u("Aperçu "));
    m_save = new QPushButton(u("Enregistrer"));
    m_save->setEnabled(false);
    buttons->addWidget(sort);
    buttons->addWidget(raz);
    buttons->addStretch();
    buttons->addWidget(m_preview);
    buttons->addWidget(m_save);
    left->addLayout(buttons);
    halves->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    m_photo = new QLabel;
    m_photo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_photo->setMinimumSize(1, 1);
    // With the size ignored, a large pixmap cannot push the layout wider. The label's size comes
    // from the stretch factors (4 for the photo, 3 for the fields), and showPerson decodes the
    // photo to that size.
    m_photo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    right->addWidget(m_photo, 4);
    auto *frame = new QGroupBox(u("Renseignements :"));
    auto *frameLayout = new QVBoxLayout(frame);
    m_data = new QTableWidget(0, 2);
    m_data->setTabKeyNavigation(false); // Tab leaves the grid, arrows move in it
    m_data->horizontalHeader()->hide();
    m_data->verticalHeader()->hide();
    m_data->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_data->horizontalHeader()->setStretchLastSection(true);
    frameLayout->addWidget(m_data);
    right->addWidget(frame, 3);
    m_concordance = new QLabel(u("Il n'y a pas concordance entre l'organigrammme précédemment sauvegardé et les "
                                 "données de la grille de l'interface. Vous pouvez cliquer sur 'Mettre à jour'."));
    m_concordance->setWordWrap(true);
    m_concordance->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    m_concordance->hide();
    right->addWidget(m_concordance);
    halves->addLayout(right, 1);

    m_progress = new QProgressBar;
    m_progress->setTextVisible(false);
    // A range of 0 to 0 would make the bar run as a busy indicator, so an idle bar stands at 0 out
    // of 1.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    top->addWidget(m_progress);
    auto *status = new QStatusBar;
    status->setSizeGripEnabled(false);
    for (const char *text : {"Btn gauche souris : déplacer un noeud", "Ins : insérer un noeud",
                             "Suppr : supprimer le noeud sélectionné", "Enter : déployer/fermer l'arborescence"})
        status->addWidget(new QLabel(u(text)), 1);
    top->addWidget(status);

    // The rows are made once here, with an item in both columns. showPerson relies on this: it
    // calls item(i, 1) without a null check.
    const QStringList titles = freeColumnTitles(m_board.DocXML());
    m_data->setRowCount(int(titles.size()));
    for (int i = 0; i < titles.size(); ++i) {
        m_data->setItem(i, 0, new QTableWidgetItem(titles[i]));
        m_data->setItem(i, 1, new QTableWidgetItem);
    }
    m_data->resizeColumnToContents(0);

    // Push buttons in a QDialog are auto-default, so Enter pressed in another widget could click
    // one of them. Here Enter is meant to open and fold the tree.
    for (QPushButton *b : {expand, sort, raz, m_preview, m_save})
        b->setAutoDefault(false);
    connect(expand, &QPushButton::clicked, this, &FrmOrganigramme::expandAll);
    connect(sort, &QPushButton::clicked, this, &FrmOrganigramme::sortTree);
    connect(raz, &QPushButton::clicked, this, &FrmOrganigramme::rebuild);
    connect(m_save, &QPushButton::clicked, this, &FrmOrganigramme::save);
    connect(m_preview, &QPushButton::clicked, this, &FrmOrganigramme::preview);
    connect(m_tree, &OrgTreeWidget::edited, this, [this] { m_save->setEnabled(true); });
    // Both signals are needed: currentItemChanged follows the keyboard and the code, while a click
    // on the node that is already current changes nothing and comes only through itemClicked.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this] { showPerson(); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { showPerson(); });

    // The column's k travels as the entry's user data, because the position in the list need not
    // be equal to it. currentColumn reads it back from there.
    for (const ChartColumn &c : chartColumns(m_board.DocXML()))
        m_columns->addItem(c.title, c.k);
    connect(m_columns, &QComboBox::activated, this, &FrmOrganigramme::chooseColumn);
    // Adding entries does not emit activated, which answers to the user alone, so the first column
    // is loaded by hand. This stays last because chooseColumn uses the widgets made above.
    if (m_columns->count() > 0)
        chooseColumn(0);
}

int FrmOrganigramme::currentColumn() const { return m_columns->currentIndex() < 0 ? 0 : m_columns->currentData().toInt(); }

// Given as the callback to loadChart, defaultTree and saveChart. The window gets a turn at values
// 0, 64, 128 and so on, not at each step, which would slow a long run.
void FrmOrganigramme::progress(int value, int maximum)
{
    m_progress->setRange(0, maximum);
    m_progress->setValue(value);
    if (value % 64 == 0)
        windowTurn();
}

void FrmOrganigramme::chooseColumn(int listPosition)
{
    // Does not call this method again: setCurrentIndex emits currentIndexChanged, and the slot is
    // connected to activated. It matters when code, not the user, picks the column.
    m_columns->setCurrentIndex(listPosition);
    m_save->setEnabled(false);
    m_concordance->hide();
    const int k = currentColumn();
    if (k == 0)
        return;
    LoadedChart loaded;
    {
        WaitCursor wait;
        loaded = loadChart(m_board, k, [this](int v, int m) { progress(v, m); });
    }
    m_tree->setTree(loaded.tree);
    if (m_tree->topLevelItemCount() > 0)
        m_tree->topLevelItem(0)->setExpanded(true);
    // The warning concerns a stored chart alone; a default tree has nothing saved to disagree
    // with, so the label stays hidden.
    if (loaded.stored) {
        m_save->setEnabled(false);
        m_concordance->setVisible(!loaded.consistent);
    }
    showPerson();
}

void FrmOrganigramme::expandAll()
{
    // An empty tree has no topLevelItem(0) to make current.
    if (m_tree->topLevelItemCount() == 0)
        return;
    m_tree->expandAll();
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
}

void FrmOrganigramme::sortTree()
{
    m_tree->sortAllNodes();
    // sortAllNodes does not emit edited, so Save is turned on here.
    m_save->setEnabled(true);
}

// Replaces what is on screen with the default tree, unsaved edits included. Nothing is written
// until save, and a concordance warning already shown stays until then.
void FrmOrganigramme::rebuild()
{
    const int k = currentColumn();
    if (k == 0)
        return;
    m_tree->setTree(defaultTree(m_board.DocXML(), m_board.Fichier_Courant(), k,
                                [this](int v, int m) { progress(v, m); }));
    if (m_tree->topLevelItemCount() > 0)
        m_tree->topLevelItem(0)->setExpanded(true);
    m_save->setEnabled(true);
}

void FrmOrganigramme::save()
{
    const int k = currentColumn();
    if (k == 0)
        return;
    // Turned off before saveChart starts, because the progress callback gives the window turns
    // while the chart is being written.
    m_save->setEnabled(false);
    WaitCursor wait;
    saveChart(m_board, k, m_tree->tree(), [this](int v, int m) { progress(v, m); });
    m_concordance->hide();
}

void FrmOrganigramme::preview()
{
    // The preview is given the board and the column, not the tree on screen. exec returns when the
    // window closes, so the view can live on the stack.
    FrmOrgaView view(m_board, currentColumn(), this);
    view.exec();
}

void FrmOrganigramme::showPerson()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    const QString text = item ? item->text(0) : QString();
    // Everything is emptied first, so a group node, or no node at all, leaves a blank panel when
    // the lookup below finds no person.
    m_photo->clear();
    for (int i = 0; i < m_data->rowCount(); ++i)
        m_data->item(i, 1)->setText(QString());
    const QDomElement person = personOfNodeText(m_board.DocXML(), text);
    if (person.isNull())
        return;
    const QString path = personCol(person, 4);
    if (FileExists(path)) {
        // Upright, decoded at the size of its box; a photo too large to be shown says so there.
        PhotoReader reader(path);
        const QImage img = reader.readWithin(m_photo->size());
        // A file that gives no image and is not too large leaves the label empty.
        if (!img.isNull())
            m_photo->setPixmap(QPixmap::fromImage(img));
        else if (reader.tooLarge()) {
            m_photo->setWordWrap(true);
            m_photo->setAlignment(Qt::AlignCenter);
            m_photo->setText(reader.errorString());
        }
    }
    const QStringList values = freeColumnValues(person, freeColumnCount(m_board.DocXML()));
    // Bounded by both counts: spare rows stay blank and spare values are dropped.
    for (int i = 0; i < m_data->rowCount() && i < values.size(); ++i)
        m_data->item(i, 1)->setText(values[i]);
}

void FrmOrganigramme::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        Help::HHDisplayTopicID(4200);
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmOrganigramme::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The photo was decoded for the label's former size, so it is read again for the new one.
    showPerson();
}

} // namespace ombrix::orgchart
