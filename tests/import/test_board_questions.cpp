// The questions the windows put to the user about the board file, from what the board, its locks and
// the recent-files list give back: their texts, buttons, the button each box opens on, what each
// answer does, and one question at a time.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/xml/Utf8.h"
#include "HeldBoards.h"
#include "core/board/BoardDocument.h"
#include "core/settings/RecentFiles.h"
#include "boardfiles/BoardQuestions.h"
#include "platform/boxes/MsgBox.h"
#include "platform/xml/XmlDocument.h"

using namespace ombrix;

namespace {


const QString kChangedTitle = u("OMBRIX - Visagerie modifié par un autre programme");

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QDomDocument smallBoard(const char *klass)
{
    QDomDocument doc;
    EXPECT_TRUE(XmlDocument::parse(doc,
                                   QByteArray("<?xml version=\"1.0\"?><DONNEES><PARAMETRES/>"
                                              "<UTILISATEUR NOM_COMPLET=\"Martin*Paul\"><Col2>")
                                       + klass + "</Col2></UTILISATEUR></DONNEES>",
                                   u("test")));
    return doc;
}

// A board saved at `path`, then changed there by another program (a board, or a fragment).
void boardChangedElsewhere(Board &b, const QString &path, bool readable)
{
    b.DocXML() = smallBoard("6A");
    b.setFichier_Courant(path);
    ASSERT_TRUE(b.saveFile());
    if (readable)
        ASSERT_TRUE(XmlDocument::save(smallBoard("AAA"), path));
    else
        ASSERT_TRUE(writeFile(path, readFile(path).left(40)));
    b.DocXML().documentElement().setAttribute(QStringLiteral("Ici"), QStringLiteral("1"));
}

} // namespace

// The question about a changed file: the board's words, Oui/Non with the exclamation, opening on
// "Non" for a board that can be read again and on "Oui" for a file that cannot; "Oui" writes over,
// "Non" keeps the file, and closing the box (Esc) keeps it too.
TEST(BoardQuestions, TheChangedFileQuestionOpensOnKeepingWhatCanBeKept)
{
    struct Case {
        const char *what;
        bool readable;
        int answer; // 0: Esc, the box closed without a button
        int opensOn;
        SaveOutcome::Kind kind;
    };
    const Case cases[] = {
        {"a board, Oui", true, vbYes, vbNo, SaveOutcome::Kind::Written},
        {"a board, Non", true, vbNo, vbNo, SaveOutcome::Kind::OtherKept},
        {"a board, Esc", true, vbCancel, vbNo, SaveOutcome::Kind::OtherKept},
        {"a fragment, Oui", false, vbYes, vbYes, SaveOutcome::Kind::Written},
        {"a fragment, Non", false, vbNo, vbYes, SaveOutcome::Kind::OtherKept},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(u("Classe.obz"));
        Board b;
        boardChangedElsewhere(b, path, c.readable);
        const QByteArray theirs = readFile(path);
        QString question;
        b.setChangedFileDecider([&question](const ChangedBoardFile &file) {
            question = file.question;
            return askAboutChangedBoardFile(file);
        });
        MsgBoxResponder boxes;
        boxes.queue(c.answer);
        const SaveOutcome saved = b.saveWhole();
        ASSERT_EQ(boxes.boxes().size(), 1);
        const MsgBoxResponder::Box &box = boxes.boxes().first();
        EXPECT_EQ(box.text, question);
        EXPECT_FALSE(box.text.isEmpty());
        EXPECT_EQ(box.title, kChangedTitle);
        EXPECT_EQ(msgBoxButtons(box.style), (QList<int>{vbYes, vbNo}));
        EXPECT_EQ(box.style & 0x70, int(vbExclamation));
        EXPECT_EQ(box.openingAnswer(), c.opensOn);
        EXPECT_EQ(int(saved.kind), int(c.kind)) << saved.reason.toStdString();
        if (saved.written())
            EXPECT_NE(readFile(path), theirs);
        else
            EXPECT_EQ(readFile(path), theirs);
    }
}

// While the question about a changed file is on screen, its box lets the program's events run: a
// save they start (a second Enter, a timer's) asks nothing more, writes nothing and says that a
// question awaits the answer; the answer then decides, and the next save asks again.
TEST(BoardQuestions, OneQuestionAboutAChangedFileAtATime)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u("Classe.obz"));
    Board b;
    boardChangedElsewhere(b, path, true);
    const QByteArray theirs = readFile(path);
    b.setChangedFileDecider(askAboutChangedBoardFile);
    QStringList asked;
    SaveOutcome during;
    const MsgBoxHandler previous = setMsgBoxHandler([&](const QString &text, int, const QString &) {
        asked << text;
        if (asked.size() == 1)
            during = b.saveWhole();
        return int(vbNo);
    });
    const SaveOutcome first = b.saveWhole();
    EXPECT_EQ(asked.size(), 1) << asked.join(u("\n---\n")).toStdString();
    EXPECT_EQ(during.kind, SaveOutcome::Kind::Failed);
    EXPECT_TRUE(during.reason.contains(u("une question à son sujet attend votre réponse"))) << during.reason.toStdString();
    EXPECT_EQ(first.kind, SaveOutcome::Kind::OtherKept);
    EXPECT_EQ(readFile(path), theirs);
    // The question gone, the next save asks again.
    EXPECT_EQ(b.saveWhole().kind, SaveOutcome::Kind::OtherKept);
    EXPECT_EQ(asked.size(), 2);
    setMsgBoxHandler(previous);
    b.setChangedFileDecider({});
}

