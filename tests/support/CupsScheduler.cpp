/*
 * Runs a private CUPS scheduler from a temporary folder on a loopback port, so that tests can
 * print to a real queue and read back what came out. start() picks the port, writes the
 * configuration, launches cupsd, waits until the port accepts a connection and only then points
 * libcups at it. The default queue delivers to outputFile(), which waitForFile() can read once it
 * has stopped growing. addFailingQueue() talks to the running scheduler, so it comes after
 * start(). The server choice is made through the environment and is therefore shared by the whole
 * test process.
 */
#include "CupsScheduler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <cups/cups.h>

namespace testsupport {

namespace {

// Printer description used by both kinds of queue. The cupsFilter line takes PDF at cost 0 with
// "-" for no filter program, so the job's PDF reaches the device unconverted. A paper size has to
// appear in PageSize, PageRegion, ImageableArea and PaperDimension alike. The margins are 12
// points at the sides and 18 at top and bottom: for A4, 595 - 583 = 12 and 842 - 824 = 18.
const char *const kPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "OMBRIXT.PPD"
*Manufacturer: "Ombrix"
*Product: "(Ombrix Test)"
*ModelName: "Ombrix Test"
*ShortNickName: "Ombrix Test"
*NickName: "Ombrix Test"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter: "application/vnd.cups-pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize A5/A5: "<</PageSize[420 595]/ImagingBBox null>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageSize Legal/US Legal: "<</PageSize[612 1008]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion A5/A5: "<</PageSize[420 595]/ImagingBBox null>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageRegion Legal/US Legal: "<</PageSize[612 1008]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "12 18 583 824"
*ImageableArea A5/A5: "12 18 408 577"
*ImageableArea Letter/US Letter: "12 18 600 774"
*ImageableArea Legal/US Legal: "12 18 600 990"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension A5/A5: "420 595"
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension Legal/US Legal: "612 1008"
*OpenUI *Duplex/2-Sided Printing: PickOne
*OrderDependency: 10 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
)PPD";

// Replaces any earlier content. A write that takes fewer bytes than given counts as a failure.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

// Tries fixed places without consulting PATH, and the first executable wins. An empty result means
// not installed, which available() and start() both test for.
QString cupsdPath()
{
    for (const char *p : {"/usr/sbin/cupsd", "/sbin/cupsd"})
        if (QFileInfo(QString::fromLatin1(p)).isExecutable())
            return QString::fromLatin1(p);
    return QString();
}

} // namespace

CupsScheduler::CupsScheduler() { m_dir.setAutoRemove(true); }

// Asks cupsd to end and kills it if it is still there after 3 seconds, so this takes about 4
// seconds at worst. The members go after this body, so the temporary folder is removed once the
// scheduler has been stopped.
CupsScheduler::~CupsScheduler()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(3000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(1000);
        }
    }
}

// Runs one CUPS command against this scheduler, named explicitly with -h. Output and error text
// are merged so that the message holds whatever the command said. The exit code means something
// only after a normal exit, so that is tested first.
bool CupsScheduler::admin(const QString &program, const QStringList &arguments, QString *error) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, QStringList{QStringLiteral("-h"), server()} + arguments);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()) + p.errorString();
        return false;
    }
    return true;
}

// Adds a queue that is set up properly but whose device file lies in a folder that is never
// created here, so that its jobs fail at delivery and not at submission.
bool CupsScheduler::addFailingQueue(const QString &name, QString *error) const
{
    const QString ppd = m_dir.filePath(QStringLiteral("panne.ppd"));
    if (!writeFile(ppd, QByteArray(kPpd))) {
        if (error)
            *error = QStringLiteral("cannot write ") + ppd;
        return false;
    }
    const QString device = QStringLiteral("file://") + m_dir.filePath(QStringLiteral("absent/dossier/out.pdf"));
    // The place of -E matters: after -p it enables the queue and lets it accept jobs, while before
    // -p lpadmin reads it as a request for encryption.
    return admin(QStringLiteral("lpadmin"),
                 {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), device, QStringLiteral("-P"), ppd},
                 error);
}

// Only looks for the program. start() can still fail for other reasons.
bool CupsScheduler::available() { return !cupsdPath().isEmpty(); }

// Listening on port 0 lets the system choose a free port. The listener closes on return, which
// leaves the number for cupsd to bind, or closed for pointAtClosedPort(). Returns 0 on failure.
int CupsScheduler::freePort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

void CupsScheduler::pointAtClosedPort()
{
    useServer(QStringLiteral("127.0.0.1:%1").arg(freePort()));
}

void CupsScheduler::useServer(const QString &server)
{
    qputenv("CUPS_SERVER", server.toLatin1());
    // libcups keeps the server it read first, and its connection to it, for the whole process: a
    // second scheduler of the same test program (a later test) would never be asked. Forgetting
    // them makes the next request read CUPS_SERVER again.
    cupsSetServer(nullptr);
}

// Polls every 100 ms and reads the file once two looks in a row find the same size above zero.
// With sizes 0, 4096, 9000, 9000 it reads at the fourth look. An empty result means the time ran
// out.
QByteArray CupsScheduler::waitForFile(const QString &path, int ms)
{
    const QDeadlineTimer deadline(ms);
    qint64 last = -1;
    while (!deadline.hasExpired()) {
        QFile f(path);
        if (f.exists() && f.size() > 0 && f.size() == last && f.open(QIODevice::ReadOnly))
            return f.readAll();
        // -1 matches no real size, so a missing file starts the comparison afresh.
        last = f.exists() ? f.size() : -1;
        QThread::msleep(100);
    }
    return QByteArray();
}

