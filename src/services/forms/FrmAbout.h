#pragma once
// The about box: title, version, the user's account name, the maker's site and notices.
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace ombrix {

class FrmAbout : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    // `visitSite` is what a click on the site's address does (the Aide menu's "Visiter le site de
    // l'auteur" does the same).
    explicit FrmAbout(std::function<void()> visitSite, QWidget *parent = nullptr);
    QLabel *lblVersion() const { return m_version; }
    QLabel *lblNameUser() const { return m_user; }
    QLabel *lblWeb() const { return m_web; }
    QPushButton *cmdOK() const { return m_ok; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // F1, pressed on the box or on a control of it that leaves the key alone, opens its help topic.
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void()> m_visitSite;
    QLabel *m_version = nullptr;
    QLabel *m_user = nullptr;
    QLabel *m_web = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace ombrix
