// The French title beside the English one: a glossary written in French
// whose index lists every entry once, in French order, and a French label
// for every text of every calculator sheet.
#include "guide.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// A headword as French dictionaries sort it: accents and case do not count
// (« É » with « E »), nor do apostrophes and hyphens, which sort as blanks.
QString sortKey(const QString& word)
{
    QString out;
    for (const QChar c : word.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c == u'\'' || c == u'-' || c == QChar(0x2011) || c == QChar(0x00A0))
            out += u' ';
        else if (c == QChar(0x0153))
            out += QStringLiteral("oe");
        else
            out += c.toCaseFolded();
    }
    return out;
}

// The text of a link as the index writes it, with its no-break spaces and
// hyphens made plain.
QString plain(QString html)
{
    html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    html.replace(QChar(0x2011), u'-');
    html.replace(QChar(0x00A0), u' ');
    return html;
}

struct FrenchTitle : ::testing::Test
{
    const guide::Guide& g = guide::Guide::get();
    std::unique_ptr<hypertext::TitleFile> french;
    void SetUp() override
    {
        ASSERT_TRUE(g.error.isEmpty()) << g.error.toStdString();
        QString why;
        french =
            hypertext::TitleFile::open(g.home + QStringLiteral("/Content/fr/varnelle.m14"), &why);
        ASSERT_TRUE(french) << why.toStdString();
    }
};

TEST(FrenchSortKey, FoldsAccentsCaseApostrophesAndHyphens)
{
    const struct
    {
        const char* a;
        const char* b; // sorts after a
    } cases[] = {
        {"Écart de taux", "Exemption"},        // É with E
        {"Décès", "Déduction"},                // accents do not decide
        {"Fonds d'urgence", "Fonds distinct"}, // the apostrophe is a blank
        {"Assurance-dépôts", "Assurance invalidité"},
        {"Régime de rentes", "Règles"},
        {"actif", "Actions"},
    };
    for (const auto& c : cases)
        EXPECT_LT(sortKey(QString::fromUtf8(c.a)), sortKey(QString::fromUtf8(c.b))) << c.a;
    EXPECT_EQ(sortKey(QStringLiteral("Épargne")), sortKey(QStringLiteral("epargne")));
}

TEST_F(FrenchTitle, EveryGlossaryEntryIsWrittenInFrench)
{
    // Words spelt alike in both languages.
    const std::set<QString> same = {QStringLiteral("Budget"), QStringLiteral("Diversification"),
                                    QStringLiteral("Inflation")};
    int entries = 0;
    for (const hypertext::TopicEntry& t : g.title->topics()) {
        if (!t.context.startsWith(u"m8_") || t.context == u"m8_sb100")
            continue;
        ++entries;
        SCOPED_TRACE(t.context.toStdString());
        const int32_t n = french->numberOf(t.context);
        ASSERT_NE(n, 0);
        const auto fr = french->topic(n);
        ASSERT_TRUE(fr.has_value());
        if (!same.count(t.title)) {
            EXPECT_NE(fr->title, t.title) << "still in English";
        }
        // The entry names its word, then says what it means.
        EXPECT_TRUE(fr->body.contains(QStringLiteral("<b>") + fr->title + QStringLiteral("</b>")))
            << fr->body.toStdString();
    }
    EXPECT_GE(entries, 80);
}

