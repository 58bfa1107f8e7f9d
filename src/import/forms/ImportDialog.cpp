/*
 * Base of the dialogs that create boards, with the helpers they share. The constructor sets the
 * title and window frame; a derived dialog fills its layout, partly with the rows and frames built
 * here, and calls fixSizeAndCentre() last, since that measures the finished layout.
 * newBoardTarget() settles which file an import writes, asking the user when the name is taken.
 */
#include "import/forms/ImportDialog.h"
#include "core/board/BoardLock.h"
#include "boardfiles/BoardQuestions.h"

#include "core/routines/PathRoutines.h"
#include "boardfiles/BoardSwap.h"
#include "platform/desktop/Help.h"
#include "platform/boxes/MsgBox.h"

#include "platform/boxes/widgets/DriveFolderFiles.h"
#include "platform/access/TellFocus.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QListWidget>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>

namespace ombrix::import {

// The flags are set before the first show because setWindowFlags() hides a window that is already
// visible.
ImportDialog::ImportDialog(int helpTopic, const QString &caption, QWidget *parent) : QDialog(parent), m_topic(helpTopic)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

// The file list spans rows 1 to 3 of the right column, level with the drive list, the folder
// caption and the folder list on the left. The frame is returned outside any layout, so the caller
// must place it.
QGroupBox *ImportDialog::filePlaces(DriveFolderFiles *&lists, const QString &title, const QStringList &patterns,
                                    const QString &fileCaption, const QString &fileListName, int listHeight)
{
    auto *frame = new QGroupBox(title, this);
    lists = new DriveFolderFiles(frame, patterns);
    lists->fileList()->setObjectName(fileListName);
    auto *fl = new QGridLayout(frame);
    fl->addWidget(new QLabel(QString::fromUtf8("Lecteur :"), frame), 0, 0);
    fl->addWidget(lists->driveList(), 1, 0);
    fl->addWidget(new QLabel(QString::fromUtf8("Répertoire :"), frame), 2, 0);
    fl->addWidget(lists->folderList(), 3, 0);
    fl->addWidget(new QLabel(fileCaption, frame), 0, 1);
    fl->addWidget(lists->fileList(), 1, 1, 3, 1);
    lists->folderList()->setMinimumSize(260, listHeight);
    lists->fileList()->setMinimumSize(260, listHeight);
    return frame;
}

QLabel *ImportDialog::wrappedLabel(const QString &text)
{
    auto *l = new QLabel(text, this);
    l->setWordWrap(true);
    return l;
}

QLineEdit *ImportDialog::captionedBox(QVBoxLayout *root, const QString &caption, const QString &name, int width)
{
    auto *row = new QHBoxLayout;
    QLabel *label = wrappedLabel(caption);
    row->addWidget(label, 1);
    auto *box = new QLineEdit(this);
    label->setBuddy(box); // the label names the box, for screen readers too
    box->setObjectName(name);
    box->setAlignment(Qt::AlignCenter);
    box->setFixedWidth(width);
    row->addWidget(box);
    root->addLayout(row);
    return box;
}

// No click is connected here: the calling dialog connects both buttons and enables the start
// itself.
void ImportDialog::startButtons(QVBoxLayout *root, QPushButton *&start, QPushButton *&cancel)
{
    auto *buttons = new QHBoxLayout;
    start = new QPushButton(QString::fromUtf8("Lancer l'importation"), this);
    start->setObjectName(QStringLiteral("cmdStart"));
    start->setEnabled(false);
    cancel = new QPushButton(QString::fromUtf8("Fermer"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch(1);
    buttons->addWidget(start);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    root->addLayout(buttons);
}

// The root already ends with its slash, and adding one would give "//"; "/data" becomes "/data/".
QString ImportDialog::folderOf(const DriveFolderFiles *lists)
{
    return lists->path() == QLatin1String("/") ? QStringLiteral("/") : lists->path() + QStringLiteral("/");
}

void ImportDialog::fixSizeAndCentre()
{
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    // Subtracting the dialog's own centre gives its top-left corner: in a 1920 x 1040 area at (0,
    // 0), a 480 x 400 dialog goes to (959 - 239, 519 - 199) = (720, 320).
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

QString boardOpenedInWords(const QString &file, int persons)
{
    // The plural starts at two: 0 and 1 give "personne", 2 gives "personnes".
    return QStringLiteral("Visagerie %1 ouvert, %2 personne%3").arg(Nom_Sans_Extension(Nom_Fichier(file))).arg(persons)
        .arg(persons > 1 ? QStringLiteral("s") : QString());
}

void ImportDialog::announceBoardOpened(const QString &file, int persons)
{
    QWidget *back = parentWidget() ? parentWidget()->window() : nullptr;
    KeyboardAccess::announceOnceFocusIn(back, boardOpenedInWords(file, persons));
}

void ImportDialog::keyPressEvent(QKeyEvent *event)
{
    // Key presses a control leaves unhandled travel up to the dialog, which is how F1 works from
    // inside a field. Other keys go on to QDialog, which keeps Escape closing the window.
    if (event->key() == Qt::Key_F1) {
        Help::HHDisplayTopicID(m_topic);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool newBoardTarget(const QString &folder, const QString &base, QString &target)
{
    // `target` is written even when false is returned, so it counts only after true. "/data/" and
    // "team" give "/data/team.obz".
    target = folder + base + QStringLiteral(".obz");
    if (!FileExists(target))
        return true;
    // The second button, No, is the default, so pressing Enter at once keeps the existing file.
    const int answer = MsgBox(QString::fromUtf8("Un fichier portant le même nom existe déjà.\r\nVoulez-vous supprimer le fichier existant ?"),
                              vbYesNoCancel + vbInformation + vbDefaultButton2, QStringLiteral("OMBRIX - Enregistrement fichier"));
    if (answer == vbCancel)
        return false;
    // Yes: the existing file is replaced when the new board is written, not before; a board that
    // another running program has open is asked about first ("Non": nothing is imported).
    if (answer == vbNo)
        target = firstFreeName(folder, base);
    else if (!mayTakeBoard(target, replaceAnywayQuestion(), QString::fromUtf8("rien n'est importé.")))
        return false;
    return true;
}

} // namespace ombrix::import
