#pragma once
// The page view (frmDiapo): the board's persons as pages of X x Y photo cells, with a toolbar to
// choose the sort column, the value filter and the direction, to page through, to choose the
// colours and the cell counts, and a status bar with the page and the number of persons. A click
// on a person opens the person card. The state and the page's layout are PageView's. The photos
// are decoded on worker threads (PagePhotos): a page shows at once with a placeholder for each
// photo not decoded yet and gains its photos as they come, the next page's read ahead.
#include "platform/windows/FrmFlottante.h"
#include "outputs/views/PagePhotos.h"
#include "outputs/views/PageView.h"
#include "outputs/views/forms/ViewsContext.h"

#include <QDialog>
#include <QImage>

#include <utility>

class QAction;
class QComboBox;
class QLabel;
class QStatusBar;
class QToolBar;

namespace ombrix {

struct GridSortState;

// `picDiapo`: shows the page drawn last (it keeps its picture between drawings).
class PageCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PageCanvas(QWidget *parent = nullptr);
    void setPicture(QImage picture);
    const QImage &picture() const { return m_picture; }
    // The picture shown, handed over to be drawn again (the canvas keeps no share of it meanwhile).
    QImage takePicture() { return std::exchange(m_picture, QImage()); }

signals:
    void MouseDown(int button, QPointF pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // The page shows that it has the focus (its keys turn the pages) by a frame in the highlight colour.
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QImage m_picture;
};

class FrmDiapo : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    FrmDiapo(const ViewsContext &ctx, GridSortState &sort, QWidget *parent = nullptr);
    ~FrmDiapo() override;

    views::PageView &view() { return m_view; }
    QToolBar *tlbDiapo() const { return m_toolbar; }
    QAction *button(const QString &key) const;
    QComboBox *cboTri(int i) const { return m_cboTri[i]; }
    QComboBox *cboCases(int i) const { return m_cboCases[i]; }
    PageCanvas *picDiapo() const { return m_canvas; }
    QString panel(int i) const; // the status bar's panel 1 or 2
    // False once the view has been closed (its list given back to the grid).
    bool isLoaded() const { return !m_unloaded; }

    // The handlers.
    void cboTri0_Click();
    void cboTri1_Click();
    void cboTri1_Change(const QString &text);
    void cboCases_Click(int i);
    void toolbarClick(const QString &key);
    void picDiapo_MouseDown(int button, const QPointF &pos);
    // Draws the page (`Affiche_Page_Diapo`).
    void Affiche_Page_Diapo();
    // The photos of the page shown not drawn yet (placeholders on the page); the photos still
    // decoding, those read ahead included.
    int photosPending() const { return m_placeholders; }
    int decodesPending() const { return m_photos.pending(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // PageDown/PageUp, the arrows, Home and End turn the pages (where no box takes the key).
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void unloadOnce();
    // The page shown drawn again with the photos decoded so far.
    void drawShownPage();
    // The photos of the page shown asked for, then those of the pages beside it (not before the
    // window shows: until then the page has not its size).
    void askPhotos();

    ViewsContext m_ctx;
    views::PageView m_view;
    FrmFlottante m_onTop;
    QToolBar *m_toolbar = nullptr;
    QComboBox *m_cboTri[2] = {};
    QComboBox *m_cboCases[2] = {};
    PageCanvas *m_canvas = nullptr;
    QStatusBar *m_status = nullptr;
    QLabel *m_panel[2] = {};
    bool m_loading = true;
    bool m_unloaded = false;
    views::PageLayout m_shown; // the page drawn last, with its size and colours
    QSize m_shownSize;
    QColor m_back, m_ink;
    bool m_redrawQueued = false;
    int m_placeholders = 0;
    views::PagePhotos m_photos;
};

} // namespace ombrix
