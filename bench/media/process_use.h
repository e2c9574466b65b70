// What the benchmark process uses: CPU seconds so far, resident memory now
// and at its peak, and screenshots of the screen when VARNELLE_SHOTS names
// a folder; and the set-up the media benchmarks share: the sample home as
// the CD drive, and the event loop run for a time.
#pragma once

#include "app/globals.h"
#include "fixtures/home_as_cd.h"
#include "platform/dos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bench {

// Resident memory now, in MB (from /proc; 0 where there is none).
inline double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

inline double peakResidentMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

inline double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Saves the whole screen as NAME.png in $VARNELLE_SHOTS (nothing when unset).
inline void shoot(const QString& name)
{
    const QString dir = qEnvironmentVariable("VARNELLE_SHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name +
                                                         QStringLiteral(".png"));
}

// Makes the home folder the CD drive D:, as an installed title sees it:
// `windows` becomes the Windows directory, with a drive table that maps D:
// there. Returns false when the table cannot be written.
inline bool useHomeAsCd(const QTemporaryDir& windows, const char* home)
{
    return ::useHomeAsCd(windows.path(), QString::fromLocal8Bit(home));
}

// Before the application object: the memory arenas the program uses, and
// the desktop's media stack and the offscreen platform unless the
// environment names others.
inline void useMediaDefaults()
{
#if defined(__GLIBC__)
    // As the program does: two shared memory arenas for the media threads.
    mallopt(M_ARENA_MAX, 2);
#endif
    if (qEnvironmentVariableIsEmpty("VARNELLE_MEDIA"))
        qputenv("VARNELLE_MEDIA", "qt");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// False, with a word to the user, when the sample home lacks the file.
inline bool sampleHomeHas(const QString& file)
{
    if (QFile::exists(file))
        return true;
    std::fprintf(stderr, "the sample home is missing: build sample_home first\n");
    return false;
}

// Runs the event loop for ms of real time.
inline void runFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(std::max<qint64>(1, ms - t.elapsed()), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// The sample home as the CD drive D: (in a Windows directory that lasts
// the run), with the single user working on the title's empty workbook, at
// STORYBOARD, tips off (a tip would wait for the viewer).
inline void useSampleHome(const char* storyboard)
{
    static QTemporaryDir windows;
    qputenv("VARNELLE_PROGRAM", windows.filePath(QStringLiteral("program")).toLocal8Bit());
    useHomeAsCd(windows, VARNELLE_HOME_DIR);
    app::strHomePath = QStringLiteral("D:");
    app::strUserName = QStringLiteral("ADMIN");
    app::strDataFile = QStringLiteral("D:\\Admin\\varnelle.vts");
    app::strStoryboard = QString::fromLatin1(storyboard);
    app::bShowTips = false;
}

// Waits (half a second at most) until the shown window is on the screen.
inline void waitExposed(QWidget& w)
{
    for (int i = 0; i < 50 && !(w.windowHandle() && w.windowHandle()->isExposed()); ++i)
        runFor(10);
}

} // namespace bench
