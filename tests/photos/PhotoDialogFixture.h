#pragma once
// The main window on a board whose persons have photo files in a folder of the private HOME, and
// the photo dialog opened from it.
#include "PhotoFiles.h"
#include "ViewsWindowFixture.h"

#include "photos/RetouchState.h"
#include "photos/forms/FrmDrive.h"
#include "photos/forms/FrmInfoRedim.h"
#include "photos/forms/PhotoBox.h"
#include "platform/boxes/widgets/DriveFolderFiles.h"

#include <QBuffer>
#include <QCheckBox>
#include <QPointer>
#include <QImageReader>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

namespace ombrix::test {

class PhotoDialogTest : public ViewsWindowTest {
public:
    void SetUp() override
    {
        ViewsWindowTest::SetUp();
        QDir(QDir::homePath() + QStringLiteral("/Photos")).removeRecursively();
        photos::retouchState() = photos::RetouchState();
    }
    // Fires a toolbar key as its button does.
    void clickToolbar(const char *key)
    {
        QAction *a = window->menus().toolbarAction(QString::fromUtf8(key));
        ASSERT_NE(a, nullptr) << key;
        ASSERT_TRUE(a->isEnabled()) << key;
        a->trigger();
        runQueuedCommand();
        QApplication::processEvents();
    }
    // The photo folder (created) and a photo file in it, `w` x `h`, saved in `format`.
    QString photoFolder()
    {
        const QString f = QDir::homePath() + QStringLiteral("/Photos");
        QDir().mkpath(f);
        return f;
    }
    QString makePhoto(const QString &name, int w = 300, int h = 200, const char *format = "JPG")
    {
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, qRgb((x * 5) % 256, (y * 3) % 256, 90));
        const QString path = photoFolder() + QLatin1Char('/') + name;
        EXPECT_TRUE(img.save(path, format));
        return path;
    }
    static QStringList entries(photos::FrmDrive &d)
    {
        QStringList out;
        for (int i = 0; i < d.lists()->fileList()->count(); ++i)
            out << d.lists()->fileList()->item(i)->text();
        return out;
    }
    // Opens the dialog from the menu on `name`'s row and runs `inside` on it.
    void onDialog(const QString &name, const std::function<void(photos::FrmDrive &)> &inside)
    {
        grid().setRow(rowOf(name));
        withModal<photos::FrmDrive>([&] { trigger("Mnu_ModifPic"); }, inside);
    }
    // Runs `answer` on the next modal window of kind W once it shows (for a window opened inside
    // another handler).
    template <class W>
    static void answerNext(std::function<void(W &)> answer)
    {
        auto *poll = new QTimer;
        poll->setInterval(10);
        auto tries = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, [poll, answer, tries] {
            W *w = qobject_cast<W *>(QApplication::activeModalWidget());
            if (!w && ++*tries < 200)
                return;
            poll->stop();
            poll->deleteLater();
            if (w)
                answer(*w);
        });
        poll->start();
    }
    // Answers every notice that shows while it lives, with `answer`, and counts them.
    class NoticeAnswerer {
    public:
        explicit NoticeAnswerer(std::function<void(photos::FrmInfoRedim &)> answer) : m_answer(std::move(answer))
        {
            m_poll.setInterval(10);
            QObject::connect(&m_poll, &QTimer::timeout, [this] {
                auto *n = qobject_cast<photos::FrmInfoRedim *>(QApplication::activeModalWidget());
                if (!n || n == m_last)
                    return;
                m_last = n;
                ++m_count;
                m_answer(*n);
                if (n->isVisible())
                    n->accept();
            });
            m_poll.start();
        }
        int count() const { return m_count; }

    private:
        std::function<void(photos::FrmInfoRedim &)> m_answer;
        QTimer m_poll;
        QPointer<photos::FrmInfoRedim> m_last;
        int m_count = 0;
    };
};

} // namespace ombrix::test
