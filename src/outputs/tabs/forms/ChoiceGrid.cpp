#include "outputs/tabs/forms/ChoiceGrid.h"

#include "platform/grid/widgets/CheckList.h"
#include "platform/grid/FlexGrid.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace ombrix::outputtabs {

namespace {
// The marks as the check-mark cells show them.
const QString kCoche = QStringLiteral("þ");
const QString kVide = QStringLiteral("q");
} // namespace

ChoiceGrid::ChoiceGrid(QVBoxLayout *layout, QWidget *owner) : QObject(owner)
{
    m_model = new FlexGridModel(owner);
    m_view = new CheckListView(m_model);
    m_view->setWordWrap(false);
    m_view->onPress = [this](Qt::MouseButton button, int row, int col) { mouseDown(button, row, col); };
    m_view->setMinimumSize(288, 309);
    layout->addWidget(m_view, 1);
    auto *h = new QHBoxLayout;
    m_buttons[0] = new QPushButton(QStringLiteral("Tout coché"));
    m_buttons[1] = new QPushButton(QStringLiteral("Tout décoché"));
    h->addWidget(m_buttons[0]);
    h->addWidget(m_buttons[1]);
    layout->addLayout(h);
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { tickAll(0); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { tickAll(1); });
}

void ChoiceGrid::fill(const QString &header, const QStringList &entries, const QList<bool> &ticked)
{
    FlexGridModel &g = *m_model;
    g.setCols(2);
    g.setRows(int(entries.size()) + 1);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setBackColorBkg(Qt::white);
    // More than 18 rows bring the vertical scroll bar, which the first column makes room for.
    const bool scrolls = g.Rows() > 18;
    const int width0 = scrolls ? 2400 : 2650;
    g.setColWidth(0, width0);
    g.setColWidth(1, 1500);
    g.setTextMatrix(0, 0, header);
    g.setTextMatrix(0, 1, QStringLiteral("A cocher ou non"));
    g.setCellAlignment(0, 0, FlexGridModel::AlignCenter);
    g.setCellAlignment(0, 1, FlexGridModel::AlignCenter);
    for (int k = 0; k < entries.size(); ++k) {
        g.setTextMatrix(k + 1, 0, entries[k]);
        g.setCellAlignment(k + 1, 0, FlexGridModel::AlignLeft);
        g.setTextMatrix(k + 1, 1, k < ticked.size() && ticked[k] ? kCoche : kVide);
        g.setCellAlignment(k + 1, 1, FlexGridModel::AlignCenter);
    }
    // On screen the columns are at least as wide as the model says, and wide enough for the title
    // of the marks and for the entries (up to a bound), so that no text is cut or wrapped. An entry
    // is measured as the grid shows it: a name of megabytes is never laid out whole.
    const QFontMetrics fm(m_view->font());
    int widest = fm.horizontalAdvance(header);
    for (const QString &e : entries)
        widest = qMax(widest, fm.horizontalAdvance(FlexGridModel::shownText(e)));
    const int pixels0 = qBound(width0 / 15, widest + 16, 420);
    const int pixels1 = qMax(1500 / 15, fm.horizontalAdvance(g.TextMatrix(0, 1)) + 16);
    m_view->setColumnWidth(0, pixels0);
    m_view->setColumnWidth(1, pixels1);
    m_view->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int bar = scrolls ? m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    m_view->setMinimumWidth(pixels0 + pixels1 + bar + 2 * m_view->frameWidth());
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ChoiceGrid::fill(const ChoiceWindowList &list)
{
    QStringList texts;
    QList<bool> ticked;
    texts.reserve(list.entries.size());
    ticked.reserve(list.entries.size());
    for (const ChoiceEntry &e : list.entries) {
        texts.append(e.text);
        ticked.append(e.ticked);
    }
    fill(list.header, texts, ticked);
}

bool ChoiceGrid::readTicks(ChoiceWindowList &list) const
{
    list.setTicks(ticks());
    return list.anyTicked();
}

QList<bool> ChoiceGrid::ticks() const
{
    QList<bool> out;
    for (int r = 1; r < m_model->Rows(); ++r)
        out.append(m_model->TextMatrix(r, 1) == kCoche);
    return out;
}

void ChoiceGrid::mouseDown(Qt::MouseButton button, int row, int col)
{
    if (button != Qt::LeftButton || row < 1 || col < 1 || row >= m_model->Rows())
        return;
    m_model->setTextMatrix(row, col, m_model->TextMatrix(row, col) == kVide ? kCoche : kVide);
}

void ChoiceGrid::tickAll(int index)
{
    for (int r = 1; r < m_model->Rows(); ++r)
        m_model->setTextMatrix(r, 1, index == 0 ? kCoche : kVide);
}

} // namespace ombrix::outputtabs
