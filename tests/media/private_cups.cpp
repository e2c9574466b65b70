#include "private_cups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

QString findProgram(const QString& name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    if (!onPath.isEmpty())
        return onPath;
    return QStandardPaths::findExecutable(
        name,
        {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/local/sbin")});
}

// The folder of cupsd's helper programs (daemon/cups-exec runs every job).
QString cupsServerBin()
{
    for (const char* dir : {"/usr/lib/cups", "/usr/libexec/cups", "/usr/local/lib/cups"})
        if (QFileInfo(QString::fromLatin1(dir) + QStringLiteral("/daemon/cups-exec"))
                .isExecutable())
            return QString::fromLatin1(dir);
    return {};
}

// rwxr-xr-x and rwxrwxrwx.
const QFileDevice::Permissions kOpen(0x7055);
const QFileDevice::Permissions kShared(0x7077);

int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool writeText(const QString& path, const QString& text,
               QFileDevice::Permissions perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(text.toUtf8());
    f.close();
    return f.setPermissions(perms);
}

// The backend of the test's queues: copies each job's file into the folder
// its device URI names ("pdfcopy:/folder"), as job-N.pdf.
const char* const kBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'file pdfcopy "Unknown" "Copy of each job"'; exit 0; fi
umask 022
dir=${DEVICE_URI#pdfcopy:}
out="$dir/job-$1.pdf"
if [ $# -ge 6 ]; then cp "$6" "$out.part" || exit 1; else cat > "$out.part" || exit 1; fi
mv "$out.part" "$out"
)";

// Starts the shared print system before the first test and stops it after
// the last.
class PrivateCupsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { PrivateCups::shared(); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PrivateCupsEnvironment);

} // namespace

PrivateCups& PrivateCups::shared()
{
    static PrivateCups cups;
    return cups;
}

PrivateCups::PrivateCups()
{
    if (!start()) {
        // No server there: the client library finds no printers and never
        // asks the machine's own print system.
        qputenv("CUPS_SERVER", "/nonexistent/varnelle-tests/cups.sock");
    }
}

PrivateCups::~PrivateCups()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000))
            m_process->kill();
        m_process->waitForFinished(2000);
    }
}

