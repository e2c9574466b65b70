// Every command answers --help and --version the usual way and refuses an
// option it does not know with exit status 2; each installed command's
// manual page describes every option its --help lists.
#include "fixtures/qt_print.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Commands from the build tree are run as child processes, and their exit status, standard output
// and standard error are checked separately. run does this for all three tests and returns an
// Outcome. kCommands drives the checks of help, version and unknown options, and its subset
// kInstalled the comparison with the manual pages. The test without a display runs varnelle alone,
// in an environment of its own.
struct Outcome
{
    // Stays -1 unless the command ended normally, so a timeout or a crash can match neither of the
    // expected codes, 0 and 2.
    int code = -1;
    QString out, err;
};

Outcome run(const QString& command, const QStringList& args,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    // Takes effect only for a process started afterwards, so it must come before start.
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VARNELLE_BUILD "/bin/") + command, args);
    Outcome r;
    // False after 30 seconds, and also when the program could not be started. The wait after kill
    // lets the child end before the QProcess is destroyed.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("did not finish");
        return r;
    }
    // exitCode means something only after a normal exit; a crashed command is reported as -1.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    // Qt's notice about a missing runtime folder is no part of a command's
    // answer.
    r.err = QString::fromUtf8(p.readAllStandardError())
                .remove(QRegularExpression(QStringLiteral("QStandardPaths: [^\n]*\n")));
    return r;
}

const QStringList kInstalled = {"varnelle", "varnelle-setup", "varnelle-titlec", "varnelle-title",
                                "varnelle-sheet"};
// Must stay below kInstalled: objects in one source file are initialised in the order they are
// defined, and this one copies the other.
const QStringList kCommands =
    kInstalled + QStringList{"varnelle-layoutgen", "mediagen", "varnelle-mainart"};

} // namespace

TEST(CommandLine, HelpVersionAndUnknownOptions)
{
    for (const QString& c : kCommands) {
        SCOPED_TRACE(c.toStdString());
        for (const char* help : {"--help", "-h"}) {
            const Outcome r = run(c, {QString::fromLatin1(help)});
            EXPECT_EQ(r.code, 0);
            // Help that was asked for belongs on standard output, with nothing on standard error;
            // a refused option below is the reverse.
            EXPECT_EQ(r.err, QString());
            EXPECT_TRUE(r.out.startsWith(QStringLiteral("usage:"), Qt::CaseInsensitive))
                << r.out.toStdString();
            // The space matters: "varnelle " is not found in "varnelle-setup", so a longer
            // command's name cannot stand in for the shorter one.
            EXPECT_TRUE(r.out.contains(c + u' ')) << "the usage line names the command";
            EXPECT_TRUE(r.out.contains(QStringLiteral("--version")));
        }
        const Outcome v = run(c, {QStringLiteral("--version")});
        EXPECT_EQ(v.code, 0);
        // Compares the whole output, so an extra line or a missing newline fails.
        EXPECT_EQ(v.out, c + QStringLiteral(" (Varnelle) " VARNELLE_VERSION "\n"));
        EXPECT_EQ(v.err, QString());

        const Outcome bad = run(c, {QStringLiteral("--no-such-option")});
        EXPECT_EQ(bad.code, 2);
        EXPECT_EQ(bad.out, QString());
        EXPECT_TRUE(bad.err.startsWith(c + QStringLiteral(": ")));
        EXPECT_TRUE(bad.err.contains(QStringLiteral("no-such-option"))) << bad.err.toStdString();
    }
}

TEST(CommandLine, TheProgramAnswersWithoutADisplayAndTakesQtsOptions)
{
    // No display to connect to: --help and a usage error must not need one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The xcb platform needs an X display, which the two removals take away. A command that set up
    // its windows before reading its options would fail here and not return 0 or 2.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    EXPECT_EQ(run(QStringLiteral("varnelle"), {QStringLiteral("--help")}, env).code, 0);
    EXPECT_EQ(run(QStringLiteral("varnelle"), {QStringLiteral("--frob")}, env).code, 2);

    // Qt's options and their values are not the program's to refuse.
    const struct
    {
        // Values such as offscreen and fusion must be skipped along with their options. In the
        // refused cases the message has to name the unknown option, not the Qt option before it.
        QStringList args;
        int code;
        const char* refused; // in the message, or nullptr
    } cases[] = {
        {{"-platform", "offscreen", "--help"}, 0, nullptr},
        {{"--platform=offscreen", "-reverse", "--help"}, 0, nullptr},
        {{"-style", "fusion", "demo", "k", "--version"}, 0, nullptr},
        {{"-platform", "offscreen", "--frob"}, 2, "'--frob'"},
        {{"-reverse", "-x"}, 2, "'-x'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Outcome r = run(QStringLiteral("varnelle"), c.args, env);
        EXPECT_EQ(r.code, c.code);
        if (c.refused) {
            EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.refused))) << r.err.toStdString();
        }
    }
}

TEST(CommandLine, ManualPagesDescribeEveryOptionOfTheHelp)
{
    for (const QString& c : kInstalled) {
        SCOPED_TRACE(c.toStdString());
        QFile page(QStringLiteral(VARNELLE_MAN_SOURCES "/") + c + QStringLiteral(".1.in"));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString man = QString::fromUtf8(page.readAll());
        // For varnelle-setup the page must begin with ".TH VARNELLE-SETUP 1 ".
        EXPECT_TRUE(man.startsWith(QStringLiteral(".TH ") + c.toUpper() + QStringLiteral(" 1 ")));
        const QString help = run(c, {QStringLiteral("--help")}).out;
        // One or two dashes and a small letter, not preceded by a word character or a dash.
        // "--help" is taken whole, while the "-setup" in "varnelle-setup" is passed over.
        const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*"));
        int options = 0;
        // The count goes up in the loop header, so options passed over by continue are counted
        // too.
        for (auto m = option.globalMatch(help); m.hasNext(); ++options) {
            QString o = m.next().captured();
            // Qt's own options are Qt's to describe.
            if (c == u"varnelle" && (o == u"-platform" || o == u"-display"))
                continue;
            // The page sources write a dash as \-, so --help is looked for as \-\-help.
            o.replace(u'-', QStringLiteral("\\-"));
            EXPECT_TRUE(man.contains(o)) << o.toStdString() << " is not in the manual page";
        }
        // Without this an empty help text would pass, as the loop would have nothing to check.
        EXPECT_GE(options, 2) << "--help and --version at least";
    }
}
