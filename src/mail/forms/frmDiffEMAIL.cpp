/*
 * Lets the user tick persons, join files and mail them one message per address. The constructor
 * builds the controls, then Form_Load fills the column list and the checklist from the board and
 * the person grid. "Envoyer" hides the window, copies the checklist and hands it to
 * Envoi_Mail_Destinataires; the window comes back after a failure and unloads after a success. Two
 * pairs of lists are matched by position alone and must change together: the checklist rows with
 * m_cells, and the file names shown with m_paths. The window deletes itself when closed, so it
 * must be created with new.
 */
#include "mail/forms/frmDiffEMAIL.h"

#include "core/board/BoardDocument.h"
#include "platform/grid/widgets/CheckList.h"
#include "persons/BoardPersons.h"
#include "persons/PersonGrid.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/grid/FlexGrid.h"
#include "platform/desktop/Help.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/files/ProgramFolder.h"
#include "platform/xml/Win1252.h"
#include "platform/access/KeyboardAccess.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace ombrix::services {

namespace {
const QString kEnvoiTitle = QStringLiteral("OMBRIX - Envoi message");
constexpr int kHelpTopic = 4400;

QLabel *boldLabel(const QString &text)
{
    auto *l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(12);
    l->setFont(f);
    return l;
}

// The desktop theme's icon, else the program's own menu icon or the style's picture.
QIcon icone(const char *themeName, QStyle::StandardPixmap fallback, const QString &programIcon = QString())
{
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(themeName));
    // QIcon loads a file on demand, so the file is looked for here first: an icon made from a
    // missing path could pass the isNull test below and show nothing.
    if (icon.isNull() && !programIcon.isEmpty() && QFileInfo(ProgramFolder::path() + programIcon).isFile())
        icon = QIcon(ProgramFolder::path() + programIcon);
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(fallback);
    return icon;
}

QLabel *picture(const QIcon &icon)
{
    auto *l = new QLabel;
    l->setPixmap(icon.pixmap(24, 24));
    l->setFixedSize(28, 28);
    return l;
}
} // namespace

