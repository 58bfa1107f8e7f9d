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
public:
    // `nom`, `prenom`: the row's name and first name; `photo`: its photo path; `mainWindow`: the main
    // window's size (`Largeur_Fenetre`, `Hauteur_Fenetre`).
    FrmVisuPic(const QString &nom, const QString &prenom, const QString &photo, QSize mainWindow,
               QWidget *parent = nullptr);

    QLabel *picVisu() const { return m_picVisu; }
    const QImage &picture() const { return m_picture; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Resize();

    QLabel *m_picVisu;
    QImage m_picture;
};

} // namespace ombrix::photos
