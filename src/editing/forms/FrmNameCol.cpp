/*
 * Shows the names of the free columns twice, in a fixed list and in an editable text, and remaps
 * the board to the edited text. On validation the text is parsed, then checked for a minimum
 * count, for repeated names and for a real difference from the fixed list. A failed check returns
 * with the dialog still up and the text kept. After the checks the dialog hides, and
 * table::Deplace_Colonnes does the work under a ProgramJob.
 */
#include "editing/forms/FrmNameCol.h"

#include "core/board/BoardDocument.h"
#include "editing/table/ColumnRemap.h"
#include "editing/table/TableColumns.h"
#include "persons/PersonGrid.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "platform/desktop/Units.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace ombrix {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }
int px(int twips) { return Units::twipsToPixels(twips); }

QLabel *label(QWidget *parent, const QString &text, int x, int y, int w, int h, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    l->setGeometry(px(x), px(y), px(w), px(h));
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}
// The list of names takes text alone from the clipboard, as it stands: plain text, or else the
// source of a Markdown text (which the text box would otherwise lay out as rich text, losing its
// marks); a picture, HTML alone or an empty clipboard leave the list as it is.
class ColumnListBox : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Paste and drop ask this first, so the formats accepted here must match those that
    // insertFromMimeData can read.
    bool canInsertFromMimeData(const QMimeData *source) const override
    {
        return source && (source->hasText() || source->hasFormat(QStringLiteral("text/markdown")));
    }
    void insertFromMimeData(const QMimeData *source) override
    {
        // This override replaces the base handling completely, so it has to test for read-only
        // itself.
        if (!source || isReadOnly())
            return;
        QString text = source->text();
        if (text.isEmpty() && source->hasFormat(QStringLiteral("text/markdown")))
            text = QString::fromUtf8(source->data(QStringLiteral("text/markdown")));
        // Inserting an empty text would still remove the selected text, so nothing is called when
        // both sources are empty.
        if (!text.isEmpty())
            insertPlainText(text);
    }
};
} // namespace

