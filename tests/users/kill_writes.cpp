// Not a test: run on demand. Kills a process that is saving a user's
// profile (the settings file varnelle.ini and the user's workbook, written
// by the program's own SaveProfile) with SIGKILL at random moments, over
// and over, and checks after each kill that each file is either the old or
// the new one, whole, and counts what the killed saves left behind.
//   kill_writes WORKBOOK [TRIALS]       (WORKBOOK: e.g. build/home/Admin/varnelle.vts)
// It prints, for each file, how many trials found the old and the new
// content, how many found anything else (which must be 0), and the number
// of temporary files left in the folders.
#include "app/common.h"
#include "app/globals.h"
#include "platform/dos.h"
#include "platform/spreadsheet.h"
#include "users/data_file.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <thread>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The machine both processes share: the Windows directory, the program
// folder with the user's folder, and a settings file of many users (so that
// a write takes its time).
void useMachine(const QString& root)
{
    qputenv("VARNELLE_WINDOWS", (root + QStringLiteral("/windows")).toUtf8());
    qputenv("VARNELLE_PROGRAM", (root + QStringLiteral("/program")).toUtf8());
    platform::dos::reset();
    app::strUserName = QStringLiteral("ANNA");
    app::strDataFile = QStringLiteral("C:\\VARNELLE\\Anna\\varnelle.vts");
    app::bSaveData = true;
}

// One of the two states the writer switches between.
void save(platform::Spreadsheet& ss, int state)
{
    ss.setText(1, 1, state ? QStringLiteral("New figures") : QStringLiteral("Old figures"));
    users::SaveProfile(state ? QStringLiteral("m2_sb200") : QStringLiteral("m1_sb100"), ss);
}

int writer(const QString& root)
{
    useMachine(root);
    platform::Spreadsheet ss;
    if (ss.read(root + QStringLiteral("/program/Anna/varnelle.vts")) != 0)
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    for (int state = 1;; state = 1 - state)
        save(ss, state);
}

struct Tally
{
    int oldOnes = 0, newOnes = 0, other = 0;
    void count(const QByteArray& now, const QByteArray& a, const QByteArray& b)
    {
        if (now == a)
            ++oldOnes;
        else if (now == b)
            ++newOnes;
        else
            ++other;
    }
};

int leftovers(const QString& folder, const QString& keep)
{
    int n = 0;
    for (const QString& f : QDir(folder).entryList(QDir::Files))
        if (f.compare(keep, Qt::CaseInsensitive) != 0)
            ++n;
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VARNELLE_MEDIA", "simulated");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--writer"))
        return writer(args[2]);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kill_writes WORKBOOK [TRIALS]\n");
        return 2;
    }
    const int trials = args.size() > 2 ? args[2].toInt() : 1000;
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir().mkpath(root + QStringLiteral("/windows"));
    QDir().mkpath(root + QStringLiteral("/program/Anna"));
    QFile::copy(args[1], root + QStringLiteral("/program/Anna/varnelle.vts"));
    QString ini = QStringLiteral("[USERS]\nMultiUser=1\nNames=");
    for (int i = 0; i < 300; ++i)
        ini += QStringLiteral("USER%1;").arg(i);
    ini += QStringLiteral("ANNA;\n[PATH]\nPath=D:\n");
    for (int i = 0; i < 300; ++i)
        ini += QStringLiteral("\n[USER%1]\nPath=C:\\VARNELLE\\User%1\nFile=C:\\VARNELLE\\User%1\\"
                              "varnelle.vts\nSave=1\nStoryboard=m3_sb130\nSound=1\nTips=1\n")
                   .arg(i);
    ini += QStringLiteral("\n[ANNA]\nPath=C:\\VARNELLE\\Anna\nFile=C:\\VARNELLE\\Anna\\"
                          "varnelle.vts\nSave=1\nStoryboard=m1_sb100\nSound=1\nTips=1\n");
    {
        QFile f(root + QStringLiteral("/windows/varnelle.ini"));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(ini.toUtf8());
    }
    useMachine(root);
    const QString iniFile = root + QStringLiteral("/windows/varnelle.ini");
    const QString book = root + QStringLiteral("/program/Anna/varnelle.vts");
    // The two states of each file, as a whole save writes them.
    platform::Spreadsheet ss;
    if (ss.read(book) != 0) {
        std::fprintf(stderr, "kill_writes: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    save(ss, 1);
    const qint64 saveUs = timer.nsecsElapsed() / 1000;
    const QByteArray iniNew = readAll(iniFile), bookNew = readAll(book);
    save(ss, 0);
    const QByteArray iniOld = readAll(iniFile), bookOld = readAll(book);
    std::printf("one save: %lld us; settings %lld bytes, workbook %lld bytes\n",
                static_cast<long long>(saveUs), static_cast<long long>(iniOld.size()),
                static_cast<long long>(bookOld.size()));

    Tally settings, workbook;
    for (int t = 0; t < trials; ++t) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--writer"), root});
        if (!p.waitForStarted() || !p.waitForReadyRead(30000)) {
            std::fprintf(stderr, "kill_writes: the writer did not start\n");
            return 1;
        }
        // Somewhere within the next few saves.
        std::this_thread::sleep_for(std::chrono::microseconds(
            QRandomGenerator::global()->bounded(qint64(saveUs * 6 + 1000))));
        p.kill();
        p.waitForFinished();
        settings.count(readAll(iniFile), iniOld, iniNew);
        workbook.count(readAll(book), bookOld, bookNew);
    }
    std::printf("%d trials\n", trials);
    std::printf("settings file: old %d, new %d, anything else %d\n", settings.oldOnes,
                settings.newOnes, settings.other);
    std::printf("workbook:      old %d, new %d, anything else %d\n", workbook.oldOnes,
                workbook.newOnes, workbook.other);
    std::printf("left behind: %d files beside the settings file, %d beside the workbook\n",
                leftovers(root + QStringLiteral("/windows"), QStringLiteral("varnelle.ini")),
                leftovers(root + QStringLiteral("/program/Anna"), QStringLiteral("varnelle.vts")));
    return settings.other == 0 && workbook.other == 0 ? 0 : 1;
}
