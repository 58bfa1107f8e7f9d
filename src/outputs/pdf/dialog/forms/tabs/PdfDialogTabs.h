#pragma once
// The behaviour of the PDF dialog's editing tabs, attached to the dialog's controls: the filter
// conditions, the sort levels' value orders, the shown fields, the logo, title and category
// pictures.
#include <QObject>

namespace ombrix::outputtabs {
class ConditionsTabController;
class FieldsTabController;
class SortTabController;
} // namespace ombrix::outputtabs

namespace ombrix::pdfdialog {

class frmExportPDF;
class PicturesTabController;
struct PdfExportSettings;

class PdfDialogTabs : public QObject {
    Q_OBJECT
public:
    explicit PdfDialogTabs(frmExportPDF &dialog);

    // Shows what the dialog read from the board: the conditions and the pictures.
    void load(const PdfExportSettings &s);

    outputtabs::ConditionsTabController &conditions() const { return *m_conditions; }
    outputtabs::SortTabController &sort() const { return *m_sort; }
    outputtabs::FieldsTabController &fields() const { return *m_fields; }
    PicturesTabController &pictures() const { return *m_pictures; }

private:
    outputtabs::ConditionsTabController *m_conditions;
    outputtabs::SortTabController *m_sort;
    outputtabs::FieldsTabController *m_fields;
    PicturesTabController *m_pictures;
};

} // namespace ombrix::pdfdialog
