#pragma once
// The photo viewer `frmVisuPic`: the photo of the person of the person grid's current row, as large
// as the window allows with its proportions kept, above the other windows. A photo that is missing or
// cannot be read shows an empty white box.
#include <QDialog>
#include <QImage>

class QLabel;

namespace ombrix::photos {

class FrmVisuPic : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    // `nom`, `prenom`: the row's name and first name; `photo`: its photo path; `mainWindow`: the main
    // window's size (`Largeur_Fenetre`, `Hauteur_Fenetre`).
    FrmVisuPic(const QString &nom, const QString &prenom, const QString &photo, QSize mainWindow,
               QWidget *parent = nullptr);

    QLabel *picVisu() const { return m_picVisu; }
    // The photo as decoded for the window (upright, at most the screen's size); null when none.
    const QImage &picture() const { return m_picture; }
    // The photo's own size, upright (from the file's header); invalid when there is no picture.
    QSize photoSize() const { return m_photoSize; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Resize();
    // Decodes the photo, when the copy kept is smaller, to show it `shown` large; false when it
    // cannot be read.
    bool decodeFor(QSize shown);

    QLabel *m_picVisu;
    QString m_path;
    QSize m_photoSize;
    QImage m_picture;
};

} // namespace ombrix::photos
