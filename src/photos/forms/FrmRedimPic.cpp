/*
 * Lets the user rename, resize and compress many photos in one go, taken either from the person
 * grid or from a folder. The constructor builds the widgets, then Form_Load fills them, and the
 * handlers keep the greyed fields and the sample file name in step with the choices. settings()
 * turns the widgets into one BatchSettings, used both for the sample name and for the real run, so
 * the two agree. cmdOK_Click checks those settings, runs RenameFilePic with hooks back to the
 * grid, the board and the progress bar, then reports. m_loading silences the sample name during
 * the filling, and m_running keeps the window open during a batch.
 */
#include "photos/forms/FrmRedimPic.h"

#include "core/board/BoardDocument.h"
#include "persons/PersonGrid.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Help.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/boxes/widgets/FrmChooseDir.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/access/QuietOpening.h"
#include "photos/forms/FrmDriveShared.h"
#include "platform/xml/Utf8.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSlider>
#include <QVBoxLayout>

namespace ombrix::photos {

namespace {
} // namespace

FrmRedimPic::FrmRedimPic(const BatchDialogContext &context, QWidget *parent) : QDialog(parent), m_ctx(context)
{
    // Its three name parts, sizes and lists filled here tell a screen reader nothing: the window opens
    // heard as its name, then its first field.
    const KeyboardAccess::QuietFill quiet;
    setObjectName(QStringLiteral("frmRedimPic"));
    setWindowTitle(u("Traitement par lot des photographies"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // build() must come first: Form_Load writes into the widgets it creates.
    build();
    Form_Load();
}

void FrmRedimPic::build()
{
    fraTraitement = new QGroupBox(u("Traiter les fichiers : "), this);
    optSourceFile[0] = new QRadioButton(u("de la colonne 'Répertoire photographie'"), fraTraitement);
    optSourceFile[1] = new QRadioButton(u("d'un répertoire particulier"), fraTraitement);
    auto *g = new QGridLayout(fraTraitement);
    g->addWidget(optSourceFile[0], 0, 0, 1, 3);
    g->addWidget(optSourceFile[1], 1, 0, 1, 3);
    const char *boxes[] = {"Source :", "Destination :"};
    // Index 0 is the source and 1 the destination for the label, box and button of a row. The two
    // source options are wired in the same loop only because there are two of them as well.
    for (int i = 0; i < 2; ++i) {
        lblTraitement[i] = new QLabel(u(boxes[i]), fraTraitement);
        txtTraitement[i] = new QLineEdit(fraTraitement);
        cmdParcourir[i] = new QPushButton(u("Parcourir ..."), fraTraitement);
        lblTraitement[i]->setBuddy(txtTraitement[i]);
        g->addWidget(lblTraitement[i], 2 + i, 0);
        g->addWidget(txtTraitement[i], 2 + i, 1);
        g->addWidget(cmdParcourir[i], 2 + i, 2);
        // clicked comes from the user's action only, not from setChecked, which is why Form_Load
        // calls optSourceFile_Click itself.
        connect(optSourceFile[i], &QRadioButton::clicked, this, [this, i] { optSourceFile_Click(i); });
        connect(txtTraitement[i], &QLineEdit::textChanged, this, [this, i] { txtTraitement_Change(i); });
        connect(cmdParcourir[i], &QPushButton::clicked, this, [this, i] { cmdParcourir_Click(i); });
    }
    chkTraitement = new QCheckBox(u("Identique à la source"), fraTraitement);
    chkTraitement->setToolTip(u("Replacer les fichiers traités dans le dossier origine"));
    g->addWidget(chkTraitement, 4, 1, 1, 2);
    g->setColumnStretch(1, 1);
    // chkTraitement_Click opens a message box, so it is tied to clicked: a change of the box made
    // by code would not bring the message up.
    connect(chkTraitement, &QCheckBox::clicked, this, &FrmRedimPic::chkTraitement_Click);

    Frame1 = new QGroupBox(u("Dénomination de fichier "), this);
    auto *n = new QGridLayout(Frame1);
    chkDenom = new QCheckBox(u("Renommer les fichiers"), Frame1);
    n->addWidget(chkDenom, 0, 0, 1, 5);
    const char *caseTexts[] = {"inchangée", "tout en minuscules", "tout en majuscules"};
    // Each pass builds one part of the new name. The parts take grid columns 0, 2 and 4, which
    // leaves 1 and 3 for the plus signs.
    for (int p = 0; p < 3; ++p) {
        cboDenom[p] = new QComboBox(Frame1);
        cboDenom[p]->setSizeAdjustPolicy(QComboBox::AdjustToContents); // its longest entry shown whole
        txtSaisieLibre[p] = new QLineEdit(Frame1);
        txtSaisieLibre[p]->hide();
        fraCasse[p] = new QGroupBox(u("Choix de la casse"), Frame1);
        auto *cv = new QVBoxLayout(fraCasse[p]);
        for (int c = 0; c < 3; ++c) {
            // The nine case buttons lie in one array, three to a part: "tout en majuscules" of the
            // second part is 3 * 1 + 2 = 5. Each part has its own group box as parent, so its
            // three buttons exclude one another without touching the other parts.
            optCasse[3 * p + c] = new QRadioButton(u(caseTexts[c]), fraCasse[p]);
            cv->addWidget(optCasse[3 * p + c]);
            // A change of case toggles two buttons, one off and one on; acting on the one switched
            // on refreshes the example once.
            connect(optCasse[3 * p + c], &QRadioButton::toggled, this, [this](bool on) {
                if (on)
                    refreshExample();
            });
        }
        optCasse[3 * p]->setChecked(true);
        // Three lists and three groups side by side: each is named for screen readers by the part of
        // the name it sets (their captions alone are the same three times, the lists have none).
        const QString part = u("partie %1 du nom").arg(p + 1);
        cboDenom[p]->setAccessibleName(u("Contenu de la ") + part);
        txtSaisieLibre[p]->setAccessibleName(u("Texte de la ") + part);
        fraCasse[p]->setAccessibleName(u("Choix de la casse de la ") + part);
        n->addWidget(cboDenom[p], 1, 2 * p);
        n->addWidget(txtSaisieLibre[p], 2, 2 * p);
        n->addWidget(fraCasse[p], 3, 2 * p);
        n->setColumnStretch(2 * p, 1);
        // activated also comes when the user picks the entry already shown, currentIndexChanged
        // also when code moves the list. One choice can raise both, which does no harm: the
        // handler only derives its result from the current index.
        connect(cboDenom[p], &QComboBox::activated, this, [this, p] { cboDenom_Click(p); });
        connect(cboDenom[p], &QComboBox::currentIndexChanged, this, [this, p] { cboDenom_Click(p); });
        connect(txtSaisieLibre[p], &QLineEdit::textChanged, this, &FrmRedimPic::refreshExample);
    }
    for (int i = 0; i < 2; ++i) {
        lblPlus[i] = new QLabel(QStringLiteral("+"), Frame1);
        n->addWidget(lblPlus[i], 1, 2 * i + 1);
    }
    lblExemple = new QLabel(u("Exemple : "), Frame1);
    lblDenomExemple = new QLabel(Frame1);
    lblDenomExemple->setTextFormat(Qt::PlainText);
    lblNum = new QLabel(u("Numéro de début de série :"), Frame1);
    txtNum = new QLineEdit(Frame1);
    txtNum->setMaximumWidth(90);
    auto *ex = new QHBoxLayout;
    ex->addWidget(lblExemple);
    ex->addWidget(lblDenomExemple, 1);
    n->addLayout(ex, 4, 0, 1, 5);
    auto *num = new QHBoxLayout;
    num->addWidget(lblNum);
    num->addWidget(txtNum);
    num->addStretch(1);
    n->addLayout(num, 5, 0, 1, 5);
    // toggled also answers setChecked, so when chkTraitement_Click unticks this box the naming
    // fields are greyed too.
    connect(chkDenom, &QCheckBox::toggled, this, &FrmRedimPic::chkDenom_Click);
    connect(txtNum, &QLineEdit::textChanged, this, &FrmRedimPic::refreshExample);

    Frame2 = new QGroupBox(u("Taille de l'image "), this);
    auto *t = new QGridLayout(Frame2);
    chkTaille = new QCheckBox(u("Redimensionner les images"), Frame2);
    t->addWidget(chkTaille, 0, 0, 1, 4);
    // Labels 0 to 2 belong to the three number boxes below, 3 to the compression and 4 to this
    // line. chkTaille_Click greys all five through the array.
    lblTaille[4] = new QLabel(u("Garder les proportions suivant : "), Frame2);
    optTaille[0] = new QRadioButton(u("la largeur"), Frame2);
    optTaille[1] = new QRadioButton(u("la hauteur"), Frame2);
    optTaille[0]->setChecked(true);
    t->addWidget(lblTaille[4], 1, 0);
    t->addWidget(optTaille[0], 1, 1);
    t->addWidget(optTaille[1], 1, 2);
    const char *sizeTexts[] = {"Largeur (en pixels) :", "Hauteur (en pixels) :", "Poids maximal (en koctets) :"};
    for (int i = 0; i < 3; ++i) {
        lblTaille[i] = new QLabel(u(sizeTexts[i]), Frame2);
        txtTaille[i] = new QLineEdit(Frame2);
        txtTaille[i]->setMaximumWidth(90);
        lblTaille[i]->setBuddy(txtTaille[i]);
        t->addWidget(lblTaille[i], 2 + i, 0);
        t->addWidget(txtTaille[i], 2 + i, 1);
    }
    txtTaille[0]->setToolTip(u("Si vide pas de modification"));
    txtTaille[1]->setToolTip(u("Si vide pas de modification"));
    lblTaille[3] = new QLabel(u("Compression :"), Frame2);
    sldCompression = new QSlider(Qt::Horizontal, Frame2);
    sldCompression->setRange(10, 100);
    sldCompression->setTickInterval(10);
    sldCompression->setTickPosition(QSlider::TicksBelow);
    sldCompression->setSingleStep(1);
    sldCompression->setPageStep(5);
    t->addWidget(lblTaille[3], 5, 0);
    t->addWidget(sldCompression, 5, 1, 1, 3);
    t->setColumnStretch(3, 1);
    connect(chkTaille, &QCheckBox::toggled, this, &FrmRedimPic::chkTaille_Click);

    pgbRedimPic = new QProgressBar(this);
    pgbRedimPic->setTextVisible(false);
    cmdOK = new QPushButton(u("OK"), this);
    cmdCancel = new QPushButton(u("Fermer"), this);
    connect(cmdOK, &QPushButton::clicked, this, &FrmRedimPic::cmdOK_Click);
    // Goes to this class's own reject(), which does nothing while a batch runs.
    connect(cmdCancel, &QPushButton::clicked, this, &FrmRedimPic::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(pgbRedimPic, 1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *v = new QVBoxLayout(this);
    v->addWidget(fraTraitement);
    v->addWidget(Frame1);
    v->addWidget(Frame2);
    v->addLayout(buttons);
}

// Sets the starting values. Some setters raise the handlers connected in build(), so what those
// handlers read has to be ready before them.
void FrmRedimPic::Form_Load()
{
    // Without this flag the example would be worked out again for nearly every value set below,
    // from a half-filled form.
    m_loading = true;
    QDomDocument *doc = m_ctx.persons ? &m_ctx.persons->board().DocXML() : nullptr;
    // Must be set before the lists are filled: adding entries raises cboDenom_Click, which uses
    // the number of columns to find the free text entry. Without a person grid the list of columns
    // is empty.
    m_columns = doc ? boardColumnNames(*doc) : QStringList();
    const QStringList entries = batchPartEntries(m_columns);
    for (QComboBox *c : cboDenom) {
        c->clear();
        c->addItems(entries);
    }
    txtNum->setText(QStringLiteral("1"));
    cboDenom[0]->setCurrentIndex(1);
    cboDenom[1]->setCurrentIndex(m_columns.isEmpty() ? 0 : 2);
    cboDenom[2]->setCurrentIndex(0);
    chkDenom->setChecked(true);
    // toggled comes only when the state changes, so the handler is called outright to have the
    // fields right in both cases.
    chkDenom_Click();
    txtTaille[0]->setText(QStringLiteral("800"));
    txtTaille[1]->setText(QStringLiteral("600"));
    txtTaille[2]->setText(QStringLiteral("500"));
    sldCompression->setValue(40);
    chkTaille->setChecked(true);
    chkTaille_Click();
    pgbRedimPic->setRange(0, 1);
    pgbRedimPic->setValue(0);
    // The grid's photos are read here and again after each batch; OK uses this list and doesn't
    // read the grid afresh.
    m_lstRedimPic = m_ctx.persons ? gridPhotoList(m_ctx.persons->HfgdOmbrix()) : QList<BatchFile>();
    optSourceFile[0]->setChecked(true);
    optSourceFile_Click(0);
    m_loading = false;
    // One refresh for all the values above, possible only now that m_loading is off.
    refreshExample();
}

// Takes a snapshot of the form without checking it: numbers and folders go out as the text typed,
// empty ones included, and it is checkBatch that decides whether the batch may start.
BatchSettings FrmRedimPic::settings() const
{
    BatchSettings s;
    s.fromFolder = optSourceFile[1]->isChecked();
    s.sourceFolder = txtTraitement[0]->text();
    s.destFolder = txtTraitement[1]->text();
    s.sameAsSource = chkTraitement->isChecked();
    s.rename = chkDenom->isChecked();
    for (int p = 0; p < 3; ++p) {
        // A list with no current entry gives -1, which becomes 0 so that the part is never
        // negative.
        s.parts[p] = std::max(0, cboDenom[p]->currentIndex());
        // Only the second and third buttons are tested; anything else counts as unchanged.
        s.cases[p] = optCasse[3 * p + 1]->isChecked()   ? PartCase::Lower
                     : optCasse[3 * p + 2]->isChecked() ? PartCase::Upper
                                                        : PartCase::Unchanged;
        s.freeTexts[p] = txtSaisieLibre[p]->text();
    }
    s.firstNumber = txtNum->text();
    s.resize = chkTaille->isChecked();
    s.width = txtTaille[0]->text();
    s.height = txtTaille[1]->text();
    s.weight = txtTaille[2]->text();
    s.keepWidth = optTaille[0]->isChecked();
    s.compression = sldCompression->value();
    s.columnNames = m_columns;
    return s;
}

void FrmRedimPic::refreshExample()
{
    if (m_loading)
        return;
    const QString example = Exemple_Nom_Fichier(settings());
    // Compared before setText, which would make the two texts equal and hide the change.
    const bool changed = example != lblDenomExemple->text();
    lblDenomExemple->setText(example);
    lblDenomExemple->setVisible(true);
    // The example follows the user's choices in the naming frame, where nothing takes it as a focus:
    // a screen reader is told of each change there.
    lblDenomExemple->setAccessibleName(KeyboardAccess::nameFromLabel(lblExemple->text()) + u(" : ") + example);
    // Changes made from outside the naming frame, or ones that leave the example the same, are not
    // spoken.
    if (changed && Frame1->isAncestorOf(QApplication::focusWidget()))
        KeyboardAccess::announce(lblDenomExemple->accessibleName());
}

// Only the source row depends on this choice: the grid brings its own files, so the source folder
// is greyed. The destination row is left alone.
void FrmRedimPic::optSourceFile_Click(int index)
{
    const bool folder = index == 1;
    lblTraitement[0]->setEnabled(folder);
    txtTraitement[0]->setEnabled(folder);
    cmdParcourir[0]->setEnabled(folder);
}

// While "Identique à la source" is ticked, the destination follows the source at each change,
// typed or browsed. Writing the destination raises this handler again with index 1, which does
// nothing, so there is no loop.
void FrmRedimPic::txtTraitement_Change(int index)
{
    if (chkTraitement->isChecked() && index == 0)
        txtTraitement[1]->setText(txtTraitement[0]->text());
}

void FrmRedimPic::cmdParcourir_Click(int index)
{
    const QString start = chooserStartFolder(txtTraitement[index]->text(), txtTraitement[0]->text(), m_ctx.dataDir);
    // A cancelled choice gives no folder and leaves the box as it was. A chosen one goes through
    // setText, so txtTraitement_Change copies it to the destination when needed.
    if (const std::optional<QString> folder = chooseFolder(this, start, {m_ctx.dataDir}))
        txtTraitement[index]->setText(*folder);
}

// Ticking warns that the sources will be overwritten, switches renaming off and copies the source
// folder. Unticking only makes the fields usable again: renaming stays off and the copied
// destination stays in its box.
void FrmRedimPic::chkTraitement_Click()
{
    const bool same = chkTraitement->isChecked();
    if (same) {
        MsgBox(u("En choisissant cette option, les fichiers traités auront le même nom\r\n"
                 "et le même répertoire que les fichiers sources. Ceux-ci seront donc écrasés."),
               vbInformation, u("OMBRIX - Répertoire de sauvegarde"));
        chkDenom->setChecked(false);
        txtTraitement[1]->setText(txtTraitement[0]->text());
    }
    chkDenom->setEnabled(!same);
    lblTraitement[1]->setEnabled(!same);
    txtTraitement[1]->setEnabled(!same);
    cmdParcourir[1]->setEnabled(!same);
}

void FrmRedimPic::chkDenom_Click()
{
    const bool on = chkDenom->isChecked();
    // Everything that makes the new name, the case groups and the free texts included: greyed, Tab
    // passes them by.
    for (QWidget *w : std::initializer_list<QWidget *>{cboDenom[0], cboDenom[1], cboDenom[2], lblPlus[0], lblPlus[1],
                                                      lblExemple, lblDenomExemple, lblNum, txtNum})
        w->setEnabled(on);
    for (int p = 0; p < 3; ++p) {
        fraCasse[p]->setEnabled(on);
        txtSaisieLibre[p]->setEnabled(on);
    }
}

// The free text box shows only when the chosen entry is the free text one. That entry's index
// depends on the number of columns, so it is computed and not written as a constant.
void FrmRedimPic::cboDenom_Click(int index)
{
    txtSaisieLibre[index]->setVisible(cboDenom[index]->currentIndex() == freePartIndex(int(m_columns.size())));
    refreshExample();
}

void FrmRedimPic::chkTaille_Click()
{
    const bool on = chkTaille->isChecked();
    for (QLabel *l : lblTaille)
        l->setEnabled(on);
    for (QLineEdit *b : txtTaille)
        b->setEnabled(on);
    optTaille[0]->setEnabled(on);
    optTaille[1]->setEnabled(on);
    sldCompression->setEnabled(on);
}

// Shows what is missing, then puts the user in the box concerned with its text selected, so that
// typing replaces it. The result is false in every case, and cmdOK_Click returns by itself.
bool FrmRedimPic::failCheck(const QString &text, QLineEdit *box)
{
    MsgBox(text, vbInformation, batchTitle());
    box->setFocus();
    box->selectAll();
    return false;
}

void FrmRedimPic::cmdOK_Click()
{
    if (m_running || ProgramJob::busy())
        return; // a batch or another job runs: nothing starts
    const BatchSettings s = settings();
    // The folder is read at the moment of OK, while the grid's list was prepared beforehand.
    const QList<BatchFile> files = s.fromFolder ? folderPhotoList(s.sourceFolder) : m_lstRedimPic;
    // The settings are judged before the empty list below, so a missing folder is reported as such
    // and not as "no files".
    switch (checkBatch(s, files)) {
    case BatchCheck::NeedDestination:
        failCheck(u("Vous devez choisir un dossier de destination."), txtTraitement[1]);
        return;
    case BatchCheck::NeedSource:
        failCheck(u("Vous devez choisir un dossier source."), txtTraitement[0]);
        return;
    case BatchCheck::NothingToDo:
        return;
    case BatchCheck::Confirm:
        // "Oui" writes over the source files: the question opens on "Non".
        if (MsgBox(confirmSameFoldersText(), vbYesNo | vbInformation | vbDefaultButton2, batchTitle()) != vbYes)
            return;
        break;
    case BatchCheck::Ready:
        break;
    }
    if (files.isEmpty()) {
        MsgBox(noFilesText(), vbInformation, batchTitle());
        return;
    }

    // Declared outside the block because the reports are shown after it, once the job is over, the
    // pointer is back and the buttons work again.
    BatchResult result;
    {
        // While the batch runs, the window refuses its close and its buttons are off; all of it ends
        // with the batch, also when an error is thrown out of it.
        const QScopedValueRollback<bool> running(m_running, true);
        cmdOK->setEnabled(false);
        cmdCancel->setEnabled(false);
        const auto buttonsBack = qScopeGuard([this] {
            cmdOK->setEnabled(true);
            cmdCancel->setEnabled(true);
        });
        drive::BusyCursor busy;
        // The program's windows, this one included, refuse the keys, clicks and close requests
        // that come during the batch: none of them is kept to act once it is over.
        const ProgramJob job;
        const int n = int(files.size());
        // The bar counts from 0 to n - 1: with five files it runs from 0 to 4, and a progress of 5
        // is held at 4. A single file leaves the bar still.
        if (n > 1)
            pgbRedimPic->setRange(0, n - 1);
        BatchHooks hooks;
        // Without a person grid these hooks stay unset, and the batch works on the files alone.
        if (m_ctx.persons) {
            persons::PersonGrid *pg = m_ctx.persons;
            // The hooks hold addresses inside the grid and the board, so both must live until
            // RenameFilePic returns.
            hooks.grid = &pg->HfgdOmbrix();
            hooks.doc = &pg->board().DocXML();
            hooks.refreshRow = [pg](int row) { pg->Affiche_Miniature_Photo(row); };
            hooks.saveBoard = [pg] {
                QString error;
                return pg->board().saveFile(&error);
            };
        }
        hooks.progress = [this, n](int done, int) {
            if (n > 1)
                pgbRedimPic->setValue(std::min(done, n - 1));
            // Lets the windows redraw between files, since the batch runs on the same thread as
            // the dialog.
            windowTurn();
        };
        hooks.answer = windowTurn;
        result = RenameFilePic(s, files, hooks);
        if (n > 1)
            pgbRedimPic->setValue(0);
        // The batch may have changed the photo names in the grid. Without this new reading, a
        // second OK would work from the old list.
        if (m_ctx.persons)
            m_lstRedimPic = gridPhotoList(m_ctx.persons->HfgdOmbrix());
    }
    // The warning needs a board that has a file: with no person grid or no current file name,
    // there is nothing to name in it.
    if (!result.boardSaved && m_ctx.persons && !m_ctx.persons->board().Fichier_Courant().isEmpty())
        MsgBox(u("Le visagerie n'a pas pu être enregistré dans le fichier ") + m_ctx.persons->board().Fichier_Courant()
                   + QLatin1Char('.'),
               vbExclamation, u("Ombrix - Enregistrement"));
    MsgBox(batchReport(result), result.failures.isEmpty() ? vbInformation : vbExclamation,
           u("Ombrix - Traitement par lot"));
}

void FrmRedimPic::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {
        Help::HHDisplayTopicID(3800);
        return;
    }
    QDialog::keyPressEvent(e);
}

// Covers the close button of the window's frame; Escape and "Fermer" go straight to reject(),
// which makes the same test. Both are needed to keep the dialog alive while the batch still uses
// its widgets.
void FrmRedimPic::closeEvent(QCloseEvent *e)
{
    if (m_running) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void FrmRedimPic::reject()
{
    if (!m_running)
        QDialog::reject();
}

// Returns only once the dialog is closed, since it runs modally and lives on the stack.
void showBatchDialog(QWidget *parent, const BatchDialogContext &context)
{
    FrmRedimPic dlg(context, parent);
    dlg.exec();
}

} // namespace ombrix::photos
