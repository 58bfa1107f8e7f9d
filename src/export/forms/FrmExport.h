#pragma once
// "Exporter le visagerie" (frmExport): the person grid written to an .xlsx workbook, a .docx
// document or an .ods spreadsheet, with the ticked board columns, then opened with the user's
// program for that kind of file.
#include "export/GridExport.h"
#include "import/forms/ImportDialog.h"

#include <array>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ombrix::import {

class FrmExport : public ImportDialog {
    Q_OBJECT
public:
    // `columnNames`: the `NameCOL` of the board's columns, in order.
    FrmExport(const GridSnapshot &grid, const QStringList &columnNames, QWidget *parent = nullptr);

    QRadioButton *optExport(int i) const { return m_opt[size_t(i)]; }
    QRadioButton *optFormatWord(int i) const { return m_style[size_t(i)]; }
    QListWidget *lsbListeCol() const { return m_list; }
    QLabel *picFormatWord() const { return m_preview; }
    QPushButton *cmdExport() const { return m_cmdExport; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

    ExportTarget target() const;
    int wordStyle() const;
    QVector<bool> ticked() const;
    void cmdExport_Click();
    // The file written by the last export (empty when none was).
    const QString &written() const { return m_written; }

private:
    GridSnapshot m_grid;
    std::array<QRadioButton *, 3> m_opt{};
    std::array<QRadioButton *, 6> m_style{};
    QListWidget *m_list = nullptr;
    QLabel *m_preview = nullptr;
    QPushButton *m_cmdExport = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QString m_written;
};

// A picture of a small table in Word table style `style` (0 to 5), about 93 by 136 pixels.
QPixmap wordStylePreview(int style);

void showExport(const GridSnapshot &grid, const QStringList &columnNames, QWidget *parent);

} // namespace ombrix::import
