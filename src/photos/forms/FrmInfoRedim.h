#pragma once
// `frmInfoRedim`, "OMBRIX - Taille des fichiers des photographies": the notice that a photo file of
// the board weighs more than 500 KB, with "Ne plus afficher ce message". Its text and what its
// showing and its check box change are the person grid's (persons/ResizeNotice.h).
#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ombrix::persons {
class PersonGrid;
}

namespace ombrix::photos {

class FrmInfoRedim : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    explicit FrmInfoRedim(persons::PersonGrid &grid, QWidget *parent = nullptr);

    QLabel *lblInfoRedim = nullptr;
    QCheckBox *chkInfoRedim = nullptr;
    QPushButton *cmdOK = nullptr;

private:
    persons::PersonGrid &m_grid;
};

// Shows the notice modally. The photo dialog and the progress window, when shown, and the windows of
// `alsoAside` (the PDF dialog) step aside while it shows and come back unchanged after OK.
void showResizeNotice(persons::PersonGrid &grid, QWidget *parent, const QList<QWidget *> &alsoAside = {});

} // namespace ombrix::photos
