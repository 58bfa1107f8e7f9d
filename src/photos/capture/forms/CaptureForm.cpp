/*
 * Builds the dialog that the photo windows derive from, and keeps the save folder, the person walk
 * m_walk and the widgets showing them in step. A choice or typing in the person box goes to the
 * walk first, and the name boxes are then rewritten from it. A derived window places the controls,
 * sets the folder and loads the persons. To save a photo it asks photoTarget for the file, writes
 * the image itself, then calls givePhoto and advanceWalk. Ending the dialog goes through done,
 * which runs the derived Form_Unload once, the place to call closing.
 */
#include "photos/capture/forms/CaptureForm.h"

#include "persons/BoardPersons.h"
#include "platform/desktop/Help.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "platform/access/TellFocus.h"
#include "platform/boxes/widgets/FrmChooseDir.h"
#include "platform/windows/ScrollPage.h"
#include "platform/xml/Utf8.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

namespace ombrix::photos::capture {

namespace {
} // namespace

// Only the save folder's frame is laid out here. The mode, person, name and compression controls
// are created as children of the dialog and have no place until the derived constructor calls
// namingControls.
CaptureForm::CaptureForm(const CaptureContext &context, const Texts &texts, QWidget *parent)
    : QDialog(parent), m_context(context), m_texts(texts)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setModal(true);

    fraSave = new QGroupBox(u("Répertoire pour l'enregistrement : "), this);
    fraSave->setObjectName(QStringLiteral("fraSave"));
    m_lists = new DriveFolderFiles(this, {QStringLiteral("*")});
    m_lists->fileList()->hide();
    m_lists->driveList()->setObjectName(QStringLiteral("drbOmbrix"));
    m_lists->folderList()->setObjectName(QStringLiteral("dibOmbrix"));
    m_lists->folderList()->setMinimumHeight(70);
    cmdNewDir = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), QString(), fraSave);
    cmdNewDir->setObjectName(QStringLiteral("cmdNewDir"));
    cmdNewDir->setToolTip(u("Nouveau dossier"));
    cmdNewDir->setAccessibleName(u("Nouveau dossier"));
    cmdKillDir = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QString(), fraSave);
    cmdKillDir->setObjectName(QStringLiteral("cmdKillDir"));
    cmdKillDir->setToolTip(u("Supprimer un dossier"));
    cmdKillDir->setAccessibleName(u("Supprimer un dossier"));
    auto *drive = new QHBoxLayout;
    drive->addWidget(new QLabel(u("Lecteur :"), fraSave));
    drive->addWidget(m_lists->driveList(), 1);
    drive->addWidget(cmdNewDir);
    drive->addWidget(cmdKillDir);
    txtDossier = new QLineEdit(fraSave);
    txtDossier->setObjectName(QStringLiteral("txtDossier"));
    txtDossier->setReadOnly(true);
    txtDossier->setFrame(false);
    auto *save = new QVBoxLayout(fraSave);
    save->addLayout(drive);
    auto *path = new QHBoxLayout;
    path->addWidget(new QLabel(u("Répertoire :"), fraSave));
    path->addWidget(txtDossier, 1);
    save->addLayout(path);
    save->addWidget(m_lists->folderList(), 1);

    lblMode = new QLabel(texts.modeLabel, this);
    optSave[1] = new QRadioButton(u("Automatique"), this);
    optSave[1]->setObjectName(QStringLiteral("optSave(1)"));
    optSave[0] = new QRadioButton(u("Manuel"), this);
    optSave[0]->setObjectName(QStringLiteral("optSave(0)"));
    // Automatic mode is the starting choice. setChecked does not emit clicked, so optSave_Click
    // does not run for it.
    optSave[1]->setChecked(true);
    lblPersonne = new QLabel(texts.personLabel, this);
    cboPersonne = new QComboBox(this);
    cboPersonne->setObjectName(QStringLiteral("cboPersonne"));
    cboPersonne->setEditable(true);
    // Typed text must not become an item: positions in this box are used as positions among the
    // walk's entries, and an inserted item would break that match.
    cboPersonne->setInsertPolicy(QComboBox::NoInsert);
    cboPersonne->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboPersonne->setMinimumContentsLength(18);
    KeyboardAccess::tellValueUnderArrows(cboPersonne);
    for (int i : {0, 1}) {
        lblSave[i] = new QLabel(i == 0 ? texts.nameLabel : texts.firstLabel, this);
        txtSave[i] = new QLineEdit(this);
        txtSave[i]->setObjectName(QStringLiteral("txtSave(%1)").arg(i));
    }
    lblCompression = new QLabel(u("Compression image :"), this);
    sldCompression = new QSlider(Qt::Horizontal, this);
    sldCompression->setRange(0, texts.sliderMax);
    sldCompression->setValue(texts.sliderStart);
    sldCompression->setTickInterval(texts.sliderTick);
    sldCompression->setTickPosition(QSlider::TicksBelow);
    sldCompression->setSingleStep(1);
    sldCompression->setPageStep(5);
    lblCompressionValue = new QLabel(this);
    // Room for three digits is kept, so the slider does not change width when the number goes from
    // one digit to two or three.
    lblCompressionValue->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")));
    const auto showQuality = [this] {
        lblCompressionValue->setText(QString::number(jpegQuality(sldCompression->value())));
        lblCompressionValue->setToolTip(u("Qualité JPEG"));
    };
    showQuality();

    // activated is emitted for a choice by the user, not for setCurrentIndex, so code that changes
    // the current item must update the walk itself, as loadPersons does.
    connect(cboPersonne, qOverload<int>(&QComboBox::activated), this, &CaptureForm::cboPersonne_Click);
    // This signal also fires when code fills the box or changes its current item. m_updating is
    // set around such code, so that it does not reach the walk as typing.
    connect(cboPersonne, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (!m_updating)
            cboPersonne_Change(t);
    });
    connect(optSave[1], &QRadioButton::clicked, this, [this] { optSave_Click(1); });
    connect(optSave[0], &QRadioButton::clicked, this, [this] { optSave_Click(0); });
    // textEdited ignores setText, so the boxes can be rewritten by walkToBoxes without sending the
    // same text back to the walk.
    for (int i : {0, 1})
        connect(txtSave[i], &QLineEdit::textEdited, this, [this, i](const QString &t) {
            i == 0 ? m_walk.setNameBox(t) : m_walk.setFirstBox(t);
        });
    connect(sldCompression, &QSlider::valueChanged, this, showQuality);
    connect(cmdNewDir, &QPushButton::clicked, this, &CaptureForm::cmdNewDir_Click);
    connect(cmdKillDir, &QPushButton::clicked, this, &CaptureForm::cmdKillDir_Click);
    connect(m_lists, &DriveFolderFiles::pathChanged, this, [this] { refreshFiles(); });
}

