// The install step: writes varnelle.ini and the drive table (platform.ini)
// into a Windows directory, as an installer did, for a title's home
// directory reached as a CD drive or through a network share.
#include "cli/command_line.h"
#include "platform/dos.h"
#include "sheet/whole_file.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "varnelle-setup: %s\n", qPrintable(message));
    return 1;
}

bool writeText(const QString& path, const QString& text, QString* error)
{
    return sheet::writeWholeFile(path, text.toUtf8(), error);
}

// Copies a file in one step: the target is the old file or the new one.
bool copyFile(const QString& from, const QString& to, QString* error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    // The target's folder may not exist on a first run; mkpath() also succeeds when it does.
    if (!QDir().mkpath(QFileInfo(to).absolutePath())) {
        *error = QStringLiteral("cannot create the folder");
        return false;
    }
    return sheet::writeWholeFile(to, in.readAll(), error);
}

} // namespace

// Runs in a fixed order: command line, folders, drive table, workbooks, and varnelle.ini last.
// That file is what stops a second run without --force, so a run that fails earlier can be
// repeated with the same command once the cause is gone. Share names and drive letters are checked
// after the folders are made but before any file is written.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnelle-setup"));
    // The variable shares its name with the cli namespace: cli.value() is the parser, while
    // cli::usageError() still finds the namespace, since a name before :: is never looked up as a
    // variable.
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral(
        "Writes the first settings file (varnelle.ini) and the drive table (platform.ini)\n"
        "for a Varnelle title's home directory, as an installer would."));
    // Help and version are ordinary options here, answered further down, because parse() acts on
    // neither by itself.
    const QCommandLineOption helpOpt(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                     QStringLiteral("Show this help and exit."));
    const QCommandLineOption versionOpt(QStringLiteral("version"),
                                        QStringLiteral("Show the version and exit."));
    const QCommandLineOption windowsOpt(
        QStringLiteral("windows"),
        QStringLiteral("Windows directory (default: $VARNELLE_WINDOWS or ~/.config/varnelle)."),
        QStringLiteral("dir"));
    const QCommandLineOption programOpt(
        QStringLiteral("program"),
        QStringLiteral("The program's own folder for user data (default: $VARNELLE_PROGRAM or "
                       "~/.local/share/varnelle)."),
        QStringLiteral("dir"));
    const QCommandLineOption homeOpt(QStringLiteral("home"),
                                     QStringLiteral("The title's home directory (required)."),
                                     QStringLiteral("dir"));
    const QCommandLineOption cdOpt(
        QStringLiteral("cd"),
        QStringLiteral("Run from a CD: the drive letter it appears as (default D)."),
        QStringLiteral("letter"));
    const QCommandLineOption netOpt(
        QStringLiteral("network"),
        QStringLiteral("Run from a network share of this name, e.g. \\\\VNSERVER\\VARNELLE."),
        QStringLiteral("share"));
    const QCommandLineOption connectedOpt(
        QStringLiteral("connected"),
        QStringLiteral("With --network: the share is already connected to this drive letter."),
        QStringLiteral("letter"));
    const QCommandLineOption multiOpt(
        QStringLiteral("multiuser"),
        QStringLiteral("Several named users sign in (default: one user, ADMIN, without a "
                       "login window)."));
    const QCommandLineOption floppyOpt(
        QStringLiteral("floppy"),
        QStringLiteral("The folder that stands for the disk in the floppy drive A:, where users "
                       "may keep their figures (default: the program folder's floppy, made "
                       "here). While the folder is missing, the drive has no disk in it."),
        QStringLiteral("dir"));
    const QCommandLineOption forceOpt(QStringLiteral("force"),
                                      QStringLiteral("Replace an existing varnelle.ini."));
    cli.addOptions({windowsOpt, programOpt, homeOpt, cdOpt, netOpt, connectedOpt, multiOpt,
                    floppyOpt, forceOpt, helpOpt, versionOpt});
    const QString name = QStringLiteral("varnelle-setup");
    // The usage line names the command, not the path it was started by.
    const QString help =
        cli.helpText().replace(QStringLiteral("Usage: ") + QCoreApplication::arguments().first(),
                               QStringLiteral("Usage: ") + name);
    // parse() reports an error back, where process() would print it and exit. It comes before the
    // help test, so --help beside an unknown option gives the usage error.
    if (!cli.parse(QCoreApplication::arguments()))
        return cli::usageError(name, cli.errorText(), help);
    if (cli.isSet(helpOpt)) {
        cli::printOut(help);
        return 0;
    }
    if (cli.isSet(versionOpt)) {
        cli::printOut(cli::versionLine(name));
        return 0;
    }
    if (!cli.positionalArguments().isEmpty())
        return cli::usageError(
            name, QStringLiteral("unexpected argument '%1'").arg(cli.positionalArguments().first()),
            help);

    if (!cli.isSet(homeOpt))
        return fail(QStringLiteral("--home is required (the title's home directory)"));
    // The path goes into platform.ini, for a program that may be started from another folder, so
    // it is made absolute: --home ../guide given in /srv/tools becomes /srv/guide.
    const QString home = QDir::cleanPath(QDir(cli.value(homeOpt)).absolutePath());
    if (!QFileInfo(home).isDir())
        return fail(QStringLiteral("no such folder: ") + home);
    if (cli.isSet(cdOpt) && cli.isSet(netOpt))
        return fail(QStringLiteral("choose --cd or --network, not both"));
    // The options replace the environment variables before the platform functions below are asked
    // for the folders, so an option wins over a variable already set.
    if (cli.isSet(windowsOpt))
        qputenv("VARNELLE_WINDOWS", QDir(cli.value(windowsOpt)).absolutePath().toUtf8());
    if (cli.isSet(programOpt))
        qputenv("VARNELLE_PROGRAM", QDir(cli.value(programOpt)).absolutePath().toUtf8());
    const QString windows = platform::windowsHostDir();
    const QString program = platform::programHostDir();
    if (!QDir().mkpath(windows) || !QDir().mkpath(program))
        return fail(QStringLiteral("cannot create ") + windows + QStringLiteral(" or ") + program);
    const QString ini = windows + QStringLiteral("/varnelle.ini");
    // Only varnelle.ini is protected. A platform.ini found without it is replaced without a
    // question.
    if (QFileInfo::exists(ini) && !cli.isSet(forceOpt))
        return fail(ini + QStringLiteral(" exists already (use --force to replace it)"));

    const bool network = cli.isSet(netOpt);
    // Grows line by line below. Each drive must be added before the [shares] and [connections]
    // sections are joined on, or its line would fall under the wrong heading.
    QString drives = QStringLiteral(
        "; Drive table of Varnelle: DOS drives and shares on this machine.\n[drives]\n");
    QString path;
    QString shares, connections;
    // A floppy drive for users who keep their figures on a disk of their own.
    QString floppy = program + QStringLiteral("/floppy");
    // A folder named by the user is not created, since a missing one stands for an empty drive;
    // only the default one is made.
    if (cli.isSet(floppyOpt))
        floppy = QDir::cleanPath(QDir(cli.value(floppyOpt)).absolutePath());
    else
        QDir().mkpath(floppy);
    drives += QStringLiteral("A=removable,") + floppy + u'\n';
    if (network) {
        const QString share = cli.value(netOpt);
        // Two backslashes lead and one parts server from name, three in all: \\VNSERVER\VARNELLE
        // passes, while \\VNSERVER has two and \\VNSERVER\VARNELLE\SUB four, and both are refused.
        if (!share.startsWith(QLatin1String("\\\\")) || share.count(u'\\') != 3)
            return fail(QStringLiteral("a share is named \\\\SERVER\\NAME"));
        path = share;
        shares = QStringLiteral("[shares]\n") + share + u'=' + home + u'\n';
        if (cli.isSet(connectedOpt)) {
            const QString letter = cli.value(connectedOpt).left(1).toUpper();
            // The empty test comes first because letter[0] needs a character to read.
            if (letter.isEmpty() || !letter[0].isLetter())
                return fail(QStringLiteral("--connected takes a drive letter"));
            connections = QStringLiteral("[connections]\n") + letter + u'=' + share + u'\n';
        }
    } else {
        const QString letter =
            (cli.isSet(cdOpt) ? cli.value(cdOpt) : QStringLiteral("D")).left(1).toUpper();
        // A is taken by the floppy line above; C is refused as well. An empty --cd value ends here
        // too, since D stands in only when the option is absent.
        if (letter.isEmpty() || !letter[0].isLetter() || letter == u"A" || letter == u"C")
            return fail(QStringLiteral("--cd takes a drive letter other than A and C"));
        // With the default letter this adds D=cdrom,/srv/guide, and the settings get Path=D:.
        drives += letter + QStringLiteral("=cdrom,") + home + u'\n';
        path = letter + u':';
    }
    QString error;
    // A CD run leaves shares and connections empty, so the table then ends after [drives].
    if (!writeText(windows + QStringLiteral("/platform.ini"), drives + shares + connections,
                   &error))
        return fail(QStringLiteral("cannot write the drive table in ") + windows +
                    QStringLiteral(": ") + error);

    // The empty workbook of the title goes into the program folder, where
    // every new user's copy is made from, and the single user ADMIN gets a
    // working copy of it: a single-user start then opens the guide without
    // a question. A workbook ADMIN already has is kept. ADMIN's folder is
    // SINGLE: on the program's own file system Admin and ADMIN are one
    // folder, the template's.
    QString admin;
    const QString title = home + QStringLiteral("/Admin/varnelle.vts");
    if (QFileInfo(title).isFile()) {
        const QString adminBook = program + QStringLiteral("/SINGLE/varnelle.vts");
        // The template in Admin is replaced on each run that gets here. ADMIN's own copy is made
        // only when none exists, and --force does not change that, so figures already entered
        // survive.
        if (!copyFile(title, program + QStringLiteral("/Admin/varnelle.vts"), &error) ||
            (!QFileInfo::exists(adminBook) && !copyFile(title, adminBook, &error)))
            return fail(QStringLiteral("cannot copy the empty workbook into ") + program +
                        QStringLiteral(": ") + error);
        // The settings name the folder in DOS form, while the copying above used host paths. Both
        // lines end in a newline, as %4 stands directly before Storyboard=.
        const QString dosFolder = platform::programDosDir() + QStringLiteral("\\SINGLE");
        admin = QStringLiteral("Path=") + dosFolder + QStringLiteral("\nFile=") + dosFolder +
                QStringLiteral("\\varnelle.vts\n");
    } else {
        // Not a failure: admin stays empty, and [ADMIN] then holds just Storyboard and Tips.
        std::fprintf(stderr,
                     "varnelle-setup: no empty workbook in %s: users will be asked for one\n",
                     qPrintable(home + QStringLiteral("/Admin")));
    }

    // The whole file in one step: a run that is stopped half-way leaves the
    // old file or the new one, never a part of either.
    const QString settings =
        QStringLiteral("[USERS]\nNetwork=%1\nMultiUser=%2\nNames=\n\n[PATH]\nPath=%3\n\n"
                       "[ADMIN]\n%4Storyboard=m0_sb000\nTips=1\n")
            .arg(network ? QStringLiteral("1") : QStringLiteral("0"),
                 cli.isSet(multiOpt) ? QStringLiteral("1") : QStringLiteral("0"), path, admin);
    // A plain CD run for one user has Network=0, MultiUser=0 and Path=D: here; a network run has
    // Network=1 and the share as Path. All four values went in with one arg() call, so a percent
    // sign in one is not taken for a place to fill.
    if (!writeText(ini, settings, &error))
        return fail(QStringLiteral("cannot write ") + ini + QStringLiteral(": ") + error);
    // The program sits beside this tool; its folder need not be on the PATH.
    const QString binary =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("varnelle"));
    // Repeats both folders, which may have come from the options alone, so that the program can be
    // pointed at the files written here.
    QTextStream(stdout) << "Wrote " << ini << " and " << windows << "/platform.ini\n"
                        << "Start the program with VARNELLE_WINDOWS=" << windows
                        << " VARNELLE_PROGRAM=" << program << " " << binary << "\n";
    return 0;
}
