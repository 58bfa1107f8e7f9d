/*
 * Offers three ways to start a new board and carries out only the first itself. Picking an option
 * enables or greys the name fields; the start button then either creates the empty board and
 * closes on success, or records which import was picked and closes. runWizard() reads that record
 * after the modal run and opens the matching import dialog.
 */
#include "import/forms/FrmWizard.h"

#include "import/forms/FrmImportTXT.h"
#include "platform/xml/Utf8.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ombrix::import {

namespace {
// The font is copied, made bold and set back, since font() gives no writable access. Wrapping lets
// a long caption take several lines instead of widening the dialog.
QLabel *bold(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}
} // namespace

void showTextImport(const NewBoardWindow &window, QWidget *parent)
{
    FrmImportTXT dlg(window, parent);
    dlg.exec();
}

FrmWizard::FrmWizard(const NewBoardWindow &window, std::function<void()> openExcelImport, QWidget *parent)
    : ImportDialog(3700, u("Assistant de création de visageries"), parent), m_window(window),
      m_openExcelImport(std::move(openExcelImport))
{
    auto *root = new QVBoxLayout(this);
    m_lbl[3] = bold(u("Souhaitez-vous ?"), this);
    root->addWidget(m_lbl[3]);
    const char *options[] = {"Créer votre visagerie en saisissant les données ligne par ligne",
                             "Importer vos données depuis une feuille Excel",
                             "Importer vos données depuis un fichier texte"};
    for (int i = 0; i < 3; ++i) {
        m_opt[size_t(i)] = new QRadioButton(u(options[i]), this);
        m_opt[size_t(i)]->setObjectName(QStringLiteral("optWizard(%1)").arg(i));
        root->addWidget(m_opt[size_t(i)]);
        connect(m_opt[size_t(i)], &QRadioButton::clicked, this, [this, i] { optWizard_Click(i); });
    }
    // setChecked() does not emit clicked(), so optWizard_Click() does not run here; the name
    // fields are enabled from their creation, which already suits option 0.
    m_opt[0]->setChecked(true);
    m_opt[1]->setEnabled(bool(m_openExcelImport));
    root->addSpacing(8);
    m_lbl[0] = bold(u("Nom de sauvegarde de votre fichier visagerie : "), this);
    root->addWidget(m_lbl[0]);
    m_txtNameFile = new QLineEdit(this);
    m_txtNameFile->setObjectName(QStringLiteral("txtNameFile"));
    root->addWidget(m_txtNameFile);
    m_lbl[1] = bold(u("Noms des colonnes à créer :"), this);
    root->addWidget(m_lbl[1]);
    m_lbl[2] = bold(u("(hors colonnes Nom, Prénom et Répertoire photographie)"), this);
    root->addWidget(m_lbl[2]);
    m_txtNameCol = new QPlainTextEdit(this);
    m_txtNameCol->setTabChangesFocus(true); // Tab goes to the next control
    m_txtNameCol->setObjectName(QStringLiteral("txtNameCol"));
    m_txtNameCol->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_txtNameCol->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtNameCol->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtNameCol->setFixedHeight(140);
    // Named by the title above it, not by the remark just between them (which says it in addition).
    m_txtNameCol->setAccessibleName(u("Noms des colonnes à créer"));
    m_txtNameCol->setAccessibleDescription(u("(hors colonnes Nom, Prénom et Répertoire photographie)"));
    root->addWidget(m_txtNameCol);
    m_cmdWizard = new QPushButton(u("Lancer la création"), this);
    m_cmdWizard->setObjectName(QStringLiteral("cmdWizard"));
    root->addWidget(m_cmdWizard, 0, Qt::AlignHCenter);
    connect(m_cmdWizard, &QPushButton::clicked, this, [this] { cmdWizard_Click(); });
    setMinimumWidth(480);
    fixSizeAndCentre();
}

// Labels 0 to 2 belong to the empty board and follow the choice; label 3 is the question above the
// options and stays enabled. Disabled fields keep their text, so coming back to option 0 loses
// nothing typed.
void FrmWizard::optWizard_Click(int index)
{
    const bool on = index == 0;
    m_txtNameFile->setEnabled(on);
    m_txtNameCol->setEnabled(on);
    for (int i = 0; i < 3; ++i)
        m_lbl[size_t(i)]->setEnabled(on);
}

void FrmWizard::cmdWizard_Click()
{
    if (m_opt[0]->isChecked()) {
        // A board typed line by line: the wizard closes once the board is made.
        if (Nouveau_Fichier_Vide(m_txtNameFile->text(), m_txtNameCol->toPlainText(), m_window)) {
            m_chosen = 0;
            accept();
        }
        // When no board was made the wizard stays open with its fields as typed, and m_chosen is
        // left alone.
        return;
    }
    // The import dialogs open once the wizard has closed (runWizard).
    if (m_opt[1]->isChecked() && m_openExcelImport)
        m_chosen = 1;
    else if (m_opt[2]->isChecked())
        m_chosen = 2;
    else
        return;
    accept();
}

void runWizard(const NewBoardWindow &window, const std::function<void()> &openExcelImport, QWidget *parent)
{
    // Stays -1 when the wizard is closed without a start; -1 and 0 both open nothing below, 0
    // because the board is already made. The inner block destroys the wizard before an import
    // dialog appears, so the choice must be copied out first.
    int chosen = -1;
    {
        FrmWizard wizard(window, openExcelImport, parent);
        wizard.exec();
        chosen = wizard.chosen();
    }
    if (chosen == 1 && openExcelImport)
        openExcelImport();
    else if (chosen == 2)
        showTextImport(window, parent);
}

} // namespace ombrix::import
