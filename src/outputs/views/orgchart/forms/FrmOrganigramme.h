#pragma once
// The org chart editor "Organigramme du visagerie": the column choice, its tree (the stored chart or
// the default one), the buttons that expand, sort, rebuild, preview and save it, the consistency
// warning, and beside the tree the selected person's photo and field values.
#include <QDialog>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTreeWidgetItem;

namespace ombrix {
class Board;
}

namespace ombrix::orgchart {

class OrgTreeWidget;

class FrmOrganigramme : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    explicit FrmOrganigramme(Board &board, QWidget *parent = nullptr);

    int currentColumn() const; // k of the chosen column; 0 when the board has none
    void chooseColumn(int listPosition);
    void expandAll();
    void sortTree();
    void rebuild();
    void save();
    void preview();

    OrgTreeWidget *tree() const { return m_tree; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *previewButton() const { return m_preview; }
    QLabel *concordance() const { return m_concordance; }
    QComboBox *columns() const { return m_columns; }
    QTableWidget *data() const { return m_data; }
    QLabel *photo() const { return m_photo; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPerson();
    void progress(int value, int maximum);

    Board &m_board;
    QComboBox *m_columns;
    OrgTreeWidget *m_tree;
    QPushButton *m_save;
    QPushButton *m_preview;
    QLabel *m_concordance;
    QLabel *m_photo;
    QTableWidget *m_data;
    QProgressBar *m_progress;
};

} // namespace ombrix::orgchart
