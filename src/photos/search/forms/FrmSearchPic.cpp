#include "photos/search/forms/FrmSearchPic.h"

#include "platform/jobs/ProgramJob.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/access/QuietOpening.h"

#include "core/board/BoardDocument.h"
#include "core/routines/PathRoutines.h"
#include "persons/BoardPersons.h"
#include "photos/search/SearchPicForm.h"
#include "photos/search/SearchPicSettings.h"
#include "platform/desktop/Help.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/boxes/MsgBoxCount.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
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
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

namespace ombrix::photos {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

QString removeLeadingSpaces(QString s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}
} // namespace

// ---------------------------------------------------------------------------------------------

FrmSearchPic::FrmSearchPic(const SearchPicContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    // Its lists and boxes filled here tell a screen reader nothing: the window opens heard as its
    // name, then its first field.
    const KeyboardAccess::QuietFill quiet;
    setObjectName(QStringLiteral("frmSearchPic"));
    setWindowTitle(u("Rechercher des photographies"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildControls();
    connectHandlers();
    Form_Load();
}

// The focus leaves the destroyed children while ~QWidget runs, when this is no longer a
// FrmSearchPic: the watch must not hear it.
FrmSearchPic::~FrmSearchPic() { disconnect(m_focusWatch); }

void FrmSearchPic::setListingLimits(int maxSubFolders, int maxFiles)
{
    m_maxSubFolders = maxSubFolders;
    m_maxFiles = maxFiles;
}

void FrmSearchPic::buildControls()
{
    auto *top = new QVBoxLayout(this);
    auto *halves = new QHBoxLayout;
    top->addLayout(halves, 1);

    auto *frame1 = new QGroupBox(u("Répertoire des photographies : "), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *left = new QGridLayout(frame1);
    m_folders = new DriveFolderFiles(this, {});
    m_folders->fileList()->hide();
    // A drive that cannot be read is passed over without a message: the folder list stays as it was.
    m_folders->setUnavailableDriveMessage([](const QString &) {});
    auto *drives = new QHBoxLayout;
    drives->addWidget(new QLabel(u("Lecteur :"), frame1));
    drives->addWidget(m_folders->driveList(), 1);
    left->addLayout(drives, 0, 0, 1, 2);
    left->addWidget(new QLabel(u("Dossier :"), frame1), 1, 0, Qt::AlignBottom);
    left->addWidget(m_folders->folderList(), 2, 0, 2, 1);
    m_folders->folderList()->setMinimumWidth(140);
    auto *listTitle = new QLabel(u("Liste des photographies dans le(s) dossier(s) :"), frame1);
    listTitle->setWordWrap(true);
    left->addWidget(listTitle, 1, 1, Qt::AlignBottom);
    auto *lists = new QVBoxLayout;
    for (int i = 0; i < 2; ++i) {
        m_lstPicDir[i] = new QListWidget(frame1);
        m_lstPicDir[i]->setObjectName(QStringLiteral("lstPIC_DIR%1").arg(i));
        m_lstPicDir[i]->setMinimumWidth(160);
        lists->addWidget(m_lstPicDir[i]);
    }
    m_flbPIC = new QListWidget(frame1);
    m_flbPIC->setObjectName(QStringLiteral("flbPIC"));
    m_flbPIC->setMinimumWidth(160);
    lists->addWidget(m_flbPIC);
    // The three lists (one shown at a time) are named by the title above them.
    for (QWidget *list : {static_cast<QWidget *>(m_lstPicDir[0]), static_cast<QWidget *>(m_lstPicDir[1]),
                          static_cast<QWidget *>(m_flbPIC)})
        list->setAccessibleName(KeyboardAccess::nameFromLabel(listTitle->text()));
    left->addLayout(lists, 2, 1);
    auto *count = new QHBoxLayout;
    count->addWidget(new QLabel(u("Nombre de photographies : "), frame1));
    m_lblNbrPics = new QLabel(QStringLiteral("0"), frame1);
    m_lblNbrPics->setObjectName(QStringLiteral("lblNbrPics"));
    count->addWidget(m_lblNbrPics, 1);
    left->addLayout(count, 3, 1);
    left->setColumnStretch(0, 1);
    left->setColumnStretch(1, 1);
    left->setRowStretch(2, 1);
    halves->addWidget(frame1, 1);

    m_sstPref = new QTabWidget(this);
    m_sstPref->setObjectName(QStringLiteral("sstPref"));
    m_sstPref->addTab(buildTabAffectation(), u("Affectation des photos"));
    m_sstPref->addTab(buildTabAbsences(), u("Gestion des absences"));
    halves->addWidget(m_sstPref, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cmdStart = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), u("Lancer la recherche"), this);
    m_cmdStart->setObjectName(QStringLiteral("cmdStart"));
    m_cmdStart->setToolTip(u("Lancer la recherche"));
    m_cmdStart->setIconSize(QSize(24, 24));
    m_cmdStart->setMinimumHeight(40);
    m_cmdStart->setAutoDefault(false);
    buttons->addWidget(m_cmdStart);
    buttons->addStretch(1);
    m_cmdCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QString(), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setToolTip(u("Fermer"));
    m_cmdCancel->setIconSize(QSize(24, 24));
    m_cmdCancel->setMinimumSize(41, 37);
    m_cmdCancel->setAutoDefault(false);
    buttons->addWidget(m_cmdCancel);
    top->addLayout(buttons);
}

QWidget *FrmSearchPic::buildTabAffectation()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    m_chkDirectories = new QCheckBox(u("Rechercher aussi les photographies dans les sous-dossiers du dossier sélectionné"), page);
    m_chkDirectories->setObjectName(QStringLiteral("chkDirectories"));
    v->addWidget(m_chkDirectories);
    m_chkSortedOrder = new QCheckBox(u("Mettrre la liste des photographies dans l'ordre l'alphabétique"), page);
    m_chkSortedOrder->setObjectName(QStringLiteral("chkSortedOrder"));
    v->addWidget(m_chkSortedOrder);
    auto *ext = new QHBoxLayout;
    ext->addWidget(new QLabel(u("Extensions des fichiers photo à prendre en compte :"), page));
    static const char *exts[] = {".jpg", ".bmp", ".gif"};
    for (int i = 0; i < 3; ++i) {
        m_chkExt[i] = new QCheckBox(QLatin1String(exts[i]), page);
        m_chkExt[i]->setObjectName(QStringLiteral("chkExt%1").arg(i));
        ext->addWidget(m_chkExt[i]);
    }
    ext->addStretch(1);
    v->addLayout(ext);
    auto *prefix = new QHBoxLayout;
    prefix->addWidget(new QLabel(u("Uniquement les fichiers commençant par le préfixe suivant :"), page));
    m_txtPrefFilePic = new QLineEdit(page);
    m_txtPrefFilePic->setObjectName(QStringLiteral("txtPrefFilePic"));
    m_txtPrefFilePic->setStyleSheet(QStringLiteral("QLineEdit { color: red; font-weight: bold; }"));
    prefix->addWidget(m_txtPrefFilePic, 1);
    v->addLayout(prefix);
    m_chkCassePrefixe = new QCheckBox(u("Respect de la casse pour le préfixe (majuscule/minuscule)"), page);
    m_chkCassePrefixe->setObjectName(QStringLiteral("chkCassePrefixe"));
    m_chkCassePrefixe->setEnabled(false);
    v->addWidget(m_chkCassePrefixe);
    m_chkRefPhoto = new QCheckBox(u("Effacer les anciennes références au dossier de la photographie"), page);
    m_chkRefPhoto->setObjectName(QStringLiteral("chkRefPhoto"));
    v->addWidget(m_chkRefPhoto);

    auto *fraSearch = new QGroupBox(u("Nature de l'affectation des photographies : "), page);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    auto *fs = new QVBoxLayout(fraSearch);
    m_optSearch[0] = new QRadioButton(
        u("le nom du fichier image de la photographie comporte au moins le nom de la personne"), fraSearch);
    m_optSearch[0]->setObjectName(QStringLiteral("optSearch0"));
    fs->addWidget(m_optSearch[0]);
    auto *sep = new QHBoxLayout;
    auto *lblInfoSepar = new QLabel(u("... dans ce cas, le nom et le prénom sont séparés par :  "), fraSearch);
    lblInfoSepar->setObjectName(QStringLiteral("lblInfoSepar"));
    sep->addWidget(lblInfoSepar);
    m_cboCarSepar = new QComboBox(fraSearch);
    m_cboCarSepar->setObjectName(QStringLiteral("cboCarSepar"));
    for (const char *e : {"un espace", "un point", "un point-virgule", "un tiret", "un underscore", "une étoile",
                          "autre caractère"})
        m_cboCarSepar->addItem(u(e));
    sep->addWidget(m_cboCarSepar);
    m_txtCarSepar = new QLineEdit(fraSearch);
    m_txtCarSepar->setObjectName(QStringLiteral("txtCarSepar"));
    m_txtCarSepar->setAccessibleName(u("Autre caractère de séparation"));
    m_txtCarSepar->setAlignment(Qt::AlignCenter);
    QFont big = m_txtCarSepar->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    m_txtCarSepar->setFont(big);
    m_txtCarSepar->setFixedWidth(48);
    sep->addWidget(m_txtCarSepar);
    sep->addStretch(1);
    fs->addLayout(sep);
    m_optSearch[1] = new QRadioButton(u("les fichiers images sont dans le même ordre que les personnes dans la grille"),
                                      fraSearch);
    m_optSearch[1]->setObjectName(QStringLiteral("optSearch1"));
    fs->addWidget(m_optSearch[1]);
    m_optSearch[0]->setChecked(true);
    v->addWidget(fraSearch);

    m_fraCritere = new QGroupBox(u("Critères de recherche sur le nom du fichier de la photographie : "), page);
    m_fraCritere->setObjectName(QStringLiteral("fraCritere0"));
    auto *fc = new QGridLayout(m_fraCritere);
    fc->addWidget(new QLabel(u("Précision de la recherche : "), m_fraCritere), 0, 0);
    fc->addWidget(new QLabel(u("Minimum"), m_fraCritere), 0, 1);
    m_sldSensibilite = new QSlider(Qt::Horizontal, m_fraCritere);
    m_sldSensibilite->setObjectName(QStringLiteral("sldSensibilite"));
    m_sldSensibilite->setAccessibleName(u("Précision de la recherche"));
    m_sldSensibilite->setRange(0, 5);
    m_sldSensibilite->setSingleStep(1);
    m_sldSensibilite->setPageStep(1);
    m_sldSensibilite->setTickInterval(1);
    m_sldSensibilite->setTickPosition(QSlider::TicksBelow);
    m_sldSensibilite->setMinimumWidth(200);
    fc->addWidget(m_sldSensibilite, 0, 2);
    fc->addWidget(new QLabel(u("Maximum"), m_fraCritere), 0, 3);
    m_chkCritere[0] = new QCheckBox(u("Respect de la casse (majuscule/minuscule)"), m_fraCritere);
    m_chkCritere[1] = new QCheckBox(u("Respect des caractères accentués et spéciaux (ç, ^, ¨, ...)"), m_fraCritere);
    for (int i = 0; i < 2; ++i) {
        m_chkCritere[i]->setObjectName(QStringLiteral("chkCritere%1").arg(i));
        fc->addWidget(m_chkCritere[i], 1 + i, 0, 1, 4);
    }
    v->addWidget(m_fraCritere);
    v->addStretch(1);
    return page;
}

QWidget *FrmSearchPic::buildTabAbsences()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *fra = new QGroupBox(u("Photo à prendre par défaut en cas d'absence du fichier photo :"), page);
    fra->setObjectName(QStringLiteral("fraPhotoDefaut"));
    auto *g = new QGridLayout(fra);
    static const char *profiles[] = {"Profil Homme", "Profil Femme", "Profil Anonyme"};
    for (int n = 0; n < 3; ++n) {
        m_chkPhoto[n] = new QCheckBox(u(profiles[n]), fra);
        m_chkPhoto[n]->setObjectName(QStringLiteral("chkPhoto%1").arg(n));
        g->addWidget(m_chkPhoto[n], 0, n, Qt::AlignHCenter);
        m_picPhoto[n] = new QLabel(fra);
        m_picPhoto[n]->setObjectName(QStringLiteral("picPhoto%1").arg(n));
        m_picPhoto[n]->setFixedSize(60, 60); // 900 x 900 twips
        m_picPhoto[n]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        g->addWidget(m_picPhoto[n], 1, n, Qt::AlignHCenter);
        g->addWidget(new QLabel(u("si colonne :"), fra), 2, n);
        m_cboCol[n] = new QComboBox(fra);
        m_cboCol[n]->setObjectName(QStringLiteral("cboCol%1").arg(n));
        m_cboCol[n]->setEditable(true);
        g->addWidget(m_cboCol[n], 3, n);
        g->addWidget(new QLabel(u("contient ...."), fra), 4, n);
        m_txtCol[n] = new QLineEdit(fra);
        m_txtCol[n]->setObjectName(QStringLiteral("txtCol%1").arg(n));
        g->addWidget(m_txtCol[n], 5, n);
    }
    v->addWidget(fra);
    v->addStretch(1);
    return page;
}