QWidget *CaptureForm::namingControls()
{
    // Adding the controls to this grid moves them from the dialog into the new box. Both mode
    // buttons land in the same parent, which keeps them exclusive of each other. A second call
    // would take the controls away from the first box.
    auto *box = new QWidget(this);
    auto *g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    auto *modes = new QHBoxLayout;
    modes->addWidget(optSave[1]);
    modes->addWidget(optSave[0]);
    modes->addStretch(1);
    g->addWidget(lblMode, 0, 0);
    g->addLayout(modes, 0, 1);
    g->addWidget(lblPersonne, 1, 0);
    g->addWidget(cboPersonne, 1, 1);
    g->addWidget(lblSave[0], 2, 0);
    g->addWidget(txtSave[0], 2, 1);
    g->addWidget(lblSave[1], 3, 0);
    g->addWidget(txtSave[1], 3, 1);
    auto *slider = new QHBoxLayout;
    slider->addWidget(sldCompression, 1);
    slider->addWidget(lblCompressionValue);
    g->addWidget(lblCompression, 4, 0);
    g->addLayout(slider, 4, 1);
    g->setColumnStretch(1, 1);
    return box;
}

QString CaptureForm::folder() const { return m_lists->path(); }

void CaptureForm::setFolder(const QString &folder)
{
    m_lists->setPath(folder);
    // Called directly as well as through pathChanged, so the files are read even if setPath emits
    // nothing, for instance for an unchanged path.
    refreshFiles();
}

