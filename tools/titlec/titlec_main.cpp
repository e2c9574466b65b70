// varnelle-titlec -o TITLE [--home DIR] [--name NAME] [--language CODE] [--layout CSV]...
//                 SOURCE...
// Compiles topic sources into a title file. Every problem is printed as
// "file:line: message"; any problem leaves the output untouched and exits 1.
// With --layout (the Topics sheet of an element layout table as CSV, or a
// module file whose Topics lines give the same columns), each storyboard's
// topic is laid out in its pane and reported when it is too tall to scroll
// to its end.
#include "cli/command_line.h"
#include "hypertext/title_compiler.h"
#include "hypertext/title_file.h"

#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

QString usageText()
{
    return QStringLiteral(
               "usage: varnelle-titlec -o TITLE [--home DIR] [--name NAME] [--language CODE]\n"
               "                       [--layout CSV]... SOURCE...\n"
               "Compiles topic sources into a title file.\n"
               "options:\n"
               "  -o TITLE       the title file to write\n"
               "  --home DIR     the title's home directory: check that the example and\n"
               "                 tip pictures the topics name are there\n"
               "  --name NAME    the title's name, as varnelle-title info shows it\n"
               "  --language CODE  the language the topics are written in, for the\n"
               "                 search: en (English, the default) or fr (French)\n"
               "  --layout CSV   a module file of the layout table (or its Topics sheet):\n"
               "                 report topics too tall to scroll to their end in their\n"
               "                 storyboard's pane; may be given more than once\n"
               "  --fallback TITLE  the title this one stands beside (the English title of\n"
               "                 a French one): a master hotspot may lead to a storyboard\n"
               "                 that only it holds, as the guide shows that screen from it\n") +
           cli::commonOptions();
}

int usage()
{
    cli::printErr(usageText());
    return cli::kUsageError;
}

// The fields of one CSV line; double quotes keep commas inside a field.
QStringList csvFields(const QString& line)
{
    QStringList out;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            out << field;
            field.clear();
        } else {
            field += c;
        }
    }
    out << field;
    return out;
}

// Reads the storyboards' panes from Topics rows: key in column B, width and
// height in columns I and J. Column A is the row count of the sheet, or
// "Topics" in a module file, whose rows of other sheets are passed over, as
// are the heading, comments and blank lines.
bool readPanes(const QString& path, hypertext::TitleCompiler& compiler)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "%s:0: cannot read the layout table\n", qPrintable(path));
        return false;
    }
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList row = csvFields(line);
        const QString sheet = row[0].trimmed();
        if (row.size() < 10 || row[1].trimmed().isEmpty() ||
            (!sheet.isEmpty() && sheet != u"Topics" && sheet.toInt() == 0))
            continue;
        bool wide = false, high = false;
        const QSize pane(row[8].trimmed().toInt(&wide), row[9].trimmed().toInt(&high));
        if (wide && high && pane.width() > 0)
            compiler.setPaneSize(row[1].trimmed(), pane);
    }
    return true;
}

QtMessageHandler g_defaultHandler = nullptr;

// A session without a runtime folder is no concern of a compiler.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    g_defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    g_defaultHandler = qInstallMessageHandler(quietHandler);
    // Laying topics out needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString output, home, name, layout, language, fallback;
    QStringList layouts;
    QStringList sources;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString* into) {
            if (i + 1 >= args.size())
                return false;
            *into = args[++i];
            return true;
        };
        if (a == u"--help" || a == u"-h") {
            cli::printOut(usageText());
            return 0;
        }
        if (a == u"--version") {
            cli::printOut(cli::versionLine(QStringLiteral("varnelle-titlec")));
            return 0;
        }
        if (a == u"-o") {
            if (!value(&output))
                return usage();
        } else if (a == u"--home") {
            if (!value(&home))
                return usage();
        } else if (a == u"--name") {
            if (!value(&name))
                return usage();
        } else if (a == u"--fallback") {
            if (!value(&fallback))
                return usage();
        } else if (a == u"--language") {
            if (!value(&language))
                return usage();
        } else if (a == u"--layout") {
            if (!value(&layout))
                return usage();
            layouts << layout;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            return cli::usageError(QStringLiteral("varnelle-titlec"),
                                   QStringLiteral("unknown option '%1'").arg(a), usageText());
        } else {
            sources << a;
        }
    }
    if (output.isEmpty() || sources.isEmpty())
        return usage();

    hypertext::TitleCompiler compiler;
    if (!home.isEmpty())
        compiler.setHomeDirectory(home);
    if (!name.isEmpty())
        compiler.setTitleName(name);
    if (!language.isEmpty()) {
        const hypertext::SearchLanguage* l = hypertext::SearchLanguage::find(language);
        if (!l)
            return cli::usageError(QStringLiteral("varnelle-titlec"),
                                   QStringLiteral("unknown language '%1' (en or fr)").arg(language),
                                   usageText());
        compiler.setLanguage(*l);
    }
    if (!fallback.isEmpty()) {
        QString why;
        const auto other = hypertext::TitleFile::open(fallback, &why);
        if (!other) {
            std::fprintf(stderr, "%s:0: cannot read the title: %s\n", qPrintable(fallback),
                         qPrintable(why));
            return 1;
        }
        QStringList contexts;
        for (const hypertext::TopicEntry& t : other->topics())
            contexts << t.context;
        compiler.setFallbackStoryboards(contexts);
    }
    for (const QString& l : layouts)
        if (!readPanes(l, compiler))
            return 1;
    for (const QString& s : sources)
        compiler.addSourceFile(s);
    const bool ok = compiler.compile(output);
    for (const hypertext::Diagnostic& d : compiler.diagnostics())
        std::fprintf(stderr, "%s\n", d.toString().toLocal8Bit().constData());
    return ok ? 0 : 1;
}
