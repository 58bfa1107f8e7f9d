// The preferences dialog's loading and its reactions to the user.
#include "prefs/forms/FrmPref.h"

#include "core/AppState.h"
#include "core/routines/Colours.h"
#include "core/routines/StringRoutines.h"
#include "platform/boxes/CommonDialog.h"
#include "platform/grid/FixedRowProxy.h"
#include "platform/desktop/Help.h"
#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"
#include "platform/desktop/Units.h"
#include "platform/access/KeyboardAccess.h"
#include "platform/pictures/UprightPhoto.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace ombrix::prefs {

namespace {
// The sources hold UTF-8 text, so accented messages go through here to reach the screen intact.
QString u(const char *s) { return QString::fromUtf8(s); }

// Red is in the low byte, then green, then blue: 0xFF8000 gives red 0, green 128, blue 255.
QColor qColorOf(std::int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QString css(std::int32_t c) { return qColorOf(c).name(); }
} // namespace

// Reads one form and pours it into the controls. Setting a control here can run the same reactions
// as a user's change, so where one value drives another, the stored value is written last.
void FrmPref::charger()
{
    const QString &ini = m_ctx.iniFile;
    const QDomDocument &doc = m_ctx.document();
    // Kept as the count that followColumns compares with later.
    m_nbrColonnesLibres = m_ctx.freeColumnCount();
    const PreferencesForm f = chargerFormulaire(ini, appState(), doc, m_nbrColonnesLibres);

    m_chkColorGrid->setChecked(f.colourRows);
    paintPreview(f.apercu);
    fillColumns(f.colonnes);
    for (int i = 0; i < kPreferenceOptionCount; ++i)
        m_chkOption[size_t(i)]->setChecked(f.options[size_t(i)]);
    // The editor separates lines with a bare line feed; formulaire puts the carriage returns back.
    m_txtCasse->setPlainText(QString(f.particles).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    // Each default photo on its own: one that cannot be shown leaves the others and the rest of the
    // dialog loaded.
    QStringList missing;
    for (int k = 0; k < kDefaultPhotoCount; ++k) {
        const QString path = defaultPhotoOnLoad(ini, k, m_ctx.programFolder);
        afficherPhoto(k, path);
        // afficherPhoto clears the label when it gets no image, so an empty pixmap is the sign of
        // failure here.
        if (m_picPhoto[size_t(k)]->pixmap().isNull())
            missing << path;
    }

    m_txtMail->setText(f.compte.senderAddress);
    m_txtUserName->setText(f.compte.senderName);
    m_txtSMTP->setText(f.compte.smtpHost); // the presets run here; the stored port and SSL follow
    m_txtPortSMTP->setText(f.compte.port);
    m_chkAuthSMTP->setChecked(f.compte.authentication);
    // Called directly because a check box emits no signal when setChecked leaves its state as it
    // was; the login fields must match in that case too.
    applyAuthentication();
    m_txtLoginSMTP->setText(f.compte.login);
    m_txtPasswordSMTP->setText(f.compte.password);
    m_chkSSL->setChecked(f.compte.ssl);

    // Told once for all the photos, after every control is filled.
    if (!missing.isEmpty())
        MsgBox(u("Erreur dans le module frmPref_Load\r\nErreur n°53 : Fichier introuvable : ") + missing.join(u(", ")),
               vbCritical);
}

// An index out of range goes to the nearest tab: with five tabs, 7 shows tab 4 and -1 shows tab 0.
void FrmPref::setTab(int tab) { m_tabs->setCurrentIndex(qBound(0, tab, m_tabs->count() - 1)); }

int FrmPref::tab() const { return m_tabs->currentIndex(); }

namespace {
// A mark of "A afficher": its text stays the stored mark ("þ" or "q"); it tells its state as a
// check box does, and a screen reader hears the state in words, never the mark.
class MarkItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    // The state is worked out from the text at each request, so setText alone changes both the box
    // drawn and the words spoken. A check state stored in the item would not be read back.
    QVariant data(int role) const override
    {
        if (role == Qt::CheckStateRole)
            return text() == tickedMark() ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::AccessibleTextRole) // its name alone: a description would be read again
            return FixedRowProxy::spokenMark(text() == tickedMark());
        return QTableWidgetItem::data(role);
    }
};
} // namespace