void FrmSearchPic::connectHandlers()
{
    connect(m_folders, &DriveFolderFiles::pathChanged, this, [this] {
        if (!m_loading)
            SearchFiles_in_DIR_and_SubDIRde();
    });
    connect(m_chkDirectories, &QCheckBox::toggled, this, [this](bool on) {
        write(QLatin1String(SearchPic::SearchDir), on ? QStringLiteral("1") : QStringLiteral("0"));
        if (!m_loading)
            SearchFiles_in_DIR_and_SubDIRde();
    });
    connect(m_chkSortedOrder, &QCheckBox::toggled, this, [this](bool on) {
        write(QLatin1String(SearchPic::FilesSorted), on ? QStringLiteral("1") : QStringLiteral("0"));
        showFittingList();
    });
    static const char *extTags[] = {SearchPic::ExtJPEG, SearchPic::ExtBMP, SearchPic::ExtGIF};
    for (int i = 0; i < 3; ++i) {
        connect(m_chkExt[i], &QCheckBox::toggled, this, [this, i](bool on) {
            if (m_loading)
                return;
            write(QLatin1String(extTags[i]), on ? QStringLiteral("1") : QStringLiteral("0"));
            saveBoard();
            setPattern(m_txtPrefFilePic->text().trimmed());
            SearchFiles_in_DIR_and_SubDIRde();
        });
    }
    connect(m_txtPrefFilePic, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_chkCassePrefixe->setEnabled(!text.trimmed().isEmpty());
        if (m_loading)
            return;
        write(QLatin1String(SearchPic::PrefixeFile), removeLeadingSpaces(text));
        setPattern(removeLeadingSpaces(text));
        SearchFiles_in_DIR_and_SubDIRde();
    });
    connect(m_chkCassePrefixe, &QCheckBox::toggled, this, [this] {
        if (!m_loading)
            SearchFiles_in_DIR_and_SubDIRde();
    });
    connect(m_chkRefPhoto, &QCheckBox::toggled, this, [this](bool on) {
        write(QLatin1String(SearchPic::EraseRefPic), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    for (int i = 0; i < 2; ++i) {
        connect(m_optSearch[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on)
                return;
            write(QLatin1String(SearchPic::TypeSearch), QString::number(i));
            m_fraCritere->setVisible(i == 0);
        });
    }
    connect(m_cboCarSepar, &QComboBox::currentIndexChanged, this, &FrmSearchPic::cboCarSepar_Click);
    connect(m_txtCarSepar, &QLineEdit::textChanged, this,
            [this](const QString &t) { write(QLatin1String(SearchPic::CarSeparation), t.trimmed()); });
    for (int i = 0; i < 2; ++i) {
        connect(m_chkCritere[i], &QCheckBox::toggled, this, [this] {
            write(QLatin1String(SearchPic::MajMin), m_chkCritere[0]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            write(QLatin1String(SearchPic::CarSpec), m_chkCritere[1]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        });
    }
    for (int n = 0; n < 3; ++n) {
        connect(m_chkPhoto[n], &QCheckBox::toggled, this, [this, n](bool on) {
            write(SearchPic::checkedTag(n), on ? QStringLiteral("1") : QStringLiteral("0"));
        });
        connect(m_cboCol[n], &QComboBox::activated, this,
                [this, n](int index) { write(SearchPic::columnTag(n), QString::number(index)); });
        connect(m_txtCol[n], &QLineEdit::textChanged, this,
                [this, n](const QString &t) { write(SearchPic::tagText(n), t); });
    }
    connect(m_cmdStart, &QPushButton::clicked, this, &FrmSearchPic::cmdStart_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *) {
        if (old == m_sldSensibilite)
            sldSensibilite_LostFocus();
    });
}

void FrmSearchPic::write(const QString &tag, const QString &value)
{
    if (m_loading || !m_ctx.board)
        return;
    writeSearchPic(m_ctx.board->DocXML(), tag, value);
}

void FrmSearchPic::saveBoard()
{
    if (m_ctx.board && m_ctx.target.save)
        m_ctx.target.save();
    else if (m_ctx.board)
        m_ctx.board->saveFile();
}

void FrmSearchPic::sldSensibilite_LostFocus()
{
    write(QLatin1String(SearchPic::Sensibility), QString::number(m_sldSensibilite->value()));
}

void FrmSearchPic::cboCarSepar_Click(int index)
{
    m_txtCarSepar->setEnabled(false);
    if (index <= 0)
        m_txtCarSepar->clear();
    else if (index <= 5)
        m_txtCarSepar->setText(QLatin1String(kSearchPicSeparators[index]));
    else {
        m_txtCarSepar->setText(m_ctx.board ? readSearchPic(m_ctx.board->DocXML(), SearchPic::CarSeparation) : QString());
        m_txtCarSepar->setEnabled(true);
    }
}

void FrmSearchPic::setPattern(const QString &prefix)
{
    m_flbPattern = flbPicPattern(prefix, m_chkExt[0]->isChecked(), m_chkExt[1]->isChecked(), m_chkExt[2]->isChecked());
}

void FrmSearchPic::showThumbnail(int n, const QString &path)
{
    const QImage img = defaultPhotoThumbnail(path);
    m_picPhoto[n]->setPixmap(img.isNull() ? QPixmap() : QPixmap::fromImage(img));
}

void FrmSearchPic::Form_Load()
{
    m_loading = true;
    SearchPicFormContext c;
    c.doc = m_ctx.board ? &m_ctx.board->DocXML() : nullptr;
    c.saveBoard = [this] { saveBoard(); };
    c.dataFolder = m_ctx.dataFolder;
    c.programFolder = m_ctx.programFolder;
    c.iniPath = m_ctx.iniPath;
    const SearchPicForm f = loadSearchPicForm(c);

    m_folders->setPath(f.folder);
    m_optSearch[f.searchType]->setChecked(true);
    m_fraCritere->setVisible(m_optSearch[0]->isChecked());
    m_chkDirectories->setChecked(f.directories);
    m_chkSortedOrder->setChecked(f.sortedOrder);
    m_sldSensibilite->setValue(f.precision);
    m_chkCritere[0]->setChecked(f.caseSensitive);
    m_chkCritere[1]->setChecked(f.specialCharacters);
    for (int i = 0; i < 3; ++i)
        m_chkExt[i]->setChecked(f.extensions[size_t(i)]);
    m_txtPrefFilePic->setText(f.prefix);
    m_chkCassePrefixe->setChecked(false);
    m_chkCassePrefixe->setEnabled(!f.prefix.trimmed().isEmpty());
    m_cboCarSepar->setCurrentIndex(f.separatorEntry);
    cboCarSepar_Click(f.separatorEntry);
    m_chkRefPhoto->setChecked(f.eraseReference);
    m_sstPref->setCurrentIndex(1);
    for (int n = 0; n < 3; ++n)
        showThumbnail(n, f.defaultPictures[size_t(n)]);
    for (int n = 0; n < 3; ++n) {
        m_cboCol[n]->clear();
        m_cboCol[n]->addItem(QString());
        m_cboCol[n]->addItems(f.columns);
    }
    for (int n = 0; n < 3; ++n) {
        const SearchPicForm::Profile &p = f.profiles[size_t(n)];
        m_chkPhoto[n]->setChecked(p.checked);
        m_cboCol[n]->setCurrentIndex(p.column);
        m_txtCol[n]->setText(p.text);
    }
    const bool allExt = f.extensions[0] && f.extensions[1] && f.extensions[2];
    if (allExt && removeLeadingSpaces(f.prefix).isEmpty())
        m_flbPattern = initialFlbPicPattern();
    else
        setPattern(removeLeadingSpaces(f.prefix));
    m_loading = false;
    // The listing always runs, so that the lists are those of the folder shown.
    SearchFiles_in_DIR_and_SubDIRde();
    m_sstPref->setCurrentIndex(f.tab);
    if (f.errorNumber != 0)
        MsgBox(u("Erreur n°") + QString::number(f.errorNumber) + u(" dans la procédure form_Load de la feuille frmSearchPic\n")
                   + u("à la ligne ") + QString::number(f.errorStep) + u(" : ") + f.errorDescription + u("\nChemin Acces : ")
                   + (f.errorStep >= 1 ? f.folder : QString()),
               vbCritical, u("Ombrix - Erreur d'exécution"));
}

void FrmSearchPic::SearchFiles_in_DIR_and_SubDIRde()
{
    ListingOptions o;
    o.folder = m_folders->path();
    o.prefix = m_txtPrefFilePic->text();
    o.prefixCase = m_chkCassePrefixe->isChecked();
    o.jpg = m_chkExt[0]->isChecked();
    o.bmp = m_chkExt[1]->isChecked();
    o.gif = m_chkExt[2]->isChecked();
    o.maxSubFolders = m_maxSubFolders;
    o.maxFiles = m_maxFiles;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_listing = photos::SearchFiles_in_DIR_and_SubDIRde(o);
    QApplication::restoreOverrideCursor();
    for (int i = 0; i < 2; ++i) {
        m_lstPicDir[i]->setUpdatesEnabled(false);
        m_lstPicDir[i]->clear();
        QStringList names;
        names.reserve(m_listing.found.size());
        for (const PhotoFile &f : i == 0 ? m_listing.found : m_listing.sorted)
            names << f.shownName();
        m_lstPicDir[i]->addItems(names);
        m_lstPicDir[i]->setUpdatesEnabled(true);
    }
    m_flbPIC->clear();
    m_flbPIC->addItems(folderFiles(o.folder, m_flbPattern));
    if (m_ctx.board) {
        writeSearchPic(m_ctx.board->DocXML(), SearchPic::DrivePicDefault, o.folder);
        saveBoard();
    }
    showFittingList();
}

void FrmSearchPic::showFittingList()
{
    const bool tree = m_chkDirectories->isChecked();
    const bool sorted = m_chkSortedOrder->isChecked();
    m_lstPicDir[0]->setVisible(tree && !sorted);
    m_lstPicDir[1]->setVisible(tree && sorted);
    m_flbPIC->setVisible(!tree);
    m_lblNbrPics->setText(QString::number(tree ? m_listing.total : m_flbPIC->count()));
}

SearchPicOptions FrmSearchPic::options() const
{
    SearchPicOptions o;
    if (m_chkDirectories->isChecked()) {
        o.files = m_chkSortedOrder->isChecked() ? m_listing.sorted : m_listing.found;
    } else {
        QString folder = m_folders->path();
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        for (int i = 0; i < m_flbPIC->count(); ++i)
            o.files.append(PhotoFile{m_flbPIC->item(i)->text(), folder});
    }
    o.separator = m_txtCarSepar->text().trimmed();
    o.precision = m_sldSensibilite->value();
    o.precisionMax = m_sldSensibilite->maximum();
    o.respectCase = m_chkCritere[0]->isChecked();
    o.respectAccents = m_chkCritere[1]->isChecked();
    o.erase = m_chkRefPhoto->isChecked();
    for (int n = 0; n < 3; ++n) {
        o.profiles[n].checked = m_chkPhoto[n]->isChecked();
        o.profiles[n].listIndex = qMax(0, m_cboCol[n]->currentIndex());
        o.profiles[n].text = m_txtCol[n]->text();
    }
    return o;
}

void FrmSearchPic::cmdStart_Click()
{
    if (ProgramJob::busy())
        return; // asked while another job runs: nothing starts
    sldSensibilite_LostFocus(); // the button takes the focus first
    hide();
    const SearchPicOptions o = options();
    SearchPicBoard target = m_ctx.target;
    const quint64 boxesBefore = msgBoxesShown();
    if (m_ctx.board)
        target.doc = &m_ctx.board->DocXML();
    if (target.grid && target.doc) {
        // The program's windows refuse the keys, clicks and close requests that come during the
        // search (the progress window goes on taking its own).
        const ProgramJob job;
        if (m_optSearch[0]->isChecked())
            SearchPic_with_Name(o, target);
        else
            SearchPic_in_Order(o, target);
    }
    QWidget *back = parentWidget() ? parentWidget()->window() : nullptr;
    done(QDialog::Accepted);
    // A search that ends without a box (one after the other in file order) is told to a screen
    // reader, once the focus is back in its window. One whose box said its end is not told again
    // after the box: the search by name ends with its box (what it found, or an error), the one in
    // file order with a box when there was nothing to search. (Its question before it starts, when
    // the counts differ, is no end.)
    const bool endedByItsBox =
        m_optSearch[0]->isChecked() ? msgBoxesShown() != boxesBefore : o.files.isEmpty() && msgBoxesShown() != boxesBefore;
    if (!endedByItsBox)
        KeyboardAccess::announceOnceFocusIn(back, u("Recherche des photos terminée"));
}

void FrmSearchPic::done(int result)
{
    if (!m_unloaded) {
        m_unloaded = true;
        sldSensibilite_LostFocus(); // the slider loses the focus as the dialog closes
        EcrireINI(m_ctx.iniPath, QStringLiteral("Options"), QStringLiteral("Pref Tab start"),
                  QString::number(m_sstPref->currentIndex()));
        saveBoard();
    }
    QDialog::done(result);
}

void FrmSearchPic::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        Help::HHDisplayTopicID(2700);
        return;
    }
    QDialog::keyPressEvent(event);
}

void showSearchPicDialog(const SearchPicContext &ctx, QWidget *parent)
{
    FrmSearchPic dialog(ctx, parent);
    dialog.exec();
}

} // namespace ombrix::photos
