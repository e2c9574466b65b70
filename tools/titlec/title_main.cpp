// varnelle-title: looks into a title file.
//   varnelle-title info TITLE
//   varnelle-title list TITLE                 number, context string, title
//   varnelle-title show TITLE CONTEXT|NUMBER  a topic's text and hotspots
//   varnelle-title search TITLE [--all] TEXT  number TAB title, best first
// The search is the one the display control runs: any of the words, or all
// of them with --all; a glossary entry's title is labelled as in the search
// dialog, and words read as others are named on the error output.
#include "cli/command_line.h"
#include "hypertext/rich_text.h"
#include "hypertext/search_language.h"
#include "hypertext/title_file.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

// Results are written as UTF-8, whereas the error messages in main() use the local 8-bit encoding.
void out(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

QString usageText()
{
    return QStringLiteral("usage: varnelle-title info TITLE\n"
                          "       varnelle-title list TITLE\n"
                          "       varnelle-title show TITLE CONTEXT|NUMBER\n"
                          "       varnelle-title search TITLE [--all] TEXT\n"
                          "options:\n") +
           cli::commonOptions();
}

int usage()
{
    cli::printErr(usageText());
    return cli::kUsageError;
}

// The label is printed even when the region has no text. Hotspots and pictures are listed after
// the text, indented by two blanks.
void showRegion(const char* label, const QString& html)
{
    const hypertext::RichText rt = hypertext::parseRichText(html);
    out(QString::fromLatin1(label));
    if (!rt.plainText.isEmpty())
        out(rt.plainText);
    for (const auto& link : rt.links)
        out(QStringLiteral("  hotspot: %1").arg(link.data));
    for (const auto& img : rt.images)
        out(QStringLiteral("  picture: %1").arg(img.source));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (const auto status = cli::handleFirst(args, QStringLiteral("varnelle-title"), usageText()))
        return *status;
    if (args.size() < 2)
        return usage();
    const QString command = args.takeFirst();
    const QString path = args.takeFirst();
    QString why;
    auto title = hypertext::TitleFile::open(path, &why);
    if (!title) {
        std::fprintf(stderr, "varnelle-title: %s\n", why.toLocal8Bit().constData());
        return 1;
    }
    if (command == u"info" && args.isEmpty()) {
        out(QStringLiteral("name: %1").arg(title->name()));
        out(QStringLiteral("topics: %1").arg(title->topicCount()));
        out(QStringLiteral("language: %1").arg(title->language().code()));
        return 0;
    }
    if (command == u"list" && args.isEmpty()) {
        for (const auto& t : title->topics())
            out(QStringLiteral("%1\t%2\t%3").arg(t.number).arg(t.context, t.title));
        return 0;
    }
    if (command == u"show" && args.size() == 1) {
        bool isNumber = false;
        const int n = args[0].toInt(&isNumber);
        const auto topic = isNumber ? title->topic(n) : title->topic(args[0]);
        if (!topic) {
            std::fprintf(stderr, "varnelle-title: no topic %s\n",
                         args[0].toLocal8Bit().constData());
            return 1;
        }
        out(QStringLiteral("number: %1").arg(topic->number));
        out(QStringLiteral("context: %1").arg(topic->context));
        out(QStringLiteral("title: %1").arg(topic->title));
        showRegion("heading:", topic->heading);
        showRegion("body:", topic->body);
        return 0;
    }
    if (command == u"search" && !args.isEmpty()) {
        bool all = false;
        if (args.first() == u"--all") {
            all = true;
            args.removeFirst();
        }
        if (args.isEmpty())
            return usage();
        const hypertext::SearchResult r = title->find(args.join(u' '), all);
        if (!r.corrections.empty()) {
            QStringList read;
            for (const auto& c : r.corrections)
                read << c.typed + QStringLiteral(" \u2192 ") + c.corrected;
            cli::printErr(QStringLiteral("varnelle-title: showing results for %1\n")
                              .arg(read.join(QStringLiteral(", "))));
        }
        for (const auto& hit : r.hits)
            out(QStringLiteral("%1\t%2").arg(hit.number).arg(title->resultLine(hit)));
        return 0;
    }
    return usage();
}
