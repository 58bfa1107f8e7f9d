#pragma once
// The pictures of the PDF dialog: the logo ("7 - Logo"), the title picture ("6 - Titres") and the
// category images of "9- Images". A click on a picture box or on an image cell chooses a JPEG file;
// a file that cannot serve is refused with a message and nothing is stored. The logo path goes into
// the board document at once (the file is written by the next save); the title picture and the
// category images are written into the board file at once.
#include "outputs/pdf/dialog/PdfExportSettings.h"

#include <QObject>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::pdfdialog {

struct PicturesControls {
    QLabel *picLogo = nullptr;
    QPushButton *cmdKillLogo = nullptr;
    QLabel *picTitre = nullptr;
    QPushButton *cmdKillPicTitre = nullptr;
    QComboBox *cboImages = nullptr;
    FlexGridModel *flgImages = nullptr;
    QTableView *flgImagesView = nullptr;
    QPushButton *cmdRAZ = nullptr;       // the removal button beside an image cell
};

class PicturesTabController : public QObject {
    Q_OBJECT
public:
    // `logoChanged` and `titleChanged` receive the new path ("" when removed); the dialog keeps it
    // and redraws its preview.
    PicturesTabController(const PicturesControls &controls, const PdfBoardContext &ctx,
                          std::function<void(const QString &)> logoChanged,
                          std::function<void(const QString &)> titleChanged, QObject *parent = nullptr);

    // Shows the thumbnails of the stored pictures (nothing for a path that cannot serve).
    void showStored(const QString &logo, const QString &title);

    void picLogo_Click();
    void picTitre_Click();
    void cmdKillLogo_Click();
    // The small removal button over the logo, shown while a logo is loaded.
    void cmdRAZLogo_Click();
    QPushButton *cmdRAZLogo() const { return m_razLogo; }
    void cmdKillPicTitre_Click();
    // A click in the image cell of row `row`: a picture is chosen for that row's value.
    void flgImages_ChooseImage(int row);
    void flgImages_Scroll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString choose(const QString &storedPath) const;
    bool refused(const QString &path) const;
    void saveBoard() const;
    void showLogo(const QString &path);

    PicturesControls c;
    PdfBoardContext m_ctx;
    std::function<void(const QString &)> m_logoChanged, m_titleChanged;
    QPushButton *m_razLogo = nullptr;
};

// Puts the thumbnail of a picture in a box of the given area (twips), its proportions kept; an
// empty box when the file cannot be read.
void showThumbnail(QLabel *box, const QString &path, const QSize &areaTwips);

} // namespace ombrix::pdfdialog
