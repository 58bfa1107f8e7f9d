// Photos that cannot be read, as phones and old folders hand them in (a HEIC or a WebP photo named
// .jpg, an empty file), in the web pages and the printout made from the File menu as a user makes
// them: the dialog, its start button, the choice window's start button. The persons whose photo file
// is there but could not be read are shown without photo, and the box that ends each output names
// them with their row; the pupil with a good photo has it. The pages and the printed sheets are read
// back (the pages' picture tags, the printout's images and text).
#include "CupsScheduler.h"
#include "OutputFromMenu.h"
#include "WhileAJobRuns.h"
#include "WindowFixture.h"

#include "outputs/tabs/forms/ChoiceWindow.h"
#include "platform/files/IniFile.h"
#include "outputs/print/dialog/forms/PrintDialogEntry.h"
#include "outputs/print/dialog/forms/frmChoice.h"
#include "outputs/print/dialog/forms/frmPrint.h"
#include "outputs/web/dialog/forms/frmExportHTML.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <tuple>

using namespace ombrix;
using namespace ombrix::test;

namespace {

QByteArray jpegBytes()
{
    QImage img(60, 80, QImage::Format_RGB32);
    img.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", 90);
    return bytes;
}

// The start of a HEIC photo and of a WebP photo as phones write them: no reader of the program takes
// either, whatever its extension says.
const QByteArray kHeic = QByteArray::fromHex("0000001866747970686569630000000068656963") + QByteArray(600, '\x11');
const QByteArray kWebp = "RIFF" + QByteArray::fromHex("5a020000") + "WEBPVP8 " + QByteArray(600, '\x22');

const QString kUnreadLead = u("Les photos de ces personnes ne peuvent pas être lues (fichier vide, incomplet ou d'un "
                              "format que le programme ne lit pas) : ");

class UnreadPhotos : public WindowTest {
protected:
    // Four pupils of one class, in name order: a good photo, a HEIC photo, a WebP photo and an
    // empty file, each named .jpg.
    void startOnTheClass()
    {
        ASSERT_TRUE(photos.isValid() && out.isValid());
        const QList<QPair<QString, QByteArray>> files = {
            {u("bernard.jpg"), jpegBytes()}, {u("durand.jpg"), kHeic}, {u("martin.jpg"), kWebp}, {u("petit.jpg"), QByteArray()}};
        for (const auto &[name, bytes] : files) {
            QFile f(photos.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        startWith({{u("Bernard"), u("Inès"), u("6A"), QString(), photos.filePath(u("bernard.jpg"))},
                   {u("Durand"), u("Paul"), u("6A"), QString(), photos.filePath(u("durand.jpg"))},
                   {u("Martin"), u("Léa"), u("6A"), QString(), photos.filePath(u("martin.jpg"))},
                   {u("Petit"), u("Zoé"), u("6A"), QString(), photos.filePath(u("petit.jpg"))}});
        EcrireINI(iniPath(), u("Options"), u("Absence photo du répertoire"), u("0"));
    }
    // The three pupils whose photo could not be read, as the end box names them: as the output
    // writes the names (the printout in capitals, the pages as typed, by the settings of each).
    static QString unreadNamed(bool capitals)
    {
        QString named;
        for (const auto &[first, name, row] : {std::tuple{"Paul", "Durand", 2}, {"Léa", "Martin", 3}, {"Zoé", "Petit", 4}})
            named += u("\r\n - ") + u(first) + u' ' + (capitals ? u(name).toUpper() : u(name)) + u(" (ligne %1)").arg(row);
        return named;
    }

    // Opens `Dialog` by `command`, sorts by name, presses its start button (given by `start`) and
    // the choice window's; the job runs in them.
    template <typename Dialog>
    bool runOutput(const char *command, std::function<QPushButton *(Dialog &)> start)
    {
        return runOutputFromMenu<Dialog>([this, command] { trigger(command); }, start);
    }

    QTemporaryDir photos, out;
};

} // namespace

TEST_F(UnreadPhotos, WebPagesShowThemWithoutPhotoAndTheEndBoxNamesThem)
{
    startOnTheClass();
    EcrireINI(iniPath(), u("File"), u("HTML dir files"), out.path());
    ASSERT_TRUE(runOutput<web::frmExportHTML>("Mnu_OmbrixWeb", [](web::frmExportHTML &d) { return d.cmdExport; }));

    ASSERT_EQ(boxes.boxes().size(), 1) << boxTexts().join(u("|")).toStdString();
    const MsgBoxResponder::Box &end = boxes.boxes()[0];
    EXPECT_EQ(end.text, u("Création des pages web terminée.\r\n\r\n") + kUnreadLead
                            + u("les pages web les montrent sans photo :") + unreadNamed(false));
    EXPECT_EQ(end.style, vbExclamation);
    EXPECT_EQ(end.title, u("OMBRIX - Création pages web"));

    // Every pupil on the pages, the good photo alone as a picture.
    QString pages;
    for (const QString &p : QDir(out.path()).entryList({u("*.htm")}, QDir::Files)) {
        QFile f(QDir(out.path()).filePath(p));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        pages += QString::fromLatin1(f.readAll());
    }
    for (const char *name : {"Bernard", "Durand", "Martin", "Petit"})
        EXPECT_TRUE(pages.contains(QLatin1String(name))) << name;
    const QRegularExpression img(u("<img src=\"ombrix_images/([^\"]+)\""));
    QStringList shown;
    for (const QRegularExpressionMatch &m : img.globalMatch(pages))
        shown << m.captured(1);
    EXPECT_EQ(shown, QStringList{u("bernard.jpg")});
    EXPECT_EQ(QDir(out.path()).entryList({u("*.jpg")}, QDir::Files).size(), 0);
    EXPECT_EQ(QDir(out.path() + u("/ombrix_images")).entryList(QDir::Files), QStringList{u("bernard.jpg")});
}

TEST_F(UnreadPhotos, ThePrintoutShowsThemWithoutPhotoAndABoxNamesThem)
{
    if (!testsupport::CupsScheduler::available())
        GTEST_SKIP() << "cupsd is not installed";
    testsupport::CupsScheduler cups;
    QString error;
    ASSERT_TRUE(cups.start(&error)) << error.toStdString();
    startOnTheClass();
    printdialog::installPrintChoiceWindow(printdialog::showPrintChoiceWindow); // as the program starts
    const bool started = runOutput<printdialog::frmPrint>("Mnu_Print", [](printdialog::frmPrint &d) { return d.cmdPrint; });
    printdialog::installPrintChoiceWindow({});
    ASSERT_TRUE(started);

    ASSERT_EQ(boxes.boxes().size(), 1) << boxTexts().join(u("|")).toStdString();
    const MsgBoxResponder::Box &end = boxes.boxes()[0];
    EXPECT_EQ(end.text, kUnreadLead + u("le visagerie imprimé les montre sans photo :") + unreadNamed(true));
    EXPECT_EQ(end.style, vbExclamation);
    EXPECT_EQ(end.title, u("OMBRIX - impression"));

    // The sheets: every pupil named, one photo.
    ASSERT_FALSE(testsupport::CupsScheduler::waitForFile(cups.outputFile()).isEmpty());
    QProcess text, images;
    text.start(u("pdftotext"), {cups.outputFile(), u("-")});
    images.start(u("pdfimages"), {u("-list"), cups.outputFile()});
    ASSERT_TRUE(text.waitForFinished(30000) && images.waitForFinished(30000));
    const QString sheets = QString::fromUtf8(text.readAllStandardOutput());
    for (const char *name : {"Bernard", "Durand", "Martin", "Petit"})
        EXPECT_TRUE(sheets.contains(QLatin1String(name), Qt::CaseInsensitive)) << name;
    const QStringList listed = QString::fromUtf8(images.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(listed.size() - 2, 1) << listed.join(QChar(u'\n')).toStdString(); // its two title lines apart
}
