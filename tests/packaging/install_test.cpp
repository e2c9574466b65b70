// The install rules put a working program under any prefix: the commands,
// the sample title, a desktop entry and metainfo that the desktop's own
// validators accept, the icons and the manual pages. The installed program
// starts the first time without a set-up step and writes only into the
// user's own folders; a copy without a title says how to make its settings.
#include "fixtures/qt_print.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <map>

namespace {

const QString kId = QStringLiteral("org.varnelle.Varnelle");

struct Outcome
{
    int code = -1;
    QString out;
};

// Runs a command to its end; standard error joins standard output.
Outcome run(const QString& program, const QStringList& args, const QString& input = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!input.isNull()) {
        p.write(input.toUtf8());
        p.closeWriteChannel();
    }
    Outcome r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.out = program + QStringLiteral(": did not finish");
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAll());
    if (p.error() == QProcess::FailedToStart)
        r.out = program + QStringLiteral(": ") + p.errorString();
    return r;
}

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The keys of a desktop entry file by "Group/Key", values as written.
std::map<QString, QString> desktopEntry(const QString& path)
{
    std::map<QString, QString> keys;
    QString group;
    for (const QString& line : readText(path).split(u'\n')) {
        if (line.startsWith(u'[') && line.endsWith(u']'))
            group = line.mid(1, line.size() - 2);
        else if (line.contains(u'=') && !line.startsWith(u'#'))
            keys[group + u'/' + line.section(u'=', 0, 0)] = line.section(u'=', 1);
    }
    return keys;
}

// Every file below root with its size and time of change, for telling
// whether a run wrote anything there.
QStringList snapshot(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        files << QStringLiteral("%1 %2 %3")
                     .arg(fi.filePath())
                     .arg(fi.size())
                     .arg(fi.lastModified().toMSecsSinceEpoch());
    }
    files.sort();
    return files;
}

struct Installed : ::testing::Test
{
    QTemporaryDir tmp;
    QString prefix, home;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        prefix = tmp.filePath(QStringLiteral("prefix"));
        home = tmp.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home));
        // One install at a time: each writes the build tree's manifest.
        QLockFile lock(QStringLiteral(VARNELLE_BUILD "/packaging-test.lock"));
        lock.setStaleLockTime(0);
        ASSERT_TRUE(lock.lock());
        const Outcome r = run(QStringLiteral(VARNELLE_CMAKE),
                              {QStringLiteral("--install"), QStringLiteral(VARNELLE_BUILD),
                               QStringLiteral("--prefix"), prefix});
        ASSERT_EQ(r.code, 0) << r.out.toStdString();
    }

    // Starts a copy of the program as a new user whose home folder is home,
    // with the folders of a desktop session that the program did not make.
    // Waits until the trace holds `until`, then ends the program; returns
    // the trace.
    QString startAsNewUser(const QString& program, const QString& until,
                           const QStringList& extraEnv = {})
    {
        const QString runtime = tmp.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString trace = tmp.filePath(QStringLiteral("trace.log"));
        QFile::remove(trace);
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VARNELLE_MEDIA"), QStringLiteral("simulated"));
        env.insert(QStringLiteral("VARNELLE_TRACE"), trace);
        for (const QString& e : extraEnv)
            env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(program, {});
        EXPECT_TRUE(p.waitForStarted(10000)) << p.errorString().toStdString();
        QElapsedTimer clock;
        clock.start();
        QString text;
        while (clock.elapsed() < 60000 && p.state() == QProcess::Running) {
            text = readText(trace);
            if (text.contains(until))
                break;
            QThread::msleep(50);
        }
        p.kill();
        p.waitForFinished();
        text = readText(trace);
        EXPECT_TRUE(text.contains(until)) << text.toStdString();
        return text;
    }
};

} // namespace

TEST_F(Installed, CommandsTitleDesktopEntryIconsAndManualPagesAreInPlace)
{
    for (const char* c :
         {"varnelle", "varnelle-setup", "varnelle-titlec", "varnelle-title", "varnelle-sheet"})
        EXPECT_TRUE(
            QFileInfo(prefix + QStringLiteral("/bin/") + QString::fromLatin1(c)).isExecutable())
            << c;
    for (const char* f : {"program/varnelle.exe", "program/layout.vts", "Content/varnelle.m14",
                          "Sampler/Sb02.bmp", "Audio/button.wav"})
        EXPECT_TRUE(QFileInfo::exists(prefix + QStringLiteral("/share/varnelle/title/") +
                                      QString::fromLatin1(f)))
            << f;
    for (const char* page :
         {"varnelle", "varnelle-setup", "varnelle-titlec", "varnelle-title", "varnelle-sheet"}) {
        const QString path =
            prefix + QStringLiteral("/share/man/man1/") + QString::fromLatin1(page) + ".1.gz";
        ASSERT_TRUE(QFileInfo::exists(path)) << page;
        // groff reads each page without a warning.
        const Outcome text =
            run(QStringLiteral("sh"),
                {QStringLiteral("-c"), QStringLiteral("gzip -dc \"$1\" | groff -man -ww -z -Tutf8"),
                 QStringLiteral("sh"), path});
        EXPECT_EQ(text.code, 0) << page;
        EXPECT_EQ(text.out, QString()) << page;
    }
    EXPECT_TRUE(QFileInfo::exists(prefix + QStringLiteral("/share/doc/varnelle/copyright")));

    // The desktop entry: valid, with its icon installed and both actions
    // running installed commands.
    const QString desktop = prefix + "/share/applications/" + kId + ".desktop";
    Outcome v = run(QStringLiteral("desktop-file-validate"), {desktop});
    EXPECT_EQ(v.code, 0) << v.out.toStdString();
    EXPECT_FALSE(v.out.contains(QStringLiteral("error")) ||
                 v.out.contains(QStringLiteral("warning")))
        << v.out.toStdString();
    auto entry = desktopEntry(desktop);
    EXPECT_EQ(entry["Desktop Entry/Icon"], kId);
    EXPECT_EQ(entry["Desktop Entry/Exec"], QStringLiteral("varnelle"));
    EXPECT_EQ(entry["Desktop Entry/Actions"], QStringLiteral("demonstration;guide;"));
    EXPECT_EQ(entry["Desktop Action demonstration/Exec"], QStringLiteral("varnelle"));
    EXPECT_EQ(entry["Desktop Action guide/Exec"], QStringLiteral("varnelle --guide"));
    for (const char* size : {"scalable", "16x16"}) {
        const QString icon = prefix + QStringLiteral("/share/icons/hicolor/") +
                             QString::fromLatin1(size) + QStringLiteral("/apps/") + kId + ".svg";
        EXPECT_TRUE(readText(icon).contains(QStringLiteral("<svg"))) << size;
    }

    // The metainfo: valid, launching the entry, its newest release the
    // version the commands report.
    const QString metainfo = prefix + "/share/metainfo/" + kId + ".metainfo.xml";
    v = run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                             QStringLiteral("--no-color"), metainfo});
    EXPECT_EQ(v.code, 0) << v.out.toStdString();
    const QString xml = readText(metainfo);
    EXPECT_TRUE(xml.contains("<launchable type=\"desktop-id\">" + kId + ".desktop</launchable>"));
    const auto release =
        QRegularExpression(QStringLiteral("<release version=\"([^\"]+)\"")).match(xml);
    ASSERT_TRUE(release.hasMatch());
    EXPECT_EQ(release.captured(1), QStringLiteral(VARNELLE_VERSION));
}