// The board is moved into its member before the body runs, because Form_Load needs its data folder
// and `save`. `persons` is read only during construction: the cell texts are copied, so later
// changes to the grid do not reach this window.
frmDiffEMAIL::frmDiffEMAIL(QDomDocument &doc, const FlexGridModel &persons, QWidget *parent, MailBoard board)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_doc(doc), m_board(std::move(board))
{
    setWindowTitle(QStringLiteral("Diffuser par email des visageries PDF"));
    auto *v = new QVBoxLayout(this);

    tlbEMAIL = new QToolBar;
    tlbEMAIL->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnEnvoyer = tlbEMAIL->addAction(icone("mail-send", QStyle::SP_ArrowForward, QStringLiteral("Images/Icones/Icone_22.png")),
                                     QStringLiteral("Envoyer"));
    tlbEMAIL->addSeparator();
    btnJoindre = tlbEMAIL->addAction(icone("mail-attachment", QStyle::SP_FileIcon), QStringLiteral("Joindre"));
    tlbEMAIL->addSeparator();
    txtCol_EMail = new QLabel(QStringLiteral("Colonne avec adresses e-mail : "));
    txtCol_EMail->setAlignment(Qt::AlignCenter);
    tlbEMAIL->addWidget(txtCol_EMail);
    cboCol_EMail = new QComboBox;
    cboCol_EMail->setObjectName(QStringLiteral("cboCol_EMail"));
    cboCol_EMail->setEditable(false);
    cboCol_EMail->setMinimumContentsLength(18);
    tlbEMAIL->addWidget(cboCol_EMail);
    v->addWidget(tlbEMAIL);

    auto *from = new QHBoxLayout;
    lblFROM = boldLabel(QStringLiteral("De : "));
    txtFROM = new QLineEdit;
    txtFROM->setEnabled(false);
    from->addWidget(lblFROM);
    from->addWidget(txtFROM, 1);
    v->addLayout(from);

    lblTO = boldLabel(QStringLiteral("A : "));
    v->addWidget(lblTO);
    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    m_model = new FlexGridModel(this);
    auto *checklist = new outputtabs::CheckListView(m_model);
    checklist->onPress = [this](Qt::MouseButton b, int row, int col) { HfgdSelect_MouseDown(b, row, col); };
    HfgdSelect = checklist;
    // The divisions are exact: 285 by 277 pixels here, 674 by 596 for the window at the end of the
    // constructor.
    HfgdSelect->setFixedSize(4275 / 15, 4155 / 15);
    left->addWidget(HfgdSelect);
    auto *ticks = new QHBoxLayout;
    cmdCoche[0] = new QPushButton(QStringLiteral("Tout coché"));
    cmdCoche[1] = new QPushButton(QStringLiteral("Tout décoché"));
    ticks->addWidget(cmdCoche[0]);
    ticks->addWidget(cmdCoche[1]);
    left->addLayout(ticks);
    middle->addLayout(left);

    auto *right = new QGridLayout;
    imgFilesAttach = picture(icone("mail-attachment", QStyle::SP_FileIcon));
    lblFilesAttach = new QLabel;
    lblFilesAttach->setFrameShape(QFrame::Box);
    imgWeight = picture(icone("drive-harddisk", QStyle::SP_DriveHDIcon));
    lblSizeFileAttach = new QLabel;
    lblSizeFileAttach->setFrameShape(QFrame::Box);
    lblSizeFileAttach->setAlignment(Qt::AlignCenter);
    lstFilesAttach = new QListWidget;
    lstFilesAttach->setObjectName(QStringLiteral("lstFilesAttach"));
    // The filter sees the list's keys before the list does, which is how Delete removes a file and
    // F1 opens the help from there.
    lstFilesAttach->installEventFilter(this);
    right->addWidget(imgFilesAttach, 0, 0);
    right->addWidget(lblFilesAttach, 0, 1);
    right->addWidget(imgWeight, 1, 0);
    right->addWidget(lblSizeFileAttach, 1, 1);
    right->addWidget(lstFilesAttach, 2, 0, 1, 2);
    right->setRowStretch(2, 1);
    right->setColumnStretch(1, 1);
    middle->addLayout(right, 1);
    v->addLayout(middle);

    auto *subject = new QHBoxLayout;
    lblSubject = boldLabel(QStringLiteral("Sujet : "));
    txtSubject = new QLineEdit(QStringLiteral("Visagerie"));
    subject->addWidget(lblSubject);
    subject->addWidget(txtSubject, 1);
    v->addLayout(subject);
    txtBODY = new QPlainTextEdit;
    txtBODY->setTabChangesFocus(true); // Tab goes to the next control
    txtBODY->setPlainText(QStringLiteral("Bonjour,\n"));
    txtBODY->moveCursor(QTextCursor::End); // what the user writes follows the greeting
    txtBODY->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(txtBODY, 1);
    showAttachments(false);

    // Keyboard: the toolbar's buttons are Tab stops, every enabled control is reached in reading
    // order, and each control is named for screen readers by its label.
    for (QAction *a : {btnEnvoyer, btnJoindre}) {
        // The toolbar creates a button when its action is added, so this lookup must stay after
        // the addAction calls; for an action that is not in the toolbar it gives null.
        QWidget *b = tlbEMAIL->widgetForAction(a);
        b->setObjectName(a == btnEnvoyer ? QStringLiteral("Envoyer") : QStringLiteral("Joindre"));
        b->setFocusPolicy(Qt::TabFocus);
    }
    txtCol_EMail->setBuddy(cboCol_EMail);
    lblFROM->setBuddy(txtFROM);
    lblSubject->setBuddy(txtSubject);
    HfgdSelect->setAccessibleName(QStringLiteral("Destinataires"));
    lstFilesAttach->setAccessibleName(QStringLiteral("Pièces jointes"));
    txtBODY->setObjectName(QStringLiteral("txtBODY"));
    txtBODY->setAccessibleName(QStringLiteral("Message"));
    txtSubject->setObjectName(QStringLiteral("txtSubject"));
    for (QLabel *l : {txtCol_EMail, lblFROM, lblSubject})
        l->buddy()->setAccessibleName(KeyboardAccess::nameFromLabel(l->text()));
    cmdCoche[0]->setObjectName(QStringLiteral("cmdCoche(0)"));
    cmdCoche[1]->setObjectName(QStringLiteral("cmdCoche(1)"));
    // The window has no default button: mail leaves by "Envoyer" alone (clicked, or Space or Enter
    // on it), Enter in the subject goes on to the message and elsewhere presses nothing.
    for (QPushButton *b : cmdCoche)
        b->setAutoDefault(false);
    connect(txtSubject, &QLineEdit::returnPressed, this, [this] { txtBODY->setFocus(Qt::TabFocusReason); });
    // Each call links one pair, so a control added to the window needs its place in this list to
    // be reached in reading order. txtFROM is disabled and Tab passes over it. The calls come once
    // all the controls are in the window's layouts.
    const QList<QWidget *> order = {tlbEMAIL->widgetForAction(btnEnvoyer), tlbEMAIL->widgetForAction(btnJoindre),
                                    cboCol_EMail, txtFROM, HfgdSelect, cmdCoche[0], cmdCoche[1], lstFilesAttach,
                                    txtSubject, txtBODY};
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    // The numbers 1 and 3 are those tlbEMAIL_ButtonClick tests; the two places must agree.
    connect(btnEnvoyer, &QAction::triggered, this, [this] { tlbEMAIL_ButtonClick(1); });
    connect(btnJoindre, &QAction::triggered, this, [this] { tlbEMAIL_ButtonClick(3); });
    connect(cmdCoche[0], &QPushButton::clicked, this, [this] { cmdCoche_Click(0); });
    connect(cmdCoche[1], &QPushButton::clicked, this, [this] { cmdCoche_Click(1); });
    Form_Load(persons);
    // Connected only after Form_Load. Adding the first item to an empty combo box selects it, and
    // with the signal connected that would write 0 over the stored column before Form_Load has
    // read it.
    connect(cboCol_EMail, &QComboBox::currentIndexChanged, this, [this] { cboCol_EMail_Click(); });
    resize(10110 / 15, 8940 / 15);
}

