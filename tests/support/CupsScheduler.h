#pragma once
// A private CUPS scheduler for the tests: `cupsd -f` with its own configuration in a temporary
// folder, listening on 127.0.0.1 at a free port, with one default queue "OmbrixTest" that writes
// its jobs to <folder>/out.pdf through a small test PPD (A4, A5, Letter, Legal, two-sided).
//
// `start()` sets CUPS_SERVER and makes the CUPS client library read it again (the library keeps the
// server it read first, and its connection), so that each test of one process reaches its own
// scheduler. `pointAtClosedPort()` instead points CUPS_SERVER at a port where nothing listens: no
// printer is installed.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class CupsScheduler {
public:
    CupsScheduler();
    ~CupsScheduler();
    CupsScheduler(const CupsScheduler &) = delete;
    CupsScheduler &operator=(const CupsScheduler &) = delete;

    // Whether cupsd is installed at all (the tests skip without it).
    static bool available();
    // Starts the scheduler and waits until it answers; false with the reason in `error`.
    bool start(QString *error = nullptr);
    // Points the client library at a closed port on 127.0.0.1.
    static void pointAtClosedPort();

    static QString queueName() { return QStringLiteral("OmbrixTest"); }
    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // Where the queue writes its jobs, and its page log.
    QString outputFile() const;
    QString pageLogFile() const { return m_dir.filePath(QStringLiteral("log/page_log")); }
    // Waits until the file exists and has stopped growing (the queue writes it), and gives its
    // bytes; empty when it did not come in time.
    static QByteArray waitForFile(const QString &path, int ms = 20000);
    QString folder() const { return m_dir.path(); }

    // Runs a CUPS administration command on this scheduler ("cupsreject", "cupsdisable", "lpadmin",
    // ...), with "-h <server>" put first; false with its output in `error` when it fails.
    bool admin(const QString &program, const QStringList &arguments, QString *error = nullptr) const;
    // Adds a queue with the test PPD whose device cannot be opened (a file in a folder that does
    // not exist): every job on it fails at the device.
    bool addFailingQueue(const QString &name, QString *error = nullptr) const;
    // The PPD's printable area of A4 in mm (left, top, right, bottom margins).
    static constexpr double kMarginLeft = 12 * 25.4 / 72;
    static constexpr double kMarginTop = 18 * 25.4 / 72;
    static constexpr double kMarginRight = 12 * 25.4 / 72;
    static constexpr double kMarginBottom = 18 * 25.4 / 72;

private:
    static int freePort();
    // Sets CUPS_SERVER and has the client library forget the server and connection it kept.
    static void useServer(const QString &server);
    bool writeConfiguration(QString *error);

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    int m_port = 0;
};

} // namespace testsupport