QString CupsScheduler::outputFile() const { return m_dir.filePath(QStringLiteral("out/out.pdf")); }

// Needs a valid folder and m_port already set, since the port goes into the Listen line.
bool CupsScheduler::writeConfiguration(QString *error)
{
    const QString root = m_dir.path();
    // "absent" must stay out of this list, because addFailingQueue() counts on that folder not
    // existing.
    for (const char *sub : {"ppd", "spool", "spool/tmp", "cache", "state", "log", "out", "ssl"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    // The filters run as another user: they must reach the spool and the output folder.
    for (const char *sub : {"", "/spool", "/spool/tmp", "/out", "/cache", "/state"})
        QFile::setPermissions(root + QString::fromLatin1(sub), QFileDevice::Permissions(0x7777));
    // Listens on the loopback address only and asks for no authentication, so lpadmin works
    // without a password.
    const QByteArray conf = QStringLiteral("Listen 127.0.0.1:%1\n"
                                           "LogLevel warn\n"
                                           "Browsing No\n"
                                           "DefaultAuthType None\n"
                                           "WebInterface No\n"
                                           "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                           "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n")
                                .arg(m_port)
                                .toUtf8();
    // Keeps the scheduler's files inside the temporary folder, away from the system's own CUPS.
    // FileDevice must be on, or cupsd refuses the file: devices both kinds of queue use.
    const QByteArray files = QStringLiteral("ServerRoot %1\n"
                                            "RequestRoot %1/spool\n"
                                            "TempDir %1/spool/tmp\n"
                                            "CacheDir %1/cache\n"
                                            "StateDir %1/state\n"
                                            "ServerKeychain %1/ssl\n"
                                            "ErrorLog %1/log/error_log\n"
                                            "AccessLog %1/log/access_log\n"
                                            "PageLog %1/log/page_log\n"
                                            "FileDevice Yes\n"
                                            "Sandboxing Relaxed\n")
                                 .arg(root)
                                 .toUtf8();
    // Declares the default queue ready to print, so it needs no lpadmin call. Passing both values
    // to one arg() fills them in a single pass, so a percent sign in one is not taken for a
    // placeholder.
    const QByteArray printers = QStringLiteral("<DefaultPrinter %1>\n"
                                               "Info Ombrix test queue\n"
                                               "DeviceURI file://%2\n"
                                               "State Idle\n"
                                               "Accepting Yes\n"
                                               "Shared No\n"
                                               "</DefaultPrinter>\n")
                                    .arg(queueName(), outputFile())
                                    .toUtf8();
    // cupsd finds a queue's PPD by name, as ppd/<queue>.ppd under ServerRoot, so the file name
    // must follow queueName().
    if (!writeFile(root + QStringLiteral("/cupsd.conf"), conf) || !writeFile(root + QStringLiteral("/cups-files.conf"), files)
        || !writeFile(root + QStringLiteral("/printers.conf"), printers)
        || !writeFile(root + QStringLiteral("/ppd/") + queueName() + QStringLiteral(".ppd"), QByteArray(kPpd))) {
        if (error)
            *error = QStringLiteral("cannot write the scheduler's configuration in %1").arg(root);
        return false;
    }
    return true;
}

bool CupsScheduler::start(QString *error)
{
    const QString cupsd = cupsdPath();
    if (cupsd.isEmpty()) {
        if (error)
            *error = QStringLiteral("cupsd is not installed (scripts/deps.sh installs cups-daemon)");
        return false;
    }
    // The port is chosen before the configuration is written, because both that and server()
    // depend on it.
    if (!m_dir.isValid() || (m_port = freePort()) == 0) {
        if (error)
            *error = QStringLiteral("no temporary folder or free port");
        return false;
    }
    if (!writeConfiguration(error))
        return false;
    m_cupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -f keeps cupsd in the foreground. Otherwise it would detach, and m_cupsd would no longer be
    // the process the destructor has to stop.
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), m_dir.filePath(QStringLiteral("cupsd.conf")),
                          QStringLiteral("-s"), m_dir.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_cupsd.waitForStarted(5000)) {
        if (error)
            *error = QStringLiteral("cupsd did not start");
        return false;
    }
    // A started process is not yet a listening one, so the port is tried with a fresh socket each
    // time, for up to 10 seconds.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (m_cupsd.state() == QProcess::NotRunning)
            break;
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (probe.waitForConnected(200)) {
            // Done only once the port answers, so a failed start leaves the libcups server setting
            // as it was.
            useServer(server());
            return true;
        }
        QThread::msleep(20);
    }
    if (error) {
        // The same path as ErrorLog in cups-files.conf, where cupsd gives its reasons.
        QFile log(m_dir.filePath(QStringLiteral("log/error_log")));
        *error = QStringLiteral("cupsd did not answer on %1").arg(server());
        if (log.open(QIODevice::ReadOnly))
            *error += QStringLiteral(": ") + QString::fromUtf8(log.readAll());
    }
    // A cupsd that runs but never answered is left for the destructor to stop.
    return false;
}

} // namespace testsupport
