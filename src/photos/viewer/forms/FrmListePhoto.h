#pragma once
// The missing-photo list `frmListePhoto`: the photo paths that lead to no file, and the question
// whether the output should go on anyway ("Oui" / "Non"; the close box goes on).
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace ombrix::photos {

class FrmListePhoto : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    FrmListePhoto(const QString &text, QWidget *parent = nullptr);

    QPlainTextEdit *txtListePhoto() const { return m_txt; }
    QPushButton *cmdChoix(int index) const { return m_choix[index == 0 ? 0 : 1]; }
    // `Poursuivre_Sans_Photo`: true until "Non" is pressed.
    bool Poursuivre_Sans_Photo() const { return m_poursuivre; }
    void cmdChoix_Click(int index);

private:
    QPlainTextEdit *m_txt;
    QPushButton *m_choix[2];
    bool m_poursuivre = true;
};

// Installs the window as the one `Lister_Photos_Absentes` shows (modal over the active window).
void installListePhotoWindow();

} // namespace ombrix::photos