TEST_F(FrenchTitle, TheGlossaryIndexListsEveryEntryOnceInFrenchOrder)
{
    const auto index = french->topic(french->numberOf(QStringLiteral("m8_sb100")));
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(index->title, QStringLiteral("Glossaire"));
    // The paragraphs of the index, each under its letter.
    static const QRegularExpression paragraph(QStringLiteral("<p><b>(\\w)</b>(.*?)</p>"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression link(
        QStringLiteral("<a href=\"'(m8_sb\\d+)' 'popup'\">(.*?)</a>"));
    std::map<QString, int> listed;
    QString previous;
    int letters = 0;
    for (auto p = paragraph.globalMatch(index->body); p.hasNext();) {
        const auto pm = p.next();
        const QString letter = pm.captured(1);
        ++letters;
        for (auto l = link.globalMatch(pm.captured(2)); l.hasNext();) {
            const auto lm = l.next();
            const QString context = lm.captured(1), word = plain(lm.captured(2));
            SCOPED_TRACE(word.toStdString());
            ++listed[context];
            const auto entry = french->topic(french->numberOf(context));
            ASSERT_TRUE(entry.has_value());
            EXPECT_EQ(word, entry->title) << "the index names the entry by its title";
            EXPECT_EQ(sortKey(word).left(1), sortKey(letter)) << "under the wrong letter";
            EXPECT_LE(previous, sortKey(word)) << "out of French order";
            previous = sortKey(word);
        }
    }
    EXPECT_GE(letters, 15);
    for (const hypertext::TopicEntry& t : french->topics()) {
        if (!t.context.startsWith(u"m8_") || t.context == u"m8_sb100")
            continue;
        EXPECT_EQ(listed[t.context], 1) << t.context.toStdString() << " " << t.title.toStdString();
    }
}

// The texts of a calculator source: each cell that holds a text or a
// formula with a text, each format that writes words, each check box.
struct SheetTexts
{
    QString sheet;
    std::set<QString> cells, formats, boxes;
};

SheetTexts textsOf(const QString& path)
{
    SheetTexts out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    static const QRegularExpression cell(QStringLiteral("^([A-Z]+[0-9]+) (.*)$"));
    // A text of the cell: a quoted literal with a word in it.
    static const QRegularExpression literal(QStringLiteral("\"([^\"]*)\""));
    static const QRegularExpression word(QStringLiteral("\\p{L}{2}"));
    const auto hasWords = [&](const QString& content) {
        for (auto it = literal.globalMatch(content); it.hasNext();)
            if (word.match(it.next().captured(1)).hasMatch())
                return true;
        return false;
    };
    static const QRegularExpression format(
        QStringLiteral("^style ([A-Z]+[0-9]+(?::[A-Z]+[0-9]+)?) .*format=\"\"\"(.*?)\"\"\""));
    static const QRegularExpression box(QStringLiteral("^checkbox (\\d+) "));
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1String("sheet ")))
            out.sheet = line.mid(6);
        if (const auto m = cell.match(line); m.hasMatch() && hasWords(m.captured(2)))
            out.cells.insert(m.captured(1));
        if (const auto m = format.match(line); m.hasMatch())
            out.formats.insert(m.captured(1));
        if (const auto m = box.match(line); m.hasMatch())
            out.boxes.insert(m.captured(1));
    }
    return out;
}

TEST(FrenchWorkbook, EveryCalculatorTextHasItsFrenchLabel)
{
    const QDir english(QStringLiteral(VARNELLE_TEST_SOURCE) + QStringLiteral("/content/workbook"));
    const QDir french(QStringLiteral(VARNELLE_TEST_SOURCE) +
                      QStringLiteral("/content/fr/workbook"));
    int sheets = 0;
    for (const QString& name : english.entryList({QStringLiteral("*.sheet")})) {
        // The workbook's frame and its colours hold no words a user reads.
        if (name == u"varnelle.sheet" || name == u"palette.sheet")
            continue;
        SCOPED_TRACE(name.toStdString());
        const SheetTexts en = textsOf(english.filePath(name));
        if (en.cells.empty() && en.boxes.empty() && en.formats.empty())
            continue;
        ++sheets;
        ASSERT_TRUE(french.exists(name)) << "no French labels";
        const SheetTexts fr = textsOf(french.filePath(name));
        EXPECT_EQ(fr.sheet, en.sheet) << "laid over another sheet";
        for (const QString& c : en.cells)
            EXPECT_TRUE(fr.cells.count(c)) << c.toStdString() << " is not in French";
        for (const QString& c : en.formats)
            EXPECT_TRUE(fr.formats.count(c)) << "the format of " << c.toStdString();
        EXPECT_EQ(fr.boxes, en.boxes) << "check box captions";
    }
    EXPECT_GE(sheets, 25);
}

} // namespace

// Every screen of the guide can be shown in French: the French title holds
// every topic of the English one (the storyboards' and the pop-ups', examples'
// and details'), and every picture, tip card, video, still and sound a
// storyboard shows has its French file. A screen short of one would show
// wholly in English beside the calculator's French labels.
TEST_F(FrenchTitle, EveryScreenOfTheGuideCanShowInFrench)
{
    int topics = 0;
    for (const hypertext::TopicEntry& t : g.title->topics()) {
        ++topics;
        EXPECT_NE(french->numberOf(t.context), 0)
            << t.context.toStdString() << " has no French topic";
    }
    EXPECT_GT(topics, 300);

    const auto frenchFile = [&](const char* folder, const QString& name) {
        return QFile::exists(g.home + u'/' + QLatin1String(folder) + QStringLiteral("/fr/") + name);
    };
    int files = 0;
    for (const guide::Element& e : g.elements) {
        SCOPED_TRACE(e.storyboard.toStdString() + " " + e.name.toStdString());
        switch (e.sheet) {
        case 3: // pictures
        case 5: // tip cards
            EXPECT_TRUE(frenchFile("Images", e.name));
            ++files;
            break;
        case 4: { // videos and their stills
            EXPECT_TRUE(frenchFile("video", e.name));
            QString still = e.name.left(e.name.size() - 3) + QStringLiteral("bmp");
            still[0] = u'n';
            EXPECT_TRUE(frenchFile("stills", still));
            files += 2;
            break;
        }
        case 6: // sounds
            EXPECT_TRUE(frenchFile("Audio", e.name));
            ++files;
            break;
        default:
            break;
        }
    }
    EXPECT_GT(files, 40);
}
