#pragma once
// What the board-creation dialogs share: a fixed-size dialog centred on the screen whose F1 opens
// its help page, from any of its controls.
#include <QDialog>

namespace ombrix::import {

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(int helpTopic, const QString &caption, QWidget *parent);
    int helpTopic() const { return m_topic; }

protected:
    // Fixes the size the layout asks for and centres the dialog on the screen.
    void fixSizeAndCentre();
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_topic;
};

} // namespace ombrix::import