// Rebuilds every row. The table owns the items and deletes those that setItem replaces, so no item
// pointer may be kept across a call. `m_rows` must be set along with the table, since shownColumns
// pairs the two by row number.
void FrmPref::fillColumns(const QVector<ColumnRow> &rows)
{
    m_rows = rows;
    m_flgNameCol->setRowCount(int(rows.size()));
    QFont marks = m_flgNameCol->font();
    marks.setPointSize(14);
    for (int r = 0; r < rows.size(); ++r) {
        auto *current = new QTableWidgetItem(rows[r].currentLabel);
        // Enabled only: the current label can be neither selected nor edited, unlike the new label
        // beside it.
        current->setFlags(Qt::ItemIsEnabled);
        current->setBackground(palette().button());
        m_flgNameCol->setItem(r, 0, current);
        auto *next = new QTableWidgetItem(rows[r].newLabel);
        next->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        m_flgNameCol->setItem(r, 1, next);
        auto *mark = new MarkItem(rows[r].marque);
        mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        mark->setTextAlignment(Qt::AlignCenter);
        mark->setFont(marks);
        m_flgNameCol->setItem(r, 2, mark);
    }
}

// Starts from a copy of `m_rows`, so the current labels are kept, and overlays what the user can
// change: the new label, cleaned and trimmed, and the mark. It reads the items, so text still in
// an open editor is not included.
QVector<ColumnRow> FrmPref::shownColumns() const
{
    QVector<ColumnRow> rows = m_rows;
    for (int r = 0; r < rows.size() && r < m_flgNameCol->rowCount(); ++r) {
        rows[r].newLabel = cleanColumnName(m_flgNameCol->item(r, 1)->text()).trimmed();
        rows[r].marque = m_flgNameCol->item(r, 2)->text();
    }
    return rows;
}

// Compares the board's columns with those the list was filled from, by number, free count and
// current label. When they differ, the labels and marks already entered are carried over to the
// new rows.
void FrmPref::followColumns()
{
    const QDomDocument &doc = m_ctx.document();
    const int n = m_ctx.freeColumnCount();
    const QVector<ColumnRow> now = readColumns(doc, n);
    bool same = now.size() == m_rows.size() && n == m_nbrColonnesLibres;
    for (int r = 0; same && r < now.size(); ++r)
        same = now[r].currentLabel == m_rows[r].currentLabel;
    // Leaving here keeps the table untouched, with any editor open in it, so a command that
    // changes no column does not disturb typing.
    if (same)
        return;
    // Has to come before shownColumns, which would otherwise miss the text being typed.
    m_flgNameCol->setCurrentCell(-1, -1); // commits an edit in progress
    m_nbrColonnesLibres = n;
    // The qualifier is needed: without it the name would find this member function instead of the
    // free one.
    fillColumns(prefs::followColumns(shownColumns(), doc, n));
}

void FrmPref::flgNameCol_MarkPressed(int row)
{
    if (row < 0 || row >= m_flgNameCol->rowCount())
        return;
    QTableWidgetItem *mark = m_flgNameCol->item(row, 2);
    mark->setText(toggleMark(mark->text()));
}

// Colours the sample grid and records the set in `m_apercu`, which formulaire later returns.
// Changes go through here so that what is shown and what is saved stay the same.
void FrmPref::paintPreview(const PreviewColours &c)
{
    m_apercu = c;
    for (int r = 0; r < 6; ++r) {
        // Six rows repeat three line colours: rows 0 and 3 use the first, rows 2 and 5 the third.
        // A line without a colour is painted white.
        const std::optional<std::int32_t> line = c.lignes[size_t(r % 3)];
        for (int col = 0; col < 4; ++col)
            m_flgColors->item(r, col)->setBackground(line ? QBrush(qColorOf(*line)) : QBrush(Qt::white));
    }
    m_flgColors->setStyleSheet(QStringLiteral("QTableWidget { background-color: %1; }"
                                              "QHeaderView::section { background-color: %2; border: 1px solid gray; }")
                                   .arg(css(c.fond), css(c.entete)));
    // Only the rows hold cells: the background shows below them.
    m_flgColors->verticalHeader()->setDefaultSectionSize(m_flgColors->height() / 9);
}

PreviewColours FrmPref::apercuAffiche() const { return m_apercu; }

