// CSV import for authoring: quoting rules, typed fields, all-or-nothing.
#include "sheet/csv_import.h"

#include <gtest/gtest.h>

using sheet::CsvImport;
using sheet::Value;
using sheet::Workbook;

namespace {

// Feeds short CSV texts to the importer in two stages: split() turns bytes into rows of fields
// that remember whether they were quoted, and import() types those fields and writes them into a
// workbook sheet. Refused input must give an error, and a refused import must leave the target
// cell empty.
TEST(CsvImport, SplitsQuotedFieldsAndLineEnds)
{
    CsvImport::Rows rows;
    ASSERT_TRUE(CsvImport::split("\xEF\xBB\xBF"
                                 "a,\"b,c\",\"say \"\"hi\"\"\"\r\n"
                                 "\"two\nlines\",,3\nlast",
                                 rows));
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(rows[0].size(), 3u);
    EXPECT_EQ(rows[0][0].text, "a");
    EXPECT_EQ(rows[0][1].text, "b,c");
    EXPECT_EQ(rows[0][2].text, "say \"hi\"");
    EXPECT_TRUE(rows[0][2].quoted);
    EXPECT_EQ(rows[1][0].text, "two\nlines");
    EXPECT_EQ(rows[1][1].text, "");
    EXPECT_EQ(rows[2][0].text, "last");

    QString error;
    EXPECT_FALSE(CsvImport::split("a,\"open\nb", rows, &error));
    EXPECT_TRUE(error.contains("line 1")) << error.toStdString();
    EXPECT_FALSE(CsvImport::split("\"x\"y,1", rows, &error));
}

TEST(CsvImport, TypesFieldsAndRecalculates)
{
    Workbook wb;
    wb.addSheet("Topics");
    // The block starts at row 2, column 1, so the formula lands in A4 and adds the 2 in A2 and the
    // 4 in A3 to give 6.
    ASSERT_TRUE(CsvImport::import(wb, 1,
                                  "2,Current Storyboard,\"0012\"\n"
                                  "4,m1_sb100,$1,TRUE\n"
                                  "=A2+A3,\"=not a formula\",\"\"\n",
                                  {2, 1}));
    const sheet::Sheet& s = wb.sheet(1);
    EXPECT_EQ(s.value(2, 1), Value::number(2));
    EXPECT_EQ(s.value(2, 2), Value::text("Current Storyboard"));
    EXPECT_EQ(s.value(2, 3), Value::text("0012"));
    EXPECT_EQ(s.value(3, 3), Value::number(1));
    EXPECT_EQ(s.value(3, 4), Value::boolean(true));
    EXPECT_EQ(s.value(4, 1), Value::number(6));
    EXPECT_EQ(s.value(4, 2), Value::text("=not a formula"));
    EXPECT_EQ(s.cell(4, 3), nullptr);

    // A bad formula anywhere leaves the sheet as it was.
    QString error;
    EXPECT_FALSE(CsvImport::import(wb, 1, "9,9\n=SUM(,x\n", {1, 1}, &error));
    EXPECT_TRUE(error.contains("line 2")) << error.toStdString();
    EXPECT_EQ(s.cell(1, 1), nullptr);
    // The workbook has one sheet, so sheet 7 is refused.
    EXPECT_FALSE(CsvImport::import(wb, 7, "1", {1, 1}, &error));
}

} // namespace