void frmDiffEMAIL::Form_Load(const FlexGridModel &persons)
{
    // What the board lacks of the mailing settings is added first, with a new board's values.
    completeWindowSettings(m_doc, {{QStringLiteral("EMAIL")}, SettingsDefaults::ofProgram(m_board.dataFolder), {}},
                          m_board.save);
    // Read here for display only: the send reads the account again, so a sender changed in the
    // meantime is used although this field still shows the old one.
    const MailAccount account = readMailAccount();
    txtFROM->setText(account.senderName + QStringLiteral(" <") + account.senderAddress + u'>');

    // The free columns: COL 2, 3, then 5 onwards (4 is the photo path).
    cboCol_EMail->clear();
    const QVector<QDomElement> cols = persons::colElements(m_doc);
    // What is stored and sent is the position in this list, not the COL number, and
    // mail::addressColumn turns it back into a grid column. COL 5 is item 2, which addressColumn
    // makes grid column 6, the grid having its hidden sort key as well. A change to this filter
    // needs the same change there.
    for (int i = 2; i < cols.size(); ++i)
        if (i != 4)
            cboCol_EMail->addItem(cols.at(i).attribute(QStringLiteral("NameCOL")));
    const QString stored = readXml(m_doc, QStringLiteral("EMAIL_colonne"));
    bool ok = false;
    const int index = stored.trimmed().isEmpty() ? 0 : stored.trimmed().toInt(&ok);
    // A text that is not a number, a negative one or one past the end falls back to the first
    // column. With three columns in the list, "2" stays 2, while "3", "-1" and "abc" give 0.
    const int chosen = (!stored.trimmed().isEmpty() && !ok) || index < 0 || index > cboCol_EMail->count() - 1 ? 0 : index;
    cboCol_EMail->setCurrentIndex(cboCol_EMail->count() > 0 ? chosen : -1);
    // Called by hand, the signal not being connected yet: the index kept is written back, so a
    // stored value that was refused above is replaced in the document.
    cboCol_EMail_Click();

    // The persons, all ticked, sorted on their shown text without regard to case.
    struct Row {
        QString text;
        QStringList cells; // the person's own row: two persons of one name keep their own addresses
    };
    QVector<Row> rows;
    // Row 0 is the grid's title row.
    for (int r = 1; r < persons.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < persons.Cols(); ++c)
            cells << persons.TextMatrix(r, c);
        rows.append({persons.TextMatrix(r, 0) + Win1252::chr(160) + persons.TextMatrix(r, 1), cells});
    }
    // The cells move with their text, and the stable sort leaves persons whose texts differ only
    // by case, or not at all, in the grid's order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    QStringList texts;
    // The empty first entry stands for the checklist's title row, so that m_cells at r belongs to
    // checklist row r, as recipients() reads it.
    m_cells = {QStringList()};
    for (const Row &r : rows) {
        texts << r.text;
        m_cells.append(r.cells);
    }
    // The texts go in with the order of m_cells. Sorting or removing checklist rows after this
    // point would give persons the addresses of others.
    outputtabs::fillTickedList(*m_model, *HfgdSelect, QStringLiteral("Nom et prénom"),
                                   QStringLiteral("A cocher ou non"), texts, {});
}

