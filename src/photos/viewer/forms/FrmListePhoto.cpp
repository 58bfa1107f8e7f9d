/*
 * Builds a fixed-size dialog with a list of paths above a yes/no question, and registers the
 * callback that runs it. The callback blocks in exec until the dialog closes, then reads the
 * answer from a flag and ignores the dialog's result code. As the flag starts true, closing by
 * Escape also means going on.
 */
#include "photos/viewer/forms/FrmListePhoto.h"

#include "photos/viewer/MissingPhotos.h"
#include "platform/xml/Utf8.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrix::photos {

FrmListePhoto::FrmListePhoto(const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmListePhoto"));
    setWindowTitle(u("Erreur sur chemin d'accés à des photographies"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u("Les chemins d'accés aux photographies listés ci-dessous ne sont plus valides :"), this));
    m_txt = new QPlainTextEdit(this);
    m_txt->setTabChangesFocus(true); // Tab goes to the next control
    m_txt->setObjectName(QStringLiteral("txtListePhoto"));
    m_txt->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_txt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txt->setPlainText(text);
    m_txt->setMinimumSize(465, 77); // 6975 x 1155 twips
    layout->addWidget(m_txt, 1);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u("Voulez-vous tout de même poursuivre l'opération  ?"), this), 1);
    static const char *captions[] = {"Oui", "Non"};
    for (int i = 0; i < 2; ++i) {
        m_choix[i] = new QPushButton(u(captions[i]), this);
        m_choix[i]->setObjectName(QStringLiteral("cmdChoix%1").arg(i));
        // Buttons in a QDialog are auto-default unless told otherwise; with this off, Enter
        // presses neither of them.
        m_choix[i]->setAutoDefault(false);
        // i is captured by value because the loop variable is gone by the time of a click.
        connect(m_choix[i], &QPushButton::clicked, this, [this, i] { cmdChoix_Click(i); });
        row->addWidget(m_choix[i]);
    }
    layout->addLayout(row);
    resize(485, 153); // 7275 x 2295 twips
}

void FrmListePhoto::cmdChoix_Click(int index)
{
    // Both buttons accept the dialog, so this flag alone tells them apart.
    m_poursuivre = index == 0;
    accept();
}

void installListePhotoWindow()
{
    setListePhotoWindow([](const QString &text) {
        // The window is on the stack and outlives exec, so the answer can still be read below.
        FrmListePhoto w(text, QApplication::activeWindow());
        w.exec();
        return w.Poursuivre_Sans_Photo();
    });
}

} // namespace ombrix::photos
