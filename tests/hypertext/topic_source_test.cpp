#include "hypertext/topic_source.h"

#include <gtest/gtest.h>

using hypertext::parseTopicSource;

TEST(TopicSource, ReadsTopicsWithRegionsNumbersAndEscapes)
{
    const auto src =
        parseTopicSource(QStringLiteral("m1.txt"), QStringLiteral("# module one\n"
                                                                  "\n"
                                                                  "@topic m1_sb100 7\n"
                                                                  "@title Setting goals\n"
                                                                  "@heading\n"
                                                                  "<h1>Setting goals</h1>\n"
                                                                  "@body\n"
                                                                  "<p>First</p>\n"
                                                                  "@@home\n"
                                                                  "\n"
                                                                  "@topic m1_sb110\r\n"
                                                                  "@title Second\r\n"
                                                                  "@body\r\n"
                                                                  "<p>Two</p>\r\n"));
    ASSERT_TRUE(src.diagnostics.empty()) << src.diagnostics[0].toString().toStdString();
    ASSERT_EQ(src.topics.size(), 2u);
    const auto& a = src.topics[0];
    EXPECT_EQ(a.line, 3);
    EXPECT_EQ(a.data.number, 7);
    EXPECT_EQ(a.data.context, QStringLiteral("m1_sb100"));
    EXPECT_EQ(a.data.title, QStringLiteral("Setting goals"));
    EXPECT_EQ(a.data.heading, QStringLiteral("<h1>Setting goals</h1>"));
    EXPECT_EQ(a.data.body, QStringLiteral("<p>First</p>\n@home"));
    EXPECT_EQ(src.topics[1].data.number, 0); // numbered by the compiler
    EXPECT_EQ(src.topics[1].data.body, QStringLiteral("<p>Two</p>"));
}

TEST(TopicSource, RichTextProblemsCarryTheSourceLine)
{
    const auto src = parseTopicSource(
        QStringLiteral("m2.txt"),
        QStringLiteral("@topic m2_sb100\n@title T\n@body\n<p>one</p>\n<p>two <b>three</p>\n"));
    ASSERT_EQ(src.diagnostics.size(), 1u);
    EXPECT_EQ(src.diagnostics[0].toString(),
              QStringLiteral("m2.txt:5: </p> does not close <b> of line 5"));
}

struct SourceProblem
{
    const char* text;
    const char* expected; // the first diagnostic exactly
};

class TopicSourceProblems : public ::testing::TestWithParam<SourceProblem>
{
};

TEST_P(TopicSourceProblems, AreDiagnosed)
{
    const auto src = parseTopicSource(QStringLiteral("f.txt"), QString::fromUtf8(GetParam().text));
    ASSERT_FALSE(src.diagnostics.empty());
    EXPECT_EQ(src.diagnostics[0].toString(), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TopicSourceProblems,
    ::testing::Values(
        SourceProblem{"@title x\n", "f.txt:1: @title before the first @topic"},
        SourceProblem{"hello\n", "f.txt:1: text outside @heading or @body"},
        SourceProblem{"@topic\n", "f.txt:1: @topic needs a context string"},
        SourceProblem{"@topic a b\n@title t\n",
                      "f.txt:1: topic number 'b' is not between 1 and 8388607"},
        SourceProblem{"@topic bad/ctx\n@title t\n",
                      "f.txt:1: 'bad/ctx' is not a context string (1 to 64 letters, digits, _ . "
                      "or -)"},
        SourceProblem{"@topic a\n@body\n", "f.txt:1: topic a has no @title"},
        SourceProblem{"@topic a\n@title t\n@title u\n", "f.txt:3: the topic has a second @title"},
        SourceProblem{"@topic a\n@title t\n@body\n@body\n",
                      "f.txt:4: the topic has a second @body"},
        SourceProblem{"@topic a\n@title t\n@bodx\n", "f.txt:3: unknown directive @bodx"},
        SourceProblem{"@topic a\n@title t\n@glossary yes\n",
                      "f.txt:3: @glossary stands alone on its line"},
        SourceProblem{"@topic a\n@title t\n@body\n<p>x\n", "f.txt:4: <p> is never closed"}),
    [](const auto& param) { return std::to_string(param.index); });
