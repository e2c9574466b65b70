// The sampler subcommand end to end on small sources: pictures that are
// painted, and pictures it refuses (text that does not fit, figures that do
// not add up as shown) with the reason, writing nothing for them.
#include "mediagen_run.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct SamplerSources
{
    // Removed with everything in it when the object goes, so each SamplerSources starts empty.
    QTemporaryDir dir;
    QString content() const { return dir.filePath(QStringLiteral("content")); }
    QString home() const { return dir.filePath(QStringLiteral("home")); }

    void write(const QString& pictures)
    {
        // Succeeds when the folder is already there, which lets a test call write again.
        QDir().mkpath(content());
        // ASSERT_TRUE needs a function that returns nothing. When it fails it leaves only this
        // lambda: the test is marked as failed, but write goes on to the next file.
        auto put = [&](const char* name, const QString& text) {
            QFile f(content() + QLatin1Char('/') + QLatin1String(name));
            // WriteOnly empties an existing file, so a second write replaces the sources of the
            // first and does not add to them.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
        };
        put("pictures.txt", pictures);
        put("disclaimer.txt", QStringLiteral("Important\nIllustrations only.\n"));
    }

    ToolRun paint() const
    {
        return mediagen(
            {QStringLiteral("sampler"), content(), home(), QStringLiteral("--pictures-only")});
    }
    bool exists(const QString& picture) const
    {
        return QFile::exists(home() + QStringLiteral("/Sampler/") + picture +
                             QStringLiteral(".bmp"));
    }
};

// Half a year's interest of 2.5% is spread over six months: mr = 1.025^(1/6) - 1, about 0.00412.
// The periods are months, 240 for 20 years and 300 for 25. The loan goes in as a negative amount
// so that PMT comes out positive; the 25-year row is 2326.42, shown as $2,326.
const char* kGood = R"(let loan = 400000
let mr = (1 + 0.05/2)^(1/6) - 1
picture Sb01
kind table
section Investments
headline The mortgage calculator
columns Amortization | A month
align left | right
format | $#,##0
row 20 years | =PMT({mr}, 240, -{loan})
row 25 years | =PMT({mr}, 300, -{loan})
picture Sb02
kind title
headline Investments
subtitle Put your money to work
)";

} // namespace

TEST(SamplerTool, PaintsEveryPictureOfItsSources)
{
    SamplerSources s;
    s.write(QString::fromUtf8(kGood));
    const ToolRun r = s.paint();
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    for (const char* name : {"Sb01", "Sb02"}) {
        ASSERT_TRUE(s.exists(QLatin1String(name))) << name;
        const QImage img(s.home() + QStringLiteral("/Sampler/") + QLatin1String(name) +
                         QStringLiteral(".bmp"));
        // An unreadable file gives a null image and fails here on its size. QImage loads a BMP of
        // 8 bits a pixel as Format_Indexed8, so the next check is on the depth stored in the file.
        EXPECT_EQ(img.size(), QSize(313, 193));
        EXPECT_EQ(img.format(), QImage::Format_Indexed8);
    }
    // These two go to home/program, not to home/Sampler, and no picture line in the sources asks
    // for them.
    EXPECT_TRUE(QFile::exists(s.home() + QStringLiteral("/program/present.bmp")));
    EXPECT_TRUE(QFile::exists(s.home() + QStringLiteral("/program/disclaim.bmp")));
}

