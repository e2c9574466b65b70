// mediagen guide: the guide's own pictures. From the sources in
// content/guide it paints the charts and diagrams that storyboards show
// (Images/NAME.bmp, pictures.txt), the worked examples that "example"
// hotspots open (examples/NAME.bmp, examples.txt) and the tip cards
// (Images/NAME.bmp, tips.txt). Figures are computed by the spreadsheet
// engine from the formulas in the sources; text that does not fit its box
// stops the build.
#include "guide_paint.h"
#include "guide_source.h"
#include "subcommand.h"

#include <QDir>

namespace {

int runGuide(const QStringList& args)
{
    if (args.size() != 2)
        return mediagen::usageError();
    const QDir sources(args[0]);
    const QString home = args[1];
    struct Kind
    {
        const char* file;
        const char* block;
        const char* folder;
        int (*paint)(const guide::SourceBlock&, const QString&);
    };
    const Kind kinds[] = {
        {"pictures.txt", "picture", "Images", guide::paintPicture},
        {"examples.txt", "example", "examples", guide::paintExample},
        {"tips.txt", "tip", "Images", guide::paintTip},
    };
    int failures = 0;
    QStringList names;
    for (const Kind& k : kinds) {
        std::vector<guide::SourceBlock> blocks;
        QString error;
        if (!guide::readBlocks(sources.filePath(QString::fromLatin1(k.file)), &blocks, &error))
            return mediagen::fail(error);
        for (const guide::SourceBlock& b : blocks) {
            if (b.kind != QLatin1String(k.block)) {
                mediagen::fail(b.where() + QStringLiteral(": only %1 blocks belong in %2")
                                               .arg(QLatin1String(k.block), QLatin1String(k.file)));
                ++failures;
                continue;
            }
            const QString name = b.words[0];
            if (names.contains(name, Qt::CaseInsensitive)) {
                mediagen::fail(b.where() + QStringLiteral(": %1 is painted twice").arg(name));
                ++failures;
                continue;
            }
            names << name;
            const QString path =
                QStringLiteral("%1/%2/%3.bmp").arg(home, QLatin1String(k.folder), name);
            failures += k.paint(b, path);
        }
    }
    return failures ? 1 : 0;
}

} // namespace

MEDIAGEN_SUBCOMMAND(guide, "<content/guide> <home>",
                    "paints the guide's pictures, worked examples and tip cards", runGuide)
