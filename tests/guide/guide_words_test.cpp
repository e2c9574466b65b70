// The words beside the sample title's painted pictures, against their
// sources: every tip card, worked example, storyboard picture and
// demonstration picture has its text file, titled as its source titles it
// and holding the words its source gives it.
#include "guide.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>
#include <map>

namespace {

struct Line
{
    QString key, text;
    QStringList fields() const
    {
        QStringList f = text.split(u'|');
        for (QString& s : f)
            s = s.trimmed();
        return f;
    }
};

struct Block
{
    QString name;
    std::vector<Line> lines;
    QString value(const QString& key) const
    {
        for (const Line& l : lines)
            if (l.key == key)
                return l.text;
        return {};
    }
};

// The blocks of a source that start with "WORD NAME ...".
std::vector<Block> blocksOf(const QString& file, const QString& word)
{
    QFile f(QStringLiteral(VARNELLE_TEST_SOURCE "/content/") + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << file.toStdString();
    std::vector<Block> out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QString key = line.section(u' ', 0, 0), rest = line.section(u' ', 1).trimmed();
        if (key == word)
            out.push_back({rest.section(u' ', 0, 0), {}});
        else if (!out.empty())
            out.back().lines.push_back({key, rest});
    }
    return out;
}

// The words file beside a picture of the home, simplified; empty when none.
QStringList wordsOf(const QString& home, const QString& picture)
{
    QFile f(home + u'/' + picture + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The source's text as it is read: line breaks (" / ") and runs of blanks
// as one blank, hotspot brackets gone; figures ({=...}, [=...]) and the
// text around them come apart, as only the text is compared.
QStringList pieces(QString text)
{
    text.replace(QStringLiteral(" / "), QStringLiteral(" "));
    static const QRegularExpression figure(QStringLiteral("\\{=[^}]*\\}|\\[=[^\\]]*\\]"));
    QStringList out;
    for (QString p : text.split(figure)) {
        p.remove(u'[').remove(u']');
        p = p.simplified();
        if (!p.isEmpty())
            out << p;
    }
    return out;
}

} // namespace

TEST(GuideWords, EveryTipExampleAndPictureHasItsWordsFromItsSource)
{
    const guide::Guide& g = guide::Guide::get();
    ASSERT_TRUE(g.error.isEmpty()) << g.error.toStdString();
    // Where each kind's words go and which of its lines' texts a reader
    // must find there: the first field, every field, or the whole text
    // (which may hold figures written {=FORMULA|FORMAT}).
    enum Read { First, Every, Whole };
    const struct
    {
        const char* file;
        const char* word;
        const char* folder;
        std::map<QString, Read> read;
    } kinds[] = {
        {"guide/pictures.txt",
         "picture",
         "Images",
         {{"step", Every},
          {"bar", First},
          {"series", First},
          {"axis", First},
          {"axes", Every},
          {"row", First},
          {"total", First},
          {"head", Whole},
          {"note", Whole}}},
        {"guide/examples.txt",
         "example",
         "examples",
         {{"text", Whole}, {"head", Whole}, {"row", First}, {"total", First}, {"note", Whole}}},
        {"guide/tips.txt", "tip", "Images", {{"text", Whole}}},
    };
    for (const auto& k : kinds) {
        const std::vector<Block> blocks = blocksOf(QLatin1String(k.file), QLatin1String(k.word));
        EXPECT_GT(blocks.size(), 10u) << k.file;
        for (const Block& b : blocks) {
            SCOPED_TRACE(b.name.toStdString());
            const QStringList words = wordsOf(g.home, QLatin1String(k.folder) + u'/' + b.name);
            ASSERT_FALSE(words.isEmpty())
                << "no words beside " << k.folder << "/" << b.name.toStdString();
            EXPECT_EQ(words[0], b.value(QStringLiteral("title")).simplified());
            const QString all = words.mid(1).join(u' ');
            for (const Line& l : b.lines) {
                const auto read = k.read.find(l.key);
                if (read == k.read.end())
                    continue;
                const QStringList f = read->second == Whole   ? QStringList{l.text}
                                      : read->second == Every ? l.fields()
                                                              : l.fields().mid(0, 1);
                for (const QString& field : f)
                    for (const QString& p : pieces(field))
                        EXPECT_TRUE(all.contains(p))
                            << l.key.toStdString() << ": \"" << p.toStdString() << "\" is not read";
            }
        }
    }
    // Every picture and tip card that a storyboard shows has its words.
    for (const guide::Element& e : g.elements) {
        if (e.sheet != 3 && e.sheet != 5)
            continue;
        EXPECT_FALSE(wordsOf(g.home, QStringLiteral("Images/") +
                                         QString(e.name).remove(QRegularExpression(
                                             QStringLiteral("\\.bmp$"),
                                             QRegularExpression::CaseInsensitiveOption)))
                         .isEmpty())
            << e.name.toStdString() << " of " << e.storyboard.toStdString();
    }
}

TEST(GuideWords, EveryDemonstrationPictureHasItsWordsFromItsSource)
{
    const guide::Guide& g = guide::Guide::get();
    ASSERT_TRUE(g.error.isEmpty()) << g.error.toStdString();
    const std::vector<Block> blocks =
        blocksOf(QStringLiteral("sampler/pictures.txt"), QStringLiteral("picture"));
    EXPECT_GT(blocks.size(), 60u);
    std::map<QString, const Block*> byName;
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.name.toStdString());
        byName[b.name] = &b;
        // A picture like another takes its headline unless it gives one.
        const Block* source = &b;
        while (source->value(QStringLiteral("headline")).isEmpty() &&
               byName.count(source->value(QStringLiteral("like"))))
            source = byName[source->value(QStringLiteral("like"))];
        const QStringList words = wordsOf(g.home, QStringLiteral("Sampler/") + b.name);
        ASSERT_GE(words.size(), 2) << "no words beside Sampler/" << b.name.toStdString();
        EXPECT_EQ(words[0], source->value(QStringLiteral("headline")).simplified());
        const QString all = words.mid(1).join(u' ');
        // The section, the note and the words of its lines that every
        // picture of its kind shows in full.
        for (const Line& l : b.lines) {
            static const QStringList keys = {
                QStringLiteral("section"), QStringLiteral("note"),   QStringLiteral("subtitle"),
                QStringLiteral("fact"),    QStringLiteral("slice"),  QStringLiteral("result"),
                QStringLiteral("cell"),    QStringLiteral("choice"), QStringLiteral("left"),
                QStringLiteral("right"),   QStringLiteral("popup"),  QStringLiteral("step")};
            if (!keys.contains(l.key))
                continue;
            const QString text = l.key == QLatin1String("note") ? l.text : l.fields().value(0);
            for (const QString& p : pieces(text))
                EXPECT_TRUE(all.contains(p))
                    << l.key.toStdString() << ": \"" << p.toStdString() << "\" is not read";
        }
    }
}
