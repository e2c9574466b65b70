// The workbook tool end to end: the fixed one-line forms of format and eval,
// and building a workbook from a source, then reading and changing it.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ToolRun
{
    int code;
    QString out;
    QString err;
};

ToolRun tool(const QStringList& args)
{
    QProcess p;
    // The build tree's bin folder, two levels above this test's own folder
    // unless the environment names the build tree.
    QString build = qEnvironmentVariable("VARNELLE_BUILD");
    if (build.isEmpty())
        build = QCoreApplication::applicationDirPath() + "/../..";
    p.start(build + "/bin/varnelle-sheet", args);
    p.waitForFinished(30000);
    QString err = QString::fromUtf8(p.readAllStandardError());
    if (p.error() != QProcess::UnknownError)
        err += p.program() + ": " + p.errorString();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), err};
}

TEST(SheetTool, FormatAndEvalPrintOneLine)
{
    const struct
    {
        QStringList args;
        const char* out;
    } cases[] = {
        {{"format", "$#,##0.00_);($#,##0.00)", "1234.5"}, "$1,234.50 \n"},
        {{"format", "$#,##0.00_);($#,##0.00)", "-1234.5"}, "($1,234.50)\n"},
        {{"format", "0.00%", "0.05"}, "5.00%\n"},
        {{"format", ";;;", "5"}, "\n"},
        {{"eval", "=PMT(0.08/12,10,10000)"}, "-1037.03208935916\n"},
        {{"eval", "=1/3"}, "0.333333333333333\n"},
        {{"eval", "=\"x\"&1=\"X1\""}, "TRUE\n"},
        {{"eval", "=SQRT(-1)"}, "#NUM!\n"},
        {{"eval", "=CONCATENATE(\"a\",\"b\")"}, "ab\n"},
    };
    for (const auto& c : cases) {
        const ToolRun r = tool(c.args);
        EXPECT_EQ(r.code, 0) << c.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), c.out) << c.args.join(' ').toStdString();
    }
    const ToolRun bad = tool({"eval", "=1+"});
    EXPECT_NE(bad.code, 0);
    EXPECT_TRUE(bad.out.isEmpty());
}

TEST(SheetTool, BuildDumpGetSetExport)
{
    QTemporaryDir dir;
    QFile src(dir.filePath("calc.vsheet"));
    ASSERT_TRUE(src.open(QIODevice::WriteOnly));
    src.write("# a mortgage sheet\n"
              "sheet \"Loan Calc\"\n"
              "A1 2\nB1 \"0012\"\n"
              "C2 250000\nC3 6%\nC4 =PMT(C3/12,360,C2)\n"
              "style C4 format=\"$#,##0.00_);($#,##0.00)\" bold fill=17\n"
              "width C 1800\n"
              "checkbox 1 E2 \"Fixed rate\" 0 0 900 255\n"
              "view gridlines=on\n"
              "csv rows.csv A10\n");
    src.close();
    QFile csv(dir.filePath("rows.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("x,=C2/1000\n");
    csv.close();
    const QString out = dir.filePath("calc.vts");

    ToolRun r = tool({"build", "-o", out, dir.filePath("calc.vsheet")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = tool({"get", out, "'Loan Calc'!C4"});
    EXPECT_EQ(r.out.left(9).toStdString(), "-1498.876");
    r = tool({"dump", out, "1"});
    EXPECT_TRUE(r.out.contains("C4\tnumber\t-1498.87631")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("=PMT(C3/12,360,C2)\t$#,##0.00_);($#,##0.00)\t[($1,498.88)]"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("B10\tnumber\t250\t=C2/1000")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("checkbox 1\tE2\t\"Fixed rate\"")) << r.out.toStdString();
    EXPECT_TRUE(r.out.startsWith("== sheet 1 \"Loan Calc\" gridlines\n")) << r.out.toStdString();

    r = tool({"set", out, "C2", "100000"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = tool({"get", out, "C4"});
    EXPECT_EQ(r.out.left(8).toStdString(), "-599.550");
    EXPECT_EQ(tool({"export-xlsx", out, dir.filePath("calc.xlsx")}).code, 0);
    EXPECT_TRUE(QFile::exists(dir.filePath("calc.xlsx")));

    // A bad source names its line.
    QFile badSrc(dir.filePath("bad.vsheet"));
    ASSERT_TRUE(badSrc.open(QIODevice::WriteOnly));
    badSrc.write("sheet S\nA1 1\nA2 =SUM(\n");
    badSrc.close();
    r = tool({"build", "-o", dir.filePath("bad.vts"), dir.filePath("bad.vsheet")});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("bad.vsheet:3:")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.vts")));
    EXPECT_NE(tool({"get", dir.filePath("calc.vsheet"), "A1"}).code, 0);
}

} // namespace
