#include "platform/office/XlsChild.h"

#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/Progress.h"
#include "platform/files/ReplacedFiles.h"
#include "platform/jobs/WorkAside.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ombrix::office::detail {

void Sink::put(const void *data, size_t size)
{
    if (m_memory) {
        m_memory->append(static_cast<const char *>(data), qsizetype(size));
        return;
    }
    m_pending.append(static_cast<const char *>(data), qsizetype(size));
    if (m_pending.size() >= 65536)
        flush();
}

void Sink::flush()
{
    if (m_memory)
        return;
    const char *p = m_pending.constData();
    size_t size = size_t(m_pending.size());
    while (size > 0) {
        const ssize_t n = ::write(m_fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ::_exit(3);
        p += n;
        size -= size_t(n);
    }
    m_pending.clear();
}

void Sink::putText(const char *text)
{
    const quint32 len = text ? quint32(std::strlen(text)) : 0;
    put(len);
    put(text, len);
}

namespace {
// In the child: closes every file it holds from the program (the replaced files held open among
// them) but the standard ones and the pipe `keep`.
void closeInheritedFiles(int keep)
{
    const auto closeFrom = [](unsigned first, unsigned last) {
        if (first > last)
            return;
        if (::close_range(first, last, 0) == 0)
            return;
        const long most = std::min<long>(::sysconf(_SC_OPEN_MAX), 1 << 20);
        for (long fd = long(first); fd <= std::min<long>(long(last), most - 1); ++fd)
            ::close(int(fd));
    };
    closeFrom(3, unsigned(keep) - 1);
    closeFrom(unsigned(keep) + 1, ~0u);
}

// The byte a child sends first, once it has closed what it held from the program.
constexpr char kChildReady = 'R';

// Reads the child's answer from `fd` until its end, the deadline or "Annuler"; `kept` is let go
// once the child has sent kChildReady.
class ChildReading {
public:
    ChildReading(int fd, const ReadOptions &options, const QString &fileName, QByteArray &answer,
                 std::optional<ReplacedFilesKept> &kept)
        : m_fd(fd), m_options(options), m_fileName(fileName), m_answer(answer), m_kept(kept)
    {
    }

    ChildEnd run()
    {
        m_started.start();
        // The progress window goes however the wait ends, a throw included.
        struct Unload {
            const bool &shown;
            ~Unload()
            {
                if (shown)
                    frmWait().unload();
            }
        } unload{m_shown};
        waitAnsweringUntil([this](std::chrono::milliseconds slice) { return arrived(slice); }, [this] { answer(); });
        return m_end;
    }

private:
    // Reads what comes within `slice`; true once the child's answer is whole or the wait is to end.
    bool arrived(std::chrono::milliseconds slice)
    {
        const qint64 until = m_started.elapsed() + slice.count();
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, int(std::max<qint64>(until - m_started.elapsed(), 0)));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                break;
            char buf[65536];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return true; // the child's end (or a broken pipe): its exit status tells the rest
            take(buf, n);
        }
        if (m_shown && Annulation_Demandee()) {
            m_end = ChildEnd::Cancelled;
            return true;
        }
        if (m_started.elapsed() >= m_options.xlsDeadlineMs) {
            m_end = ChildEnd::TimedOut;
            return true;
        }
        return false;
    }

    void take(const char *data, qsizetype size)
    {
        if (!m_ready) {
            m_ready = true;
            m_kept.reset(); // the child holds no copy of a replaced file any more
            if (data[0] != kChildReady) {
                m_end = ChildEnd::Failed;
                return;
            }
            ++data;
            --size;
        }
        m_answer.append(data, size);
    }

    // The window's turn, with "Annuler" once the child has run a while.
    void answer()
    {
        ProgressWindow &wait = frmWait();
        if (!m_shown && m_started.elapsed() >= kXlsCancelAfterMs) {
            m_shown = true;
            Annulation_Demandee() = false;
            // The window's line holds about fifty characters: a longer name is cut in its middle.
            const QString name = m_fileName.size() <= 22 ? m_fileName
                                                         : m_fileName.left(10) + QChar(0x2026) + m_fileName.right(11);
            wait.setInfo(QStringLiteral("Lecture du classeur « ") + name + QStringLiteral(" » ..."));
            wait.setBarVisible(false);
            wait.setCancellable(true);
            wait.show();
        }
        if (m_shown)
            windowTurn();
    }

    int m_fd;
    const ReadOptions &m_options;
    QString m_fileName;
    QByteArray &m_answer;
    std::optional<ReplacedFilesKept> &m_kept;
    QElapsedTimer m_started;
    bool m_ready = false;
    bool m_shown = false;
    ChildEnd m_end = ChildEnd::Answered;
};

} // namespace

ChildEnd runIsolated(const std::function<void(Sink &)> &work, QByteArray &answer, const ReadOptions &options,
                     const QString &path)
{
    answer.clear();
    if (options.xlsInProcess) {
        Sink sink(answer);
        work(sink);
        return ChildEnd::Answered;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return ChildEnd::Failed;
    // The child holds a copy of every open file from its start until it has closed them: the
    // replaced files the process frees are kept until then, so that the child's copy of one is
    // never its last (see ReplacedFilesKept). The parse itself runs without the lock.
    std::optional<ReplacedFilesKept> kept(std::in_place);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return ChildEnd::Failed;
    }
    if (pid == 0) {
        ::close(fds[0]);
        closeInheritedFiles(fds[1]);
        while (::write(fds[1], &kChildReady, 1) != 1)
            if (errno != EINTR)
                ::_exit(3);
        if (options.xlsChildStep)
            options.xlsChildStep();
        Sink sink(fds[1]);
        work(sink);
        sink.flush();
        ::_exit(0);
    }
    ::close(fds[1]);
    // However the reading ends, a throw from the window's turn included, the pipe is closed and the
    // child reaped; a child whose answer is not awaited any more is stopped first.
    struct ChildEnded {
        int fd;
        pid_t pid;
        bool stop = true;
        int status = 0;
        bool reaped = false;
        void reap()
        {
            ::close(fd);
            if (stop)
                ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            reaped = true;
        }
        ~ChildEnded()
        {
            if (!reaped)
                reap();
        }
    } ended{fds[0], pid};
    ChildEnd end = ChildReading(fds[0], options, QFileInfo(path).fileName(), answer, kept).run();
    ended.stop = end == ChildEnd::Cancelled || end == ChildEnd::TimedOut;
    ended.reap();
    const int status = ended.status;
    if (end == ChildEnd::Answered && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        end = ChildEnd::Failed;
    return end;
}


} // namespace ombrix::office::detail