// The chosen radio button says which colour to change: 0 the header, 1 to 3 the lines, 4 the
// background. With none checked, the header is taken. Only the preview changes; the colours leave
// the dialog with the form.
void FrmPref::cmdPalette_Click()
{
    int target = 0;
    for (int i = 0; i < 5; ++i)
        if (m_optColor[size_t(i)]->isChecked())
            target = i;
    m_customColours.clear();
    // Filled afresh on each opening with a grey ramp from 15 to 240, so custom colours do not last
    // from one use to the next.
    for (int k = 0; k < 16; ++k)
        m_customColours << QColor(15 * (k + 1), 15 * (k + 1), 15 * (k + 1));
    PreviewColours c = m_apercu;
    // Button 2 reads `lignes[1]`. A line without a colour opens the chooser on white, and gets a
    // colour of its own once the choice is accepted.
    std::int32_t initial = target == 0 ? c.entete : target == 4 ? c.fond : c.lignes[size_t(target - 1)].value_or(0xFFFFFF);
    if (!chooseColour(initial, &m_customColours))
        return;
    if (target == 0)
        c.entete = initial;
    else if (target == 4)
        c.fond = initial;
    else
        c.lignes[size_t(target - 1)] = initial;
    paintPreview(c);
}

void FrmPref::cmdColor_Click() { paintPreview(defaultColours(appState())); }

// Takes the size from the reader first, works out the box, then decodes at that size in pixels.
// The stored box changes only on success; a failure empties the label and leaves the box as it
// was.
void FrmPref::afficherPhoto(int k, const QString &path)
{
    QLabel *pic = m_picPhoto[size_t(k)];
    // Upright, decoded at the size of its box.
    PhotoReader reader(path);
    const QSize size = reader.size();
    const QSize box = photoPreviewSize(m_photoBox[size_t(k)], size);
    // A very narrow picture could round to 0 pixels on one side; at least 1 is kept so that the
    // size stays usable.
    const QSize shown(qMax(1, Units::twipsToPixels(box.width())), qMax(1, Units::twipsToPixels(box.height())));
    const QImage img = size.isValid() ? reader.read(shown) : QImage();
    if (img.isNull()) {
        pic->clear();
        return;
    }
    m_photoBox[size_t(k)] = box;
    pic->setPixmap(QPixmap::fromImage(img));
    pic->resize(shown);
}

// The path goes to the ini file at once, so leaving with Escape does not undo it. The checks come
// first: a cancelled choice or an unreadable file leaves both photo and setting alone.
void FrmPref::picPhoto_Click(int k)
{
    CommonDialogRequest req;
    req.kind = CommonDialogRequest::Open;
    req.filter = u("Fichiers image (*.jpg)");
    const CommonDialogResult res = CommonDialog::show(req);
    if (res.cancelled || res.fileName.isEmpty())
        return;
    if (!PhotoReader(res.fileName).canRead())
        return; // no picture: nothing changes, no message
    // afficherPhoto stores the fitted size back into the box, so the full square is restored
    // first; otherwise the new photo would be fitted into what the previous one left.
    m_photoBox[size_t(k)] = QSize(kPhotoBoxTwips, kPhotoBoxTwips);
    afficherPhoto(k, res.fileName);
    const IniKey &key = defaultPhotoKey(k);
    EcrireINI(m_ctx.iniFile, key.section, key.key, res.fileName);
}

// Stores the built-in path under the same key that picPhoto_Click writes, also at once.
void FrmPref::cmdKillPhoto_Click(int k)
{
    const QString builtIn = builtInPhoto(k, m_ctx.programFolder);
    const IniKey &key = defaultPhotoKey(k);
    EcrireINI(m_ctx.iniFile, key.section, key.key, builtIn);
    afficherPhoto(k, builtIn);
}

// A server without a preset leaves the port and SSL as they are, so values entered by hand
// survive.
void FrmPref::appliquerPresetSmtp()
{
    if (const std::optional<SmtpPreset> p = presetSmtp(m_txtSMTP->text())) {
        m_txtPortSMTP->setText(p->port);
        m_chkSSL->setChecked(p->ssl);
    }
}

// Only greys the fields. Their text stays, and formulaire still reads it with authentication off.
void FrmPref::applyAuthentication()
{
    const bool on = m_chkAuthSMTP->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_txtLoginSMTP), static_cast<QWidget *>(m_txtPasswordSMTP),
                       static_cast<QWidget *>(m_lblLogin), static_cast<QWidget *>(m_lblPassword)})
        w->setEnabled(on);
}