bool PrivateCups::start()
{
    const QString cupsd = findProgram(QStringLiteral("cupsd"));
    m_lpadmin = findProgram(QStringLiteral("lpadmin"));
    m_lpstat = findProgram(QStringLiteral("lpstat"));
    const QString serverBin = cupsServerBin();
    if (cupsd.isEmpty() || m_lpadmin.isEmpty() || m_lpstat.isEmpty() || serverBin.isEmpty()) {
        m_problem = QStringLiteral("cupsd, lpadmin or lpstat is not installed "
                                   "(packages cups-daemon and cups-client)");
        return false;
    }
    if (!m_dir.isValid()) {
        m_problem = QStringLiteral("no temporary folder");
        return false;
    }
    // Run as root, cupsd runs its jobs as the user lp: the folders must let
    // it in, and the job folders let it write.
    const QString root = m_dir.path();
    QFile::setPermissions(root, kOpen);
    QDir d(root);
    for (const char* sub : {"spool", "cache", "state", "log", "out", "bin/backend"})
        d.mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(root + QStringLiteral("/out"), kShared);
    QFile::link(serverBin + QStringLiteral("/daemon"), root + QStringLiteral("/bin/daemon"));
    QFile::link(serverBin + QStringLiteral("/notifier"), root + QStringLiteral("/bin/notifier"));
    writeText(root + QStringLiteral("/bin/backend/pdfcopy"), QString::fromLatin1(kBackend), kOpen);

    // The system's AppArmor profile keeps /usr/sbin/cupsd to the system's
    // own folders (it could not read this configuration); a copy of the
    // program is not bound by that profile.
    const QString daemon = root + QStringLiteral("/cupsd");
    if (!QFile::copy(cupsd, daemon) || !QFile::setPermissions(daemon, kOpen)) {
        m_problem = QStringLiteral("cupsd could not be copied");
        return false;
    }

    const bool asRoot = geteuid() == 0;
    QString files = QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/spool\n"
                                   "CacheDir %1/cache\nStateDir %1/state\n"
                                   "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                                   "PageLog %1/log/page_log\nServerBin %1/bin\n")
                        .arg(root);
    if (asRoot)
        files += QStringLiteral("User lp\nGroup lp\n");
    writeText(root + QStringLiteral("/cups-files.conf"), files);

    for (int attempt = 0; attempt < 5; ++attempt) {
        m_port = freePort();
        if (m_port == 0)
            continue;
        const QString conf = QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nBrowsing No\n"
                                            "WebInterface No\nDefaultAuthType None\n"
                                            "<Location />\nOrder allow,deny\nAllow 127.0.0.1\n"
                                            "</Location>\n<Policy default>\n<Limit All>\n"
                                            "Order allow,deny\nAllow 127.0.0.1\n</Limit>\n"
                                            "</Policy>\n")
                                 .arg(m_port);
        writeText(root + QStringLiteral("/cupsd.conf"), conf);
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        m_process->start(daemon, {QStringLiteral("-f"), QStringLiteral("-c"),
                                  root + QStringLiteral("/cupsd.conf"), QStringLiteral("-s"),
                                  root + QStringLiteral("/cups-files.conf")});
        if (!m_process->waitForStarted(5000)) {
            m_problem = QStringLiteral("cupsd would not start: ") + m_process->errorString();
            continue;
        }
        // Up when it answers on its port.
        QDeadlineTimer deadline(10000);
        bool up = false;
        while (!deadline.hasExpired() && m_process->state() == QProcess::Running) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, quint16(m_port));
            if (s.waitForConnected(200)) {
                up = true;
                break;
            }
            m_process->waitForFinished(100);
        }
        if (up) {
            qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(m_port));
            return true;
        }
        m_problem = QStringLiteral("cupsd did not come up: ") +
                    QString::fromLocal8Bit(m_process->readAll()).trimmed();
        m_process->kill();
        m_process->waitForFinished(2000);
        m_process.reset();
    }
    return false;
}

bool PrivateCups::admin(const QStringList& args) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(m_lpadmin, args);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "lpadmin " << args.join(u' ').toStdString() << ": "
                      << p.readAll().toStdString();
        return false;
    }
    return true;
}

QString PrivateCups::outFolder(const QString& queue) const
{
    return m_dir.filePath(QStringLiteral("out/") + queue);
}

bool PrivateCups::addQueue(const QString& name)
{
    const QString out = outFolder(name);
    QDir().mkpath(out);
    QFile::setPermissions(out, kShared);
    return admin({QStringLiteral("-p"), name, QStringLiteral("-v"),
                  QStringLiteral("pdfcopy:") + out, QStringLiteral("-E")});
}

bool PrivateCups::removeQueue(const QString& name)
{
    return admin({QStringLiteral("-x"), name});
}

void PrivateCups::removeAllQueues()
{
    for (const QString& q : queues())
        removeQueue(q);
}

bool PrivateCups::setDefault(const QString& name)
{
    return admin({QStringLiteral("-d"), name});
}

QStringList PrivateCups::queues() const
{
    QProcess p;
    p.start(m_lpstat, {QStringLiteral("-e")});
    p.waitForFinished(20000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

int PrivateCups::jobsTaken(const QString& queue) const
{
    QProcess p;
    p.start(m_lpstat, {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue});
    p.waitForFinished(20000);
    return int(
        QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size());
}

QStringList PrivateCups::jobFiles(const QString& queue) const
{
    QDir d(outFolder(queue));
    std::vector<std::pair<int, QString>> jobs;
    for (const QFileInfo& f : d.entryInfoList({QStringLiteral("job-*.pdf")}, QDir::Files))
        jobs.emplace_back(f.completeBaseName().mid(4).toInt(), f.absoluteFilePath());
    std::sort(jobs.begin(), jobs.end());
    QStringList files;
    for (const auto& j : jobs)
        files << j.second;
    return files;
}

QString PrivateCups::waitForJob(const QString& queue, int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QStringList files = jobFiles(queue);
        if (files.size() >= count)
            return files.back();
        QTest::qWait(50);
    }
    return {};
}
