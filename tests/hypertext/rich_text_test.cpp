#include "hypertext/rich_text.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

using hypertext::parseRichText;

TEST(RichText, ValidTextGivesPlainTextLinksAndPictures)
{
    const auto rt = parseRichText(
        u"<h1>Goals</h1>\n<p>Save &amp; <b>plan</b>&nbsp;now.<br>"
        u"<a href=\"'m1_sb100' 'master'\">Next</a> <img src=\"img/a.png\" width=\"20\"></p>"
        u"<!-- a <note> -->",
        10);
    EXPECT_TRUE(rt.issues.empty()) << rt.issues.front().message.toStdString();
    EXPECT_EQ(rt.plainText, QStringLiteral("Goals\nSave & plan now.\nNext"));
    ASSERT_EQ(rt.links.size(), 1u);
    EXPECT_EQ(rt.links[0].data, QStringLiteral("'m1_sb100' 'master'"));
    EXPECT_EQ(rt.links[0].line, 11);
    ASSERT_EQ(rt.images.size(), 1u);
    EXPECT_EQ(rt.images[0].source, QStringLiteral("img/a.png"));
}

TEST(RichText, HeadingsAreMarkedInThePlainText)
{
    const auto rt = parseRichText(u"<h1>Goals</h1><p>Save <b>first</b>.</p>\n"
                                  u"<h3>Then <i>rank</i> them</h3><ul><li>One</li></ul>"
                                  u"<h2>  </h2><h3>Last</h3>");
    EXPECT_EQ(rt.plainText, QStringLiteral("Goals\nSave first.\nThen rank them\nOne\nLast"));
    QStringList headings;
    for (const auto& h : rt.headings)
        headings << rt.plainText.mid(h.start, h.end - h.start).trimmed();
    // An empty heading marks nothing; the last one ends with the text.
    EXPECT_EQ(headings, (QStringList{QStringLiteral("Goals"), QStringLiteral("Then rank them"),
                                     QStringLiteral("Last")}));
}

TEST(RichText, HotspotDataKeepsBlanksAndQuotesExactly)
{
    const auto rt = parseRichText(u"<a href=\"  'm2_sb185a'   ' example '  \">x</a>");
    ASSERT_EQ(rt.links.size(), 1u);
    EXPECT_EQ(rt.links[0].data, QStringLiteral("  'm2_sb185a'   ' example '  "));
}

TEST(RichText, NumericEntitiesDecode)
{
    EXPECT_EQ(parseRichText(u"<p>&#233;t&#xE9;</p>").plainText, QStringLiteral("été"));
}

struct BadCase
{
    const char16_t* html;
    int line;
    const char* message; // a part of the message
};

class RichTextProblems : public ::testing::TestWithParam<BadCase>
{
};

TEST_P(RichTextProblems, AreReportedOnTheirLine)
{
    const BadCase& c = GetParam();
    const auto rt = parseRichText(c.html, 1);
    ASSERT_FALSE(rt.issues.empty()) << "no issue for " << QString::fromUtf16(c.html).toStdString();
    EXPECT_EQ(rt.issues[0].line, c.line);
    EXPECT_TRUE(rt.issues[0].message.contains(QString::fromLatin1(c.message)))
        << rt.issues[0].message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextProblems,
    ::testing::Values(BadCase{u"<p>x\n<script>y</script></p>", 2, "<script> is not allowed"},
                      BadCase{u"<p>x", 1, "<p> is never closed"},
                      BadCase{u"<p>\n<b>x</p>", 2, "</p> does not close <b>"},
                      BadCase{u"</i>", 1, "closes nothing"},
                      BadCase{u"<p onclick=\"x\">a</p>", 1, "has no attribute onclick"},
                      BadCase{u"<a>x</a>", 1, "<a> needs href"},
                      BadCase{u"<a href='x'>x</a>", 1, "double quotes"},
                      BadCase{u"<a href=\"'a' 'master'\"><a href=\"'b' 'master'\">x</a></a>", 1,
                              "cannot contain another hotspot"},
                      BadCase{u"<img src=\"../etc/passwd\">", 1, "picture name"},
                      BadCase{u"<img>", 1, "<img> needs src"},
                      BadCase{u"a &bogus; b", 1, "unknown entity &bogus;"},
                      BadCase{u"a & b", 1, "a bare '&' in \"&\": write &amp;"},
                      BadCase{u"<p>AT&T and</p>", 1, "a bare '&' in \"AT&T\": write &amp;"},
                      BadCase{u"R&D &amp; more", 1, "a bare '&' in \"R&D\""},
                      BadCase{u"x &#; y", 1, "a bare '&' in \"&#;\""},
                      BadCase{u"a < b", 1, "must start a tag"},
                      BadCase{u"<p\n\nclass", 1, "never closed with '>'"},
                      BadCase{u"<!-- open", 1, "comment is never closed"},
                      BadCase{u"x</br>", 1, "<br> has no closing tag"},
                      BadCase{u"<p align=\"left\" align=\"right\">x</p>", 1, "given twice"},
                      BadCase{u"<a href=\"'a' &amp; 'master'\">x</a>", 1, "cannot contain '&'"}),
    [](const auto& param) { return std::to_string(param.index); });