TEST(SamplerTool, RefusesWhatItCannotShowTrulyAndSaysWhy)
{
    const struct
    {
        const char* source;
        const char* message; // part of the report
    } cases[] = {
        // A headline far longer than the card: not cut, refused.
        {"picture Sb09a\nkind title\nheadline Protect what you have built over all these "
         "years of work and saving\n",
         "Sb09a: \"Protect what you have built"},
        // A total that does not come to the figure it must.
        {"picture Sb06c\nkind table\nsection Cash\nheadline A budget\ncolumns Item | A month\n"
         "format | $#,##0\nrow Rent | 2300\nrow Food | 1000\ntotal Pay | sum=8400\n",
         "column \"A month\" comes to $3,300, not $8,400"},
        // Rounded figures whose total is not the sum of what is shown.
        {"picture Sb06d\nkind table\nsection Cash\nheadline A budget\ncolumns Item | A month\n"
         "format | $#,##0\nrow A | 0.4\nrow B | 0.4\nrow C | 0.4\ntotal All | sum\n",
         "column \"A month\" does not add up as shown"},
        // Text where a video will stand.
        {"picture Sb13e\nkind title\nheadline Shorter costs less\nclear 0 0 313 193 | Ben's "
         "video\n",
         "lies under Ben's video"},
        {"picture Sb01\nkind banner\n", "unknown kind \"banner\""},
        {"picture Sb01\nkind title\nheadline A\ncolumns X\n", "a title picture has no \"columns\""},
        {"picture Sb01\nkind table\nsection S\nheadline H\ncolumns A\nrow =1/0\n", "Sb01: =1/0"},
        // A bar's label works out the figure it names, so a bad one is caught.
        {"picture Sb08c\nkind bars\nsection S\nheadline H\nformat $#,##0\nseries Paid\n"
         "bar In [=1/0 @ 0] months | 100\n",
         "Sb08c: =1/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        SamplerSources s;
        s.write(QString::fromUtf8(c.source));
        const ToolRun r = s.paint();
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << qPrintable(r.err);
        const QString name = QString::fromUtf8(c.source).section(QLatin1Char('\n'), 0, 0).mid(8);
        EXPECT_FALSE(s.exists(name));
        // Nor its words.
        EXPECT_FALSE(
            QFile::exists(s.home() + QStringLiteral("/Sampler/") + name + QStringLiteral(".txt")));
    }
}

TEST(SamplerTool, ASourceLineItCannotReadNamesItsLine)
{
    SamplerSources s;
    s.write(QStringLiteral("# comment\nkind title\n"));
    ToolRun r = s.paint();
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("pictures.txt:2: \"kind\" before the first picture")))
        << qPrintable(r.err);
    s.write(QStringLiteral("let x = {nothing} + 1\n"));
    r = s.paint();
    EXPECT_TRUE(r.err.contains(QStringLiteral("pictures.txt:1: let x:"))) << qPrintable(r.err);
}

TEST(SamplerTool, APictureLikeAnotherTakesItsLinesAndReplacesThoseItGives)
{
    SamplerSources s;
    // B is A with a longer list shown and a headline of its own, which is
    // too long: only B is refused, and for its own headline.
    s.write(QStringLiteral("picture A\nkind list\nsection S\nheadline Cover\nshown 1\nitem Life\n"
                           "item Home\npicture B\nlike A\nshown 2\nheadline Cover to consider for "
                           "every member of the household\n"));
    ToolRun r = s.paint();
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("B: \"Cover to consider for every member")))
        << qPrintable(r.err);
    // A report on picture A would begin this way. A's own headline fits, and B's longer one must
    // not be charged to A.
    EXPECT_FALSE(r.err.contains(QStringLiteral("A: "))) << qPrintable(r.err);
    // One refused picture makes the exit code 1 but does not keep the others from being painted.
    EXPECT_TRUE(s.exists(QStringLiteral("A")));
    EXPECT_FALSE(s.exists(QStringLiteral("B")));
    // A is gone from the sources now, so "like A" has nothing to copy from, whatever the first run
    // painted.
    s.write(QStringLiteral("picture B\nlike A\n"));
    r = s.paint();
    EXPECT_TRUE(r.err.contains(QStringLiteral("pictures.txt:2: like A: no such picture before it")))
        << qPrintable(r.err);
}

// Marks of what is not chosen, ticked or reached yet are drawn empty: the
// save choices of a picture of the guide, the boxes of a checklist, the
// steps of a plan. No solid black disc or box stands among them (nothing
// in these pictures is black: text is navy, ink or yellow).
TEST(SamplerTool, MarksThatAreNotChosenAreDrawnEmpty)
{
    const struct
    {
        const char* name;
        const char* source;
    } cases[] = {
        {"choices", "kind guide\nsection The guide\nheadline Save as you go\n"
                    "pane Where should your figures be kept?\n"
                    "choice Hard disk | in your own folder | chosen\n"
                    "choice Floppy disk | to take them with you\n"
                    "choice Don't save | try the guide without saving\n"},
        {"checklist", "kind checklist\nsection Your plan\nheadline The plan\nticked 1\n"
                      "item Goals\nitem Cash\nitem Insurance\n"},
        {"steps", "kind steps\nsection Your plan\nheadline Steps\nshown 1\n"
                  "step Set goals\nstep Budget\nstep Protect\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SamplerSources s;
        s.write(QStringLiteral("picture Sb01\n") + QString::fromUtf8(c.source));
        const ToolRun r = s.paint();
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
        const QImage img = QImage(s.home() + QStringLiteral("/Sampler/Sb01.bmp"))
                               .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(img.isNull());
        int black = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor px(img.pixel(x, y));
                black += px.red() < 10 && px.green() < 10 && px.blue() < 10;
            }
        EXPECT_EQ(black, 0) << "a mark that is not chosen looks chosen";
    }
}