// Taking a board: nothing said for a free board; another running program's board asked about,
// opening on "Non", with the program's title, and taken only on "Oui" (then not asked again while
// that lock stands); an entry at the lock's name that is no lock told once, the board taken.
TEST(BoardQuestions, TakingABoardAsksOnlyWhatTheLocksGiveBack)
{
    const test::RunningChild other;
    QTemporaryDir dir;
    const QString free = dir.filePath(u("Libre.obz")), held = dir.filePath(u("Classe.obz")),
                  unguarded = dir.filePath(u("Club.obz"));
    ASSERT_TRUE(test::writeBoardLock(held, test::anotherProgram(other.pid)));
    ASSERT_TRUE(QDir().mkpath(boardLockPath(unguarded)));
    BoardLocks locks;
    MsgBoxResponder boxes;

    EXPECT_TRUE(mayTakeBoard(free, openAnywayQuestion(), u("rien."), locks));
    EXPECT_TRUE(boxes.boxes().isEmpty());

    for (const int answer : {int(vbNo), int(vbCancel)}) {
        boxes.clear();
        boxes.queue(answer);
        EXPECT_FALSE(mayTakeBoard(held, openAnywayQuestion(), u("le visagerie Libre.obz reste ouvert."), locks));
        ASSERT_EQ(boxes.boxes().size(), 1);
        const MsgBoxResponder::Box &box = boxes.boxes().first();
        EXPECT_EQ(box.title, u("OMBRIX - Visagerie déjà ouvert"));
        EXPECT_EQ(msgBoxButtons(box.style), (QList<int>{vbYes, vbNo}));
        EXPECT_EQ(box.openingAnswer(), vbNo);
        EXPECT_TRUE(box.text.contains(u("Marie Durand (marie)"))) << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith(u("Non : le visagerie Libre.obz reste ouvert."))) << box.text.toStdString();
    }
    boxes.clear();
    boxes.queue(vbYes);
    EXPECT_TRUE(mayTakeBoard(held, openAnywayQuestion(), u("rien."), locks));
    EXPECT_TRUE(mayTakeBoard(held, openAnywayQuestion(), u("rien."), locks));
    EXPECT_EQ(boxes.boxes().size(), 1) << "taken anyway: not asked again while that lock stands";
    EXPECT_EQ(test::lockPid(held), qint64(other.pid)) << "the question takes no lock";

    boxes.clear();
    EXPECT_TRUE(mayTakeBoard(unguarded, openAnywayQuestion(), u("rien."), locks));
    EXPECT_TRUE(mayTakeBoard(unguarded, openAnywayQuestion(), u("rien."), locks));
    ASSERT_EQ(boxes.boxes().size(), 1) << "told once for that entry in the run";
    EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Visagerie sans verrou"));
    EXPECT_EQ(boxes.boxes()[0].style, int(vbExclamation));
    EXPECT_TRUE(boxes.boxes()[0].text.contains(u("un dossier"))) << boxes.boxes()[0].text.toStdString();
}

// What the recent-files list has to say: the file no longer there (an information box with the
// program's title), a list that could not be written (the error's box); nothing for a file listed.
TEST(BoardQuestions, WhatTheRecentFilesListHasToSayIsTold)
{
    QTemporaryDir dir;
    const QString gone = dir.filePath(u("perdu.obz")), present = dir.filePath(u("present.obz"));
    ASSERT_TRUE(writeFile(present, "x"));
    for (int i = 0; i < kMrofSize; ++i)
        ASSERT_TRUE(setRecentFile(i, i == 2 ? gone : QStringLiteral("/k%1.obz").arg(i)));
    MsgBoxResponder boxes;
    addToRecentFiles(present);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_EQ(recentFile(0), present);

    addToRecentFiles(gone);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, u("Le fichier perdu.obz n'est plus présent dans le répertoire désigné.\n"
                                       "Il va donc être retiré de la liste des fichiers récents."));
    EXPECT_EQ(boxes.boxes()[0].style, int(vbInformation));
    EXPECT_EQ(boxes.boxes()[0].title, defaultMsgBoxTitle());
    EXPECT_FALSE(recentFiles().contains(gone));

    // The settings file replaced by a folder: the list cannot be written.
    const QString other = dir.filePath(u("autre.obz"));
    ASSERT_TRUE(writeFile(other, "x"));
    const QString conf = QSettings(QStringLiteral("Kavel"), QStringLiteral("Ombrix")).fileName();
    ASSERT_TRUE(QFile::rename(conf, conf + u(".saved")));
    ASSERT_TRUE(QDir().mkpath(conf));
    boxes.clear();
    addToRecentFiles(other);
    QDir(conf).removeRecursively();
    ASSERT_TRUE(QFile::rename(conf + u(".saved"), conf));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(u("Erreur à la ligne "))) << boxes.boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes.boxes()[0].text.contains(u("dans la procédure ListeMROF de Visagerie.")));
    EXPECT_TRUE(boxes.boxes()[0].text.contains(u("lors de l'ouverture du fichier ") + other));
    EXPECT_EQ(boxes.boxes()[0].style, int(vbCritical));
    EXPECT_EQ(boxes.boxes()[0].title, u("OMBRIX - Erreur d'exécution"));
}