namespace {

QString repeated(const QString& s, int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

int countIssues(const hypertext::RichText& rt, const QString& part)
{
    return int(std::count_if(rt.issues.begin(), rt.issues.end(),
                             [&](const auto& i) { return i.message.contains(part); }));
}

} // namespace

// A fault repeated through a text is reported once where it occurs, never
// once more for each of its earlier occurrences.
TEST(RichText, EachFaultIsReportedOnceAndBriefly)
{
    const int n = 300;
    const auto links = parseRichText(repeated(QStringLiteral("<a href=\"'x' 'master'\">x\n"), n) +
                                     repeated(QStringLiteral("</a>"), n));
    EXPECT_EQ(countIssues(links, QStringLiteral("cannot contain another hotspot")), n - 1);
    EXPECT_EQ(links.issues.back().line, n);

    const auto attributes =
        parseRichText(QStringLiteral("<p") + repeated(QStringLiteral(" align=\"left\""), n) +
                      QStringLiteral(">x</p>"));
    EXPECT_EQ(countIssues(attributes, QStringLiteral("given twice")), n - 1);

    // A message quotes the word around a bare '&', not the whole run.
    const auto run = parseRichText(QStringLiteral("<p>") + repeated(QStringLiteral("ab&"), 2000) +
                                   QStringLiteral("</p>"));
    ASSERT_EQ(run.issues.size(), 2000u);
    for (const auto& i : run.issues)
        ASSERT_LT(i.message.size(), 120) << i.message.left(200).toStdString();
    EXPECT_TRUE(run.issues[0].message.contains(QStringLiteral("\"ab&ab&ab&")));
}

TEST(RichText, NestingDeeperThanAPageShowsIsRefusedOnce)
{
    using hypertext::kMaxNesting;
    struct Case
    {
        int depth;
        int issues;
    };
    for (const Case c : {Case{kMaxNesting, 0}, Case{kMaxNesting + 1, 1}, Case{4000, 1}}) {
        SCOPED_TRACE(c.depth);
        // Lists of lists, each level on its own line, all closed.
        QString html;
        for (int i = 0; i < c.depth; ++i)
            html += i % 2 == 0 ? QStringLiteral("<ul>\n") : QStringLiteral("<li>\n");
        html += QStringLiteral("deep");
        for (int i = c.depth; i-- > 0;)
            html += i % 2 == 0 ? QStringLiteral("</ul>") : QStringLiteral("</li>");
        const auto rt = parseRichText(html);
        ASSERT_EQ(int(rt.issues.size()), c.issues);
        if (c.issues) {
            EXPECT_EQ(rt.issues[0].line, kMaxNesting + 1);
            EXPECT_TRUE(rt.issues[0].message.contains(QStringLiteral("33 deep")))
                << rt.issues[0].message.toStdString();
        }
        EXPECT_EQ(rt.plainText, QStringLiteral("deep"));
    }
    // Closing an outer element from deep inside closes everything within it.
    const auto rt = parseRichText(QStringLiteral("<i>") + repeated(QStringLiteral("<b>"), 3000) +
                                  QStringLiteral("</i></b><u>x"));
    ASSERT_EQ(rt.issues.size(), 4u);
    EXPECT_TRUE(rt.issues[0].message.contains(QStringLiteral("33 deep")));
    EXPECT_TRUE(rt.issues[1].message.contains(QStringLiteral("</i> does not close <b>")));
    EXPECT_TRUE(rt.issues[2].message.contains(QStringLiteral("</b> closes nothing")));
    EXPECT_TRUE(rt.issues[3].message.contains(QStringLiteral("<u> is never closed")));
}

TEST(RichText, LimitNestingKeepsTextWithinTheDepthAsItIs)
{
    const QString checked = QStringLiteral(
        "<h1 align=\"center\">Goals</h1>\n<p>Save &amp; <b>plan</b>&nbsp;now.<br>"
        "<a href=\"'m1_sb100' 'master'\">Next &gt;</a> <img src=\"img/a.png\" width=20/>"
        "<!-- a <note> --></p><ul><li><font color='red' size=\"2\">x</font></li></ul><hr>");
    EXPECT_EQ(hypertext::limitNesting(checked), checked);
}

TEST(RichText, LimitNestingLeavesOutDeeperTagsAndEscapesStrayAngles)
{
    struct Case
    {
        QString html;
        int depth;
        QString expected;
    };
    const Case cases[] = {
        // The third level's tags go, its text and what follows stay.
        {QStringLiteral("<ul><li><b>x<i>y</i></b>z</li></ul><p>after</p>"), 2,
         QStringLiteral("<ul><li>xyz</li></ul><p>after</p>")},
        // Where paragraphs, lists or items went, their text keeps its own
        // paragraph one level down.
        {QStringLiteral("<ul><li><ul><li>a</li><li>b</li></ul>c<b>d</b></li></ul>"), 2,
         QStringLiteral("<ul><li><p>a</p><p>b</p><p>cd</p></li></ul>")},
        // Tags that are not plain tags cannot hide a level from the count.
        {QStringLiteral("< b>x<b\ty <b"), 2, QStringLiteral("&lt; b>x&lt;b\ty &lt;b")},
        {QStringLiteral("<b x=\"<i>\">t"), 2, QStringLiteral("&lt;b x=\"<i>\">t")},
        {QStringLiteral("<!DOCTYPE x><?y?>"), 2, QStringLiteral("&lt;!DOCTYPE x>&lt;?y?>")},
        // A closing tag that closes no innermost element is left out.
        {QStringLiteral("<b><i>x</b>y</i></b>"), 4, QStringLiteral("<b><i>xy</i></b>")},
        // A self-closed element counts as open; a comment ends at its first "-->".
        {QStringLiteral("<b/><i>x</i><!-->y<u>z</u>"), 1, QStringLiteral("<b/>x<!-->yz")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hypertext::limitNesting(c.html, c.depth).toStdString(), c.expected.toStdString())
            << c.html.toStdString();
}