void frmDiffEMAIL::cboCol_EMail_Click()
{
    // The index is -1 when the board has no free column; the stored choice is then left as it is.
    if (cboCol_EMail->currentIndex() >= 0)
        writeXml(m_doc, QStringLiteral("EMAIL_colonne"), QString::number(cboCol_EMail->currentIndex()));
}

void frmDiffEMAIL::cmdCoche_Click(int index) { outputtabs::markAll(*m_model, index == 0); }

void frmDiffEMAIL::Cocher_Destinataire(int row, int col) { outputtabs::toggleMark(*m_model, row, col); }

void frmDiffEMAIL::HfgdSelect_MouseDown(Qt::MouseButton button, int row, int col)
{
    // Row 0 is the title and column 0 the person's name, so only a left press on the mark itself
    // changes a tick.
    if (button == Qt::LeftButton && row >= 1 && col >= 1)
        Cocher_Destinataire(row, col);
}

QVector<mail::RecipientRow> frmDiffEMAIL::recipients() const
{
    // Builds copies, so the run does not depend on the checklist once it has started. A row
    // without an entry in m_cells gets an empty list of cells, and so counts as a person without
    // an address.
    QVector<mail::RecipientRow> rows;
    for (int r = 1; r < m_model->Rows(); ++r)
        rows.append({m_model->TextMatrix(r, 0), m_model->TextMatrix(r, 1) == outputtabs::kTickedMark,
                     m_cells.value(r)});
    return rows;
}

void frmDiffEMAIL::showAttachments(bool visible)
{
    // The casts give the braced list one element type; labels and a list widget together would not
    // let the compiler deduce it.
    for (QWidget *w : {static_cast<QWidget *>(lblFilesAttach), static_cast<QWidget *>(lstFilesAttach),
                       static_cast<QWidget *>(lblSizeFileAttach), static_cast<QWidget *>(imgFilesAttach),
                       static_cast<QWidget *>(imgWeight)})
        w->setVisible(visible);
}

void frmDiffEMAIL::lstFilesAttach_KeyDown(int keyCode)
{
    if (keyCode != Qt::Key_Delete)
        return;
    // Stays -1 when nothing is selected, and Delete then does nothing. The search stops at the
    // first selected row, so one press removes one file.
    int index = -1;
    for (int i = 0; i < lstFilesAttach->count(); ++i)
        if (lstFilesAttach->item(i)->isSelected()) {
            index = i;
            break;
        }
    if (index < 0)
        return;
    // takeItem hands the item over to the caller, who must delete it. The same index is then
    // removed from m_paths, which keeps names and paths in step.
    delete lstFilesAttach->takeItem(index);
    m_paths.removeAt(index);
    lblFilesAttach->setText(mail::attachmentCountText(int(m_paths.size())));
    // The total is rounded after each file, so it can differ from the one shown after adding: two
    // files of 1536 bytes left give 4 here (1.5 to 2, then 3.5 to 4), and 3 from sizeAfterAdding.
    const qint64 total = mail::sizeAfterRemoval(m_paths);
    if (total > 0)
        lblSizeFileAttach->setText(mail::Taille_Ko_Mo(total));
    if (m_paths.isEmpty())
        showAttachments(false);
}

void frmDiffEMAIL::Joindre()
{
    CommonDialogRequest req;
    req.kind = CommonDialogRequest::Open;
    req.filter = QStringLiteral("Fichier PDF (*.pdf)");
    const CommonDialogResult chosen = CommonDialog::show(req);
    if (chosen.cancelled || chosen.fileName.isEmpty())
        return;
    const QFileInfo fi(chosen.fileName);
    // A folder or a name that no longer exists is left out without a word.
    if (!fi.isFile())
        return;
    lstFilesAttach->addItem(fi.fileName());
    // The list shows the bare name while the full path is kept for the send, so a later change of
    // working folder does not matter. Joining the same file twice gives two entries.
    m_paths.append(fi.absoluteFilePath());
    lblFilesAttach->setText(mail::attachmentCountText(int(m_paths.size())));
    showAttachments(true);
    const qint64 total = mail::sizeAfterAdding(m_paths);
    if (total > 0)
        lblSizeFileAttach->setText(mail::Taille_Ko_Mo(total));
}