FrmNameCol::FrmNameCol(const TableDialogContext &ctx, QWidget *parent)
    : TableDialog(2900, u("Insérer/Supprimer/Déplacer des colonnes"), parent), m_ctx(ctx)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    label(this,
          u("Vous pouvez à partir de la zone de droite de cette fenêtre, ajouter, insérer, supprimer, déplacer ou "
            "intervertir une ou plusieurs colonnes."),
          120, 120, 3000, 900);
    auto *warn1 = new QLabel(this);
    warn1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    warn1->setGeometry(px(120), px(1140), 32, 32);
    label(this,
          u("Pour renommer une colonne, vous devez le faire depuis le menu Outils > Préférences. Vous risquez de perdre "
            "vos données si vous le faites depuis cette fenêtre."),
          720, 1080, 2400, 1200);
    auto *warn2 = new QLabel(this);
    warn2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    warn2->setGeometry(px(120), px(2460), 32, 32);
    label(this,
          u("Attention ! cette procédure peut prendre plusieurs minutes en fonction de la taille du visagerie à "
            "traiter."),
          720, 2400, 2400, 900);
    label(this, u("Liste des colonnes actuelles"), 3300, 120, 2600, 255, true);
    m_current = new QListWidget(this);
    m_current->setObjectName(QStringLiteral("lsbListeCol"));
    m_current->setGeometry(px(3300), px(420), px(2600), px(3000));
    m_current->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    label(this, u("Liste des colonnes modifiées"), 6100, 120, 2600, 255, true);
    m_text = new ColumnListBox(this);
    m_text->setTabChangesFocus(true); // Tab goes to the next control
    m_text->setObjectName(QStringLiteral("txtListeCol"));
    m_text->setGeometry(px(6100), px(420), px(2600), px(3000));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_ok = new QPushButton(u("Valider"), this);
    m_ok->setGeometry(px(4400), px(3600), px(1800), px(375));
    m_close = new QPushButton(u("Fermer"), this);
    m_close->setGeometry(px(6500), px(3600), px(1800), px(375));
    setSizeTwips(8820, 4140);

    const QStringList titles = table::columnEntryTitles(ctx.pg->board().DocXML(), ctx.pg->Nbr_Colonnes_Libres());
    QStringList names;
    // Entry 2 is left out, so from there on a row is one less than its entry index: five titles
    // give four names, and row 2 holds entry 3. Rows of this list therefore must not be passed to
    // table::gridColOfEntry as they are.
    for (int i = 0; i < titles.size(); ++i)
        if (i != 2) // the photo path is no free column
            names << titles[i];
    m_current->addItems(names);
    // Both boxes start from the same names. The fixed list then serves as the reference that
    // cmdOK_Click compares the edited text with.
    m_text->setPlainText(names.join(QLatin1Char('\n')));
    connect(m_ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmNameCol::cmdOK_Click()
{
    const QString text = m_text->toPlainText();
    // Catches a blank text before the confirmation is asked; the real count is made later, on the
    // parsed names.
    if (text.trimmed().isEmpty()) {
        MsgBox(u("Vous devez laisser au moins deux colonnes."), vbInformation);
        return;
    }
    // The dialog stays up behind the questions (hiding a modal dialog would end it), so it is
    // there again, text unchanged, when a check sends the user back to the list.
    if (MsgBox(u("Etes-vous sûr de vouloir effectuer cette opération sur les colonnes ?"), vbYesNo + vbQuestion + vbDefaultButton2,
               u("Ombrix - Traiteemnt sur colonnes")) != vbYes) {
        return;
    }
    // From here on the checks and the remap use the parsed names, not the raw text, so what is
    // checked is what gets applied.
    const QStringList names = table::readColumnList(text);
    // The minimum of two does not count the name, first name and photo path, which are not in this
    // list.
    if (names.size() < 2) {
        MsgBox(u("Vous devez laisser au minimum 2 colonnes en plus\r\nde celles des Nom, Prénom et Répertoire "
                 "Photographie.\r\nVeuillez modifier votre sélection."),
               vbInformation, u("OMBRIX - Erreur sur le nombre minimal de colonnes"));
        return;
    }
    QStringList current;
    for (int i = 0; i < m_current->count(); ++i)
        current << m_current->item(i)->text();
    // An empty answer lets the list through; otherwise it is the name to show in the message.
    const QString twice = table::duplicateName(names, current);
    if (!twice.isEmpty()) {
        MsgBox(u("La colonne « ") + twice + u(" » existe déjà : elle figure plusieurs fois dans la liste.\r\n")
                   + u("Chaque colonne doit porter un nom différent.\r\nVeuillez modifier votre sélection."),
               vbInformation, u("OMBRIX - Erreur sur le nom des colonnes"));
        return;
    }
    // The list is unchanged when the count equals the number of free columns and the names match
    // row by row. The second size test keeps names[i] within bounds in the loop. Letter case is
    // ignored: against A, B, C the text a, b, c counts as the same, while B, A, C differs at row 0
    // and stops the loop.
    bool same = names.size() == m_ctx.pg->Nbr_Colonnes_Libres() && names.size() >= m_current->count();
    for (int i = 0; same && i < m_current->count(); ++i)
        same = names[i].compare(m_current->item(i)->text(), Qt::CaseInsensitive) == 0;
    // Nothing to move: the dialog closes as accepted without starting a job or refreshing the
    // window.
    if (same) {
        accept();
        return;
    }
    if (ProgramJob::busy())
        return; // asked while another job runs: nothing starts
    // Hidden after the last test that can send the user back, because hiding ends a modal dialog.
    hide();
    table::RemapResult r;
    {
        const ProgramJob job; // the program's windows refuse input until the columns are moved
        // The rebuildGrid callback is handed over to the remap and is not called from here, unlike
        // refreshWindow.
        r = table::Deplace_Colonnes(*m_ctx.pg, names, frmWait(), m_ctx.rebuildGrid);
    }
    // The message comes first and the window is refreshed once it is closed. Both a failed and a
    // successful remap go on to the refresh and to accept().
    if (!r.message.isEmpty())
        MsgBox(r.message, vbCritical);
    if (m_ctx.refreshWindow)
        m_ctx.refreshWindow();
    accept();
}

} // namespace ombrix
