#include "hypertext/test_title.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QString tool(const char* name)
{
    return QStringLiteral(VARNELLE_TOOLS_DIR "/") + QString::fromLatin1(name);
}

struct ToolRun
{
    int code;
    QString out, err;
};

ToolRun run(const char* name, const QStringList& args)
{
    QProcess p;
    p.start(tool(name), args);
    EXPECT_TRUE(p.waitForFinished(60000)) << p.errorString().toStdString();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

void write(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

} // namespace

TEST(TitleTools, CompileThenSearchListAndShow)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("m1.txt"));
    const QString b = dir.filePath(QStringLiteral("m2.txt"));
    write(a, QStringLiteral("@topic m1_sb100\n@title Budget basics\n@body\n"
                            "<p>A budget. <a href=\"'m2_sb100' 'master'\">on</a></p>\n"));
    write(b, QStringLiteral("@topic m2_sb100\n@title Savings\n@body\n<p>Budget savings.</p>\n"));
    const QString title = dir.filePath(QStringLiteral("t.m14"));
    ToolRun r = run("varnelle-titlec", {QStringLiteral("-o"), title, a, b});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    r = run("varnelle-title", {QStringLiteral("search"), title, QStringLiteral("savings budget")});
    EXPECT_EQ(r.out, QStringLiteral("2\tSavings\n1\tBudget basics\n"));
    r = run("varnelle-title", {QStringLiteral("search"), title, QStringLiteral("--all"),
                               QStringLiteral("savings budget")});
    EXPECT_EQ(r.out, QStringLiteral("2\tSavings\n"));
    r = run("varnelle-title", {QStringLiteral("list"), title});
    EXPECT_EQ(r.out, QStringLiteral("1\tm1_sb100\tBudget basics\n2\tm2_sb100\tSavings\n"));
    r = run("varnelle-title", {QStringLiteral("show"), title, QStringLiteral("M1_SB100")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("hotspot: 'm2_sb100' 'master'")))
        << r.out.toStdString();
    r = run("varnelle-title", {QStringLiteral("info"), title});
    EXPECT_TRUE(r.out.contains(QStringLiteral("topics: 2")));
}

TEST(TitleTools, CompilerReportsEveryProblemAsFileLineMessage)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("m1.txt"));
    write(a, QStringLiteral("@topic m1_sb100\n@title T\n@body\n<p><a href=\"'x' 'master'\">x</a>\n"
                            "<blink>y</blink></p>\n"));
    const QString title = dir.filePath(QStringLiteral("t.m14"));
    const ToolRun r = run("varnelle-titlec", {QStringLiteral("-o"), title, a});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.toStdString(),
              (a + QStringLiteral(":5: <blink> is not allowed in topic text\n") + a +
               QStringLiteral(":4: hotspot target x is not a topic of the title\n"))
                  .toStdString());
    EXPECT_FALSE(QFile::exists(title));
    EXPECT_EQ(run("varnelle-title", {QStringLiteral("info"), title}).code, 1);
}