QPushButton *CaptureForm::boldButton(const QString &text, QWidget *parent, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

void CaptureForm::placeOnScreen(const QSize &design)
{
    fitToScreen(this);
    QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The design size grows to the current size if that is larger, is cut to the screen, and last
    // is raised to the layout's minimum, which wins over the screen. With 1280 x 680 available,
    // the limit is 1264 x 640, so a design of 866 x 674 gives 866 x 640 when the current size and
    // the minimum are smaller.
    const QSize area = screen->availableGeometry().size() - QSize(16, 40);
    resize(design.expandedTo(size()).boundedTo(area).expandedTo(minimumSizeHint()));
}

void CaptureForm::refreshFiles()
{
    txtDossier->setText(folder());
    // A path longer than the box is shown from its start, not from its end.
    txtDossier->setCursorPosition(0);
    m_photos = listFolderPhotos(folder());
    m_tree = Lister_Fichiers_Dossier(folder());
}

void CaptureForm::loadPersons()
{
    // Without a grid the walk gets an empty list: the person box is emptied, nothing is selected
    // and the name boxes are left as they are.
    m_walk.setEntries(m_context.grid ? personList(*m_context.grid) : QVector<PersonEntry>());
    // An editable box takes its first added item as current and changes its text, which would
    // otherwise be handled as a typed name.
    m_updating = true;
    cboPersonne->clear();
    for (const PersonEntry &e : m_walk.entries())
        cboPersonne->addItem(e.text());
    m_updating = false;
    if (m_walk.count() > 0) {
        m_updating = true;
        cboPersonne->setCurrentIndex(0);
        m_updating = false;
        // Selecting the item by code emits no activated, so the walk is told here that it starts
        // at entry 0, and the name boxes are filled.
        cboPersonne_Click(0);
    }
}

void CaptureForm::walkToBoxes()
{
    txtSave[0]->setText(m_walk.nameBox());
    txtSave[1]->setText(m_walk.firstBox());
}

void CaptureForm::showNames()
{
    m_updating = true;
    // When the walk stands outside the list, the person box keeps its item and only the name boxes
    // are rewritten.
    if (m_walk.index() >= 0 && m_walk.index() < m_walk.count())
        cboPersonne->setCurrentIndex(m_walk.index());
    m_updating = false;
    walkToBoxes();
}

void CaptureForm::cboPersonne_Click(int position)
{
    m_walk.select(position);
    walkToBoxes();
}

void CaptureForm::cboPersonne_Change(const QString &text)
{
    m_walk.typed(text);
    walkToBoxes();
}

void CaptureForm::optSave_Click(int index)
{
    // Needed when this is called by code and not by a click on the button.
    optSave[index]->setChecked(true);
    // The texts on screen are handed to the walk before the mode changes, because walkToBoxes then
    // overwrites both boxes with the walk's own values.
    m_walk.setNameBox(txtSave[0]->text());
    m_walk.setFirstBox(txtSave[1]->text());
    m_walk.setMode(index == 1, cboPersonne->currentText(), cboPersonne->currentIndex());
    walkToBoxes();
}

void CaptureForm::advanceWalk()
{
    if (m_walk.advance()) {
        showNames();
        return;
    }
    MsgBox(listEnd(), vbInformation);
}

CaptureForm::PhotoTarget CaptureForm::photoTarget(const QString &name, const QString &first, QString *refusal) const
{
    PhotoTarget t;
    const int entry = m_walk.personOf(name, first);
    // The record stays null and the row stays -1 when the names match no entry, or when the grid
    // or the document is absent. The file name is still worked out in those cases.
    if (entry >= 0 && m_context.grid && m_context.doc) {
        t.row = m_walk.entries()[entry].row;
        t.record = persons::recordOfRow(*m_context.grid, t.row, *m_context.doc);
    }
    // personPhotoFile is given a document object and not a pointer, so an empty one serves when
    // the context has none.
    const QDomDocument none;
    t.file = personPhotoFile(folder(), name, first, m_context.doc ? *m_context.doc : none, t.record, refusal);
    return t;
}

void CaptureForm::givePhoto(const PhotoTarget &target)
{
    // Only a photo its record accepted is noted for the search at closing. The map is keyed by
    // grid row, so a second photo for the same person replaces the first.
    if (storePersonPhoto(target.record, target.file))
        m_taken[target.row] = target.file;
}

void CaptureForm::cmdNewDir_Click()
{
    askNewFolder(m_lists, true);
    refreshFiles();
}

void CaptureForm::cmdKillDir_Click()
{
    // m_tree must be current here, since whether it is empty is passed on to the removal request.
    // The second refresh shows the folder left selected afterwards.
    refreshFiles();
    askRemoveFolderTree(m_lists, {m_context.dataFolder}, !m_tree.isEmpty(), removalQuestion(folder()),
                        removalTitle());
    refreshFiles();
}

void CaptureForm::closing(bool runSearch)
{
    // A failed write is reported but does not stop the closing: the photo search below still runs.
    // With no settings file the folder is simply not stored.
    if (!m_context.iniPath.isEmpty() && !EcrireINI(m_context.iniPath, QStringLiteral("File"), m_texts.iniKey, folder()))
        MsgBox(u("Le dossier d'enregistrement n'a pas pu être mémorisé dans le fichier ") + m_context.iniPath + u("."),
               vbExclamation);
    if (runSearch)
        searchPhotos();
}

void CaptureForm::searchPhotos()
{
    refreshFiles();
    hide();
    // m_taken goes along, so the search knows which file was given to which row in this window.
    SearchPic_with_Name(searchOptions(folder(), m_texts.precision, m_texts.precisionMax, m_taken), m_context.search);
}

void CaptureForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        Help::HHDisplayTopicID(m_texts.helpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CaptureForm::done(int result)
{
    // The flag is set before Form_Unload because that call can hide the window and run a search,
    // and a second done in the meantime must not start the closing again. QDialog::done comes
    // last, so the closing work ends before the dialog's result is set.
    if (!m_closed) {
        m_closed = true;
        Form_Unload();
    }
    QDialog::done(result);
}

} // namespace ombrix::photos::capture