// The reverse of charger. The photos are absent because their own handlers save them.
PreferencesForm FrmPref::formulaire() const
{
    PreferencesForm f;
    for (int i = 0; i < kPreferenceOptionCount; ++i)
        f.options[size_t(i)] = m_chkOption[size_t(i)]->isChecked();
    // Turns "a\nb" back into "a\r\nb", the line ends that charger took out.
    f.particles = m_txtCasse->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    f.colourRows = m_chkColorGrid->isChecked();
    f.apercu = m_apercu;
    f.colonnes = shownColumns();
    f.compte.senderAddress = m_txtMail->text();
    f.compte.senderName = m_txtUserName->text();
    f.compte.smtpHost = m_txtSMTP->text();
    f.compte.port = m_txtPortSMTP->text();
    f.compte.authentication = m_chkAuthSMTP->isChecked();
    f.compte.login = m_txtLoginSMTP->text();
    f.compte.password = m_txtPasswordSMTP->text();
    f.compte.ssl = m_chkSSL->isChecked();
    return f;
}

// The order matters: end the edit, match the list to the board, check the port, and only then read
// the form. A refused port returns with the dialog still open and nothing saved.
void FrmPref::cmdOK_Click()
{
    m_flgNameCol->setCurrentCell(-1, -1); // the label being typed counts
    followColumns();
    // A port that is no port is refused before anything is saved: the box says why, and the focus
    // goes back to the port, its text selected, on its tab.
    const QString problem = portProblem(m_txtPortSMTP->text());
    if (!problem.isEmpty()) {
        MsgBox(problem, vbExclamation, u("OMBRIX - Port du serveur SMTP"));
        // The tab is found by looking for the page that holds the field, so moving the field or
        // reordering the tabs needs no change here. It is shown before the focus is set, as a
        // field on a hidden page cannot be seen to take it.
        for (int i = 0; i < m_tabs->count(); ++i)
            if (m_tabs->widget(i)->isAncestorOf(m_txtPortSMTP))
                m_tabs->setCurrentIndex(i);
        m_txtPortSMTP->setFocus(Qt::OtherFocusReason);
        m_txtPortSMTP->selectAll();
        return;
    }
    // A copy taken before the save runs, so nothing the save does to the board or the controls can
    // alter it.
    const PreferencesForm f = formulaire();
    hide();
    // Calling an empty std::function would throw, so a context without a save just closes.
    if (m_ctx.save)
        m_ctx.save(f);
    close();
}

// The cell is made current first, so that the keyboard stays on this row when the editor closes.
void FrmPref::flgNameCol_Edit(int row)
{
    if (row < 0 || row >= m_flgNameCol->rowCount())
        return;
    m_flgNameCol->setCurrentCell(row, 1);
    m_flgNameCol->editItem(m_flgNameCol->item(row, 1));
}

// Returning true stops the event there; the rest goes on to QDialog.
bool FrmPref::eventFilter(QObject *watched, QEvent *event)
{
    // Enter, F2 or Space on a row's labels opens its new label's editor, the caret at the end; a letter
    // there does nothing (no key wipes a label). On the mark, Enter is the window's (Valider) and Space
    // ticks (`CheckCells`).
    // (A key that reaches the list from its open editor finds the editor focused: not for us.)
    if (watched == m_flgNameCol && event->type() == QEvent::KeyPress && m_flgNameCol->hasFocus()) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Keys of the numeric keypad carry their own modifier and count as plain.
        const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
        const bool opens = KeyboardAccess::isEnterKey(key)
                           || (plain && (key->key() == Qt::Key_F2 || key->key() == Qt::Key_Space));
        const bool onLabel = m_flgNameCol->currentRow() >= 0 && m_flgNameCol->currentColumn() >= 0
                             && m_flgNameCol->currentColumn() <= 1;
        if (opens && onLabel) {
            flgNameCol_Edit(m_flgNameCol->currentRow());
            return true;
        }
        // Combinations with Ctrl, Alt or Meta are let through, so shortcuts still work on a label.
        const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint()
                           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (typed && onLabel)
            return true;
    }
    // Option 8 has its text in a separate label, recognised by its object name; a click on it acts
    // as a click on the box.
    if (event->type() == QEvent::MouseButtonPress && watched->objectName() == QLatin1String("lblOption8")) {
        m_chkOption[8]->toggle();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        for (int k = 0; k < kDefaultPhotoCount; ++k) {
            if (watched == m_picPhoto[size_t(k)]) {
                picPhoto_Click(k);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Escape takes the same close() as the end of cmdOK_Click, without saving the form. Keys not
// handled here keep QDialog's behaviour.
void FrmPref::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        Help::HHDisplayTopicID(kHelpTopic);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ombrix::prefs