TEST_F(Installed, FirstStartWritesTheSettingsInTheUsersFoldersAndStartsTheDemonstration)
{
    const QStringList before = snapshot(prefix);
    const QString trace =
        startAsNewUser(prefix + QStringLiteral("/bin/varnelle"), QStringLiteral("segment 1"));
    EXPECT_FALSE(trace.contains(QStringLiteral("msgbox"))) << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("show frmSplash")));
    EXPECT_TRUE(trace.contains(QStringLiteral("home D:")));
    EXPECT_TRUE(trace.contains(QStringLiteral("show frmPresentation")));

    // The settings of a single user with the installed title as the CD in
    // drive D:, in the folders the desktop gives every user.
    const QString windows = home + QStringLiteral("/.config/varnelle");
    const QString ini = readText(windows + QStringLiteral("/varnelle.ini"));
    EXPECT_TRUE(ini.contains(QStringLiteral("[PATH]\nPath=D:\n"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("MultiUser=0\n")));
    const QString title = QDir(prefix + QStringLiteral("/share/varnelle/title")).canonicalPath();
    EXPECT_TRUE(readText(windows + QStringLiteral("/platform.ini"))
                    .contains(QStringLiteral("D=cdrom,") + title + u'\n'));
    EXPECT_TRUE(QFileInfo(home + QStringLiteral("/.local/share/varnelle")).isDir());
    // Nothing of the installation changed.
    EXPECT_EQ(snapshot(prefix), before);

    // The second start reads what the first wrote.
    const QString again =
        startAsNewUser(prefix + QStringLiteral("/bin/varnelle"), QStringLiteral("home D:"));
    EXPECT_FALSE(again.contains(QStringLiteral("msgbox")));
}

TEST_F(Installed, ACopyWithoutATitleOrWithUnusableSettingsSaysHowToMakeThem)
{
    // The build tree's program has no title beside it.
    QString trace =
        startAsNewUser(QStringLiteral(VARNELLE_BUILD "/bin/varnelle"), QStringLiteral("msgbox"));
    EXPECT_TRUE(trace.contains(QStringLiteral("Varnelle cannot find its settings file:")))
        << trace.toStdString();
    EXPECT_TRUE(
        trace.contains(QStringLiteral("varnelle-setup --force --home <title folder> --cd D")));
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/.config/varnelle/varnelle.ini")));

    // An installed copy leaves a settings file of the user's alone, even an
    // unusable one, and names its own title in the hint.
    const QString ini = home + QStringLiteral("/.config/varnelle/varnelle.ini");
    QDir().mkpath(QFileInfo(ini).path());
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[USERS]\nNetwork=0\n");
    }
    trace = startAsNewUser(prefix + QStringLiteral("/bin/varnelle"), QStringLiteral("msgbox"));
    EXPECT_TRUE(trace.contains(QStringLiteral("does not say where to find the title")))
        << trace.toStdString();
    EXPECT_TRUE(
        trace.contains(QStringLiteral(" --force --home ") +
                       QDir(prefix + QStringLiteral("/share/varnelle/title")).canonicalPath() +
                       QStringLiteral(" --cd D")))
        << trace.toStdString();
    EXPECT_EQ(readText(ini), QStringLiteral("[USERS]\nNetwork=0\n"));

    // A Windows directory that cannot be made: the install step's reason,
    // and no start.
    {
        QFile f(home + QStringLiteral("/plain-file"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    trace = startAsNewUser(
        prefix + QStringLiteral("/bin/varnelle"), QStringLiteral("msgbox"),
        {QStringLiteral("VARNELLE_WINDOWS=") + home + QStringLiteral("/plain-file/windows")});
    EXPECT_TRUE(trace.contains(QStringLiteral("Varnelle cannot write its first settings:")))
        << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("varnelle-setup: cannot create")));
    EXPECT_FALSE(trace.contains(QStringLiteral("show frmSplash")));
}