void frmDiffEMAIL::reafficher()
{
    // Qt applies a change of modality only when a window is next shown, so this must come before
    // show(), on a window that is hidden, as Envoyer leaves it.
    setModal(false);
    show();
    raise();
    activateWindow();
}

void frmDiffEMAIL::decharger()
{
    hide();
    // Not a plain delete: this runs inside Envoyer, called from the window's own button, and the
    // object must live until control is back in the event loop.
    deleteLater();
}

void frmDiffEMAIL::reject()
{
    // Esc and the title bar's close button both end here. Closing during a run would delete the
    // window while Envoyer is still using its members.
    if (m_sending)
        return;
    QDialog::reject();
    deleteLater();
}

void frmDiffEMAIL::Envoyer()
{
    // One send at a time: a press that reaches "Envoyer" while this window's messages go or its
    // boxes are open (a click queued before the send started, an action that came in while the
    // window stepped aside) starts nothing. A second send started inside the first would mail its persons twice, end with its own
    // "Message envoyé correctement." and unload the window under the first send.
    if (m_envoyer || ProgramJob::busy())
        return;
    // Covers the whole method, boxes after the run included, whereas the job below ends with the
    // try block. Every return, and an error thrown, resets it.
    const QScopedValueRollback<bool> once(m_envoyer, true);
    hide();
    const QVector<mail::RecipientRow> rows = recipients();
    // Also true for an empty checklist, which gets the same message.
    if (std::none_of(rows.begin(), rows.end(), [](const mail::RecipientRow &r) { return r.ticked; })) {
        MsgBox(QStringLiteral("Aucune personne n'a été sélectionnée."), vbInformation, kEnvoiTitle);
        reafficher();
        return;
    }
    bool failed = false;
    mail::RecipientRun run;
    try {
        // While the messages go, the program's windows refuse input (the progress window and the
        // run's own boxes take theirs), and this window stays loaded. The job and the sending flag
        // end with the run, also when an error is thrown out of it.
        const ProgramJob job;
        const QScopedValueRollback<bool> sending(m_sending, true);
        run = mail::Envoi_Mail_Destinataires(rows, cboCol_EMail->currentIndex(), txtSubject->text(),
                                             txtBODY->toPlainText(), m_paths, failed);
    } catch (...) {
        reafficher(); // the window comes back with its contents, and closes again
        throw;
    }
    // Tested before the count: after a failure `sent` may be 0 too, and the message below would
    // then blame missing addresses. The run has already shown its own box, so the window just
    // comes back with its ticks, text and files, even if some messages were accepted.
    if (failed) {
        reafficher();
        return;
    }
    // Nothing failed and somebody was ticked, so a count of 0 can only mean that no ticked person
    // had an address.
    if (run.sent == 0) {
        MsgBox(QStringLiteral("Aucun message n'a été envoyé : les personnes cochées n'ont pas d'adresse dans la "
                              "colonne choisie."),
               vbInformation, kEnvoiTitle);
        reafficher();
        return;
    }
    MsgBox(mail::recipientsEndText(run), vbInformation, kEnvoiTitle);
    decharger();
}

void frmDiffEMAIL::tlbEMAIL_ButtonClick(int index)
{
    if (index == 1)
        Envoyer();
    else if (index == 3)
        Joindre();
}

void frmDiffEMAIL::Form_KeyDown(int keyCode)
{
    if (keyCode != Qt::Key_F1)
        return;
    hide();
    Help::HHDisplayTopicID(kHelpTopic);
}

void frmDiffEMAIL::keyPressEvent(QKeyEvent *event)
{
    // Gets F1 when the control with the focus has not used it; other keys keep the dialog's usual
    // handling, Esc among them.
    if (event->key() == Qt::Key_F1) {
        Form_KeyDown(event->key());
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmDiffEMAIL::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_F1) {
            Form_KeyDown(ke->key());
            // Returning true ends the event here, so F1 does not go on to keyPressEvent and open
            // the help a second time.
            return true;
        }
        if (watched == lstFilesAttach && ke->key() == Qt::Key_Delete) {
            lstFilesAttach_KeyDown(ke->key());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ombrix::services
