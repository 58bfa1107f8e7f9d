#pragma once
// The rows of a FlexGridModel below its fixed rows, for a table view whose header shows the titles
// (the last fixed row): the titles stay in place while the rows scroll, and a screen reader hears
// them as the column headers, never as a row of data.
// A column may hold check marks ("þ" ticked, any other text not): its cells then read as checkable,
// checked or not, and say their state in words ("coché", "non coché"), never the mark stored in the
// grid, which stays as it is. A cell without text or picture is heard as "vide".
#include <QFont>
#include <QSortFilterProxyModel>
#include <functional>

namespace ombrix {

class FlexGridModel;

class FixedRowProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit FixedRowProxy(FlexGridModel *grid, QObject *parent = nullptr);

    FlexGridModel *grid() const { return m_grid; }
    // The grid's row of a row of this model (and back): the fixed rows come first in the grid.
    int gridRow(int row) const;
    int proxyRow(int gridRow) const;

    // A title wider than its section's room is shown elided at its end, its whole text the tooltip;
    // a screen reader always hears the whole title.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The room that a section's title has, in pixels, and the font it is drawn in.
    void setTitleRoom(std::function<int(int section)> room, std::function<QFont()> font);

    // Column `column` holds check marks.
    void setMarkColumn(int column);
    // What a screen reader hears of a check mark, as the name of its cell (said once: no description): the
    // state in words.
    // Screen readers that do not read a table cell's checked state (Orca with Qt's table cells) hear
    // it so as the row is read.
    static QString spokenMark(bool checked);
    // The words of the marks of this grid instead of "coché" / "non coché", where a row read whole
    // would end on a bare state (the person card's "A publier": "publié", "non publié").
    void setMarkWords(const QString &checked, const QString &unchecked);
    int markColumn() const { return m_markColumn; }
    // What a screen reader hears for the cells of `column` instead of their text (a hidden key, say):
    // `spoken` gets the grid row.
    void setSpokenText(int column, std::function<QString(int gridRow)> spoken);
    // What a screen reader hears of a column title instead of the whole title row's text (a title
    // that carries a mark drawn for the eye, say).
    void setSpokenTitle(std::function<QString(const QString &title)> spoken);
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString shownTitle(int section) const;

    FlexGridModel *m_grid;
    std::function<int(int)> m_titleRoom;
    std::function<QFont()> m_titleFont;
    int m_markColumn = -1;
    QString m_markChecked, m_markUnchecked;
    int m_spokenColumn = -1;
    std::function<QString(int)> m_spoken;
    std::function<QString(const QString &)> m_spokenTitle;
};

} // namespace ombrix
