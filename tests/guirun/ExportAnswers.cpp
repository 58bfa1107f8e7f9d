#include "ExportAnswers.h"

#include "GuiSteps.h"
#include "outputs/tabs/forms/ChoiceWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace ombrix::guirun {

void chooseFile(QFileDialog *fd, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    // As a person types a name: the file the dialog proposed, selected in its list once its folder
    // has been read (at once on a quiet machine, after a while on a busy one), is no longer the one
    // chosen. The dialog takes a selected file over the name typed unless the name's field has the
    // focus, which it has when typed into.
    for (QAbstractItemView *list : fd->findChildren<QAbstractItemView *>())
        if (list->selectionModel())
            list->selectionModel()->clearSelection();
    if (auto *name = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    else
        fd->selectFile(path);
    QMetaObject::invokeMethod(fd, "accept");
}

void answerExport(GuiDriver &d, const char *exportDialog, const QString &file)
{
    QWidget *m = d.modalInFront();
    if (!m || modalOfClass(exportDialog) || modalOfClass("FrmWait"))
        return;
    if (auto *choice = qobject_cast<outputtabs::ChoiceWindow *>(m)) {
        // Once: its start button runs the whole export before the window goes.
        static QPointer<QWidget> started;
        if (started == choice)
            return;
        started = choice;
        if (!choice->cmdCoche[0] || !choice->cmdPrint || !choice->cmdPrint->isEnabled()) {
            d.fail(QStringLiteral("the choice window has no \"Tout coché\" or no enabled start button"));
            return;
        }
        std::printf("choice window: \"%s\", then \"%s\"\n", qUtf8Printable(choice->cmdCoche[0]->text()),
                    qUtf8Printable(choice->cmdPrint->text()));
        std::fflush(stdout);
        QTest::mouseClick(choice->cmdCoche[0], Qt::LeftButton);
        QTest::mouseClick(choice->cmdPrint, Qt::LeftButton);
        return;
    }
    if (auto *box = qobject_cast<QMessageBox *>(m)) {
        if (box->windowTitle().contains(QStringLiteral("chemin d'acc"))) {
            if (QAbstractButton *yes = box->button(QMessageBox::Yes)) {
                yes->click();
                return;
            }
        }
    }
    if (auto *fd = qobject_cast<QFileDialog *>(m)) {
        if (fd->acceptMode() == QFileDialog::AcceptSave) {
            chooseFile(fd, file);
        } else {
            fd->reject();
        }
        return;
    }
    d.dismiss(m);
}

void exportStep(GuiDriver &d, const QString &action, const char *dialog, const char *create, const char *close,
                const QString &suffix, const QString &file)
{
    trigger(d, action);
    d.step(action + QStringLiteral(": create"), [dialog] { return modalOfClass(dialog) != nullptr; }, [&d, create] {
        QWidget *dlg = QApplication::activeModalWidget();
        // The first sort level on the names, as a person picks it in the list.
        QList<QComboBox *> levels;
        for (QComboBox *c : dlg->findChildren<QComboBox *>())
            if (c->objectName().startsWith(QStringLiteral("cboTri_")))
                levels << c;
        std::sort(levels.begin(), levels.end(), [](QComboBox *a, QComboBox *b) { return a->objectName() < b->objectName(); });
        if (!levels.isEmpty() && levels.first()->currentIndex() <= 0 && levels.first()->count() > 1) {
            QComboBox *first = levels.first();
            int nom = first->findText(QStringLiteral("Nom"), Qt::MatchStartsWith);
            nom = nom > 0 ? nom : 1;
            first->setCurrentIndex(nom);
            emit first->activated(nom);
        }
        auto *b = dlg->findChild<QPushButton *>(QString::fromLatin1(create));
        if (!b || !b->isEnabled()) {
            d.fail(QStringLiteral("no enabled button %1").arg(QString::fromLatin1(create)));
            return;
        }
        b->click();
    });
    d.step(action + QStringLiteral(": written"), [&d, dialog, suffix, file] {
        answerExport(d, dialog, file);
        // Done once the choice window, which runs the export, is gone.
        QWidget *dlg = modalOfClass(dialog);
        return dlg && dlg->findChildren<outputtabs::ChoiceWindow *>().isEmpty() && !filesEndingWith(suffix).isEmpty();
    }, [&d, close] {
        auto *b = QApplication::activeModalWidget()->findChild<QPushButton *>(QString::fromLatin1(close));
        if (b)
            b->click();
        else
            d.fail(QStringLiteral("no button %1").arg(QString::fromLatin1(close)));
    }, 300000);
    d.settle(action + QStringLiteral(": closed"));
}

} // namespace ombrix::guirun
