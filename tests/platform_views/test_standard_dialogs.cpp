// Qt's standard dialogs as the program shows them: in French once Qt's translations are installed,
// and an open dialog that lets a missing name through when the caller asks for it.
#include "platform/boxes/CommonDialog.h"
#include "platform/boxes/widgets/LiveHandlers.h"
#include "platform/boxes/widgets/Translations.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace ombrix;

namespace {

// The visible texts of a dialog's buttons and labels, mnemonics removed.
QStringList textsOf(const QWidget *w)
{
    QStringList out;
    for (const QPushButton *b : w->findChildren<QPushButton *>())
        out << b->text().remove(u'&');
    for (const QLabel *l : w->findChildren<QLabel *>())
        out << l->text().remove(u'&');
    return out;
}

// Installs Qt's French translations for one test and takes them away after it.
struct FrenchQt {
    QTranslator *translator = installQtFrenchTranslations();
    ~FrenchQt()
    {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

} // namespace

TEST(StandardDialogs, QtDialogsSpeakFrenchOnceTheTranslationsAreInstalled)
{
    FrenchQt french;
    ASSERT_NE(french.translator, nullptr) << "qtbase_fr not found in the translations folder";
    installLiveHandlers();
    QTemporaryDir dir;

    struct Case {
        const char *name;
        CommonDialogRequest::Kind kind;
        QStringList french;  // texts the dialog shows
        QStringList english; // texts it must not show
    };
    const Case cases[] = {
        {"open", CommonDialogRequest::Open, {"Annuler", "Voir dans :", "Nom de fichier :"}, {"Cancel", "Look in:", "Open"}},
        {"save", CommonDialogRequest::Save, {"Annuler", "Enregistrer"}, {"Cancel", "Save", "File name:"}},
        {"folder", CommonDialogRequest::Folder, {"Annuler"}, {"Cancel", "Choose"}},
        {"colour", CommonDialogRequest::Colour, {"Appliquer", "Annuler", "Ajouter aux couleurs personnalisées"},
         {"Cancel", "Basic colors", "Add to Custom Colors"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        QTimer::singleShot(0, [&] {
            QWidget *d = QApplication::activeModalWidget();
            ASSERT_NE(d, nullptr);
            shown = textsOf(d);
            d->close();
        });
        CommonDialogRequest r;
        r.kind = c.kind;
        r.initialDir = dir.path();
        EXPECT_TRUE(CommonDialog::show(r).cancelled);
        for (const QString &t : c.french)
            EXPECT_TRUE(shown.contains(t)) << qPrintable(t) << " in " << qPrintable(shown.join('|'));
        for (const QString &t : c.english)
            EXPECT_FALSE(shown.contains(t)) << qPrintable(t) << " in " << qPrintable(shown.join('|'));
    }
}

TEST(StandardDialogs, AnOpenDialogForAnyNameReturnsAMissingFileTypedByTheUser)
{
    installLiveHandlers();
    QTemporaryDir dir;
    bool sawMessageBox = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(QStringLiteral("absent.pdf"));
        QTest::keyClick(edit, Qt::Key_Return);
        // A refusal would show a box of the dialog's own in front of it.
        if (QWidget *top = QApplication::activeModalWidget(); top && top != d) {
            sawMessageBox = true;
            top->close();
            d->close();
        }
    });
    CommonDialogRequest r;
    r.kind = CommonDialogRequest::Open;
    r.initialDir = dir.path();
    r.filter = QStringLiteral("Fichiers PDF (*.pdf)");
    r.fileMustExist = false;
    const CommonDialogResult res = CommonDialog::show(r);
    EXPECT_FALSE(sawMessageBox);
    ASSERT_FALSE(res.cancelled);
    EXPECT_EQ(res.fileName, dir.filePath(QStringLiteral("absent.pdf")));
}

// An open dialog starts in the folder asked for and proposes the name asked for only where that file
// is there: Enter at once opens it, never "Fichier introuvable" for a name proposed in another folder.
TEST(StandardDialogs, AnOpenDialogProposesANameOnlyWhereItsFileIs)
{
    installLiveHandlers();
    QTemporaryDir dir, other;
    const QString board = dir.filePath(QStringLiteral("Classe.obz"));
    QFile f(board);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const struct {
        const char *name;
        QString initialDir, fileName;
        QString folder, proposed;
    } cases[] = {
        {"the board's whole path, in its folder", dir.path(), board, dir.path(), QStringLiteral("Classe.obz")},
        {"the board's name, in its folder", dir.path(), QStringLiteral("Classe.obz"), dir.path(), QStringLiteral("Classe.obz")},
        {"a board not yet saved (no such file)", dir.path(), dir.filePath(QStringLiteral("Ombrix1.obz")), dir.path(), QString()},
        {"the board of another folder", other.path(), board, other.path(), QString()},
        {"no folder asked for", QString(), board, dir.path(), QStringLiteral("Classe.obz")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString folder = QStringLiteral("(no dialog)"), proposed;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            folder = d->directory().absolutePath();
            auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            proposed = edit->text();
            QTest::keyClick(edit, Qt::Key_Return);
            if (d->isVisible())
                d->reject();
        });
        CommonDialogRequest r;
        r.kind = CommonDialogRequest::Open;
        r.initialDir = c.initialDir;
        r.fileName = c.fileName;
        r.filter = QStringLiteral("Fichiers Ombrix (*.obz)");
        const CommonDialogResult res = CommonDialog::show(r);
        // A box of the dialog's own ("Fichier introuvable") would still stand.
        if (QWidget *left = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a box stands: " << left->windowTitle().toStdString();
            left->close();
        }
        EXPECT_EQ(folder, QDir(c.folder).absolutePath());
        EXPECT_EQ(proposed, c.proposed);
        // Enter at once opens the board proposed, or nothing.
        EXPECT_EQ(res.cancelled, c.proposed.isEmpty());
        if (!c.proposed.isEmpty()) {
            EXPECT_EQ(res.fileName, board);
        }
    }
}
