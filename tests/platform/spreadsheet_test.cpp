// The spreadsheet control over the engine: cell access on the active sheet,
// view state, check boxes, file errors and the view's notifications.
#include "platform/spreadsheet.h"
#include "sheet/native_file.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Spreadsheet;

namespace {

struct SpreadsheetFixture : ::testing::Test
{
    // The control is a fixture member, so it outlives the body of each test; slots connected there
    // that capture locals must not run after the body ends.
    Spreadsheet ss;
    void SetUp() override
    {
        auto wb = std::make_unique<sheet::Workbook>();
        // Sheets are numbered from 1 in the order they are added, so Topics is 1 and Goals is 2 in
        // the calls below. Cells are given as sheet, row, column.
        wb->addSheet("Topics");
        wb->addSheet("Goals");
        wb->setValue(1, 1, 1, sheet::Value::number(2));
        wb->setValue(1, 2, 2, sheet::Value::text("m1_sb100"));
        sheet::CellStyle money;
        money.numberFormat = "$#,##0.00_);($#,##0.00)";
        wb->sheet(1).setStyle(3, 3, money);
        wb->setValue(1, 3, 3, sheet::Value::number(-1234.5));
        // C4 depends on C3, so a test that changes C3 can tell by C4 whether formulas follow.
        wb->setFormula(1, 4, 3, "=C3*2");
        // Box 7 is linked to row 2, column 5 (E2), which lies inside the sum in E22. A tick
        // therefore shows up in a formula as well as in the cell.
        wb->sheet(2).addCheckBox({7, 0, 0, 900, 255, "Retire", {2, 5}});
        wb->setValue(2, 2, 5, sheet::Value::number(0));
        wb->setFormula(2, 22, 5, "=SUM(E2:E21)");
        // Ownership moves to the control here, so wb is empty afterwards and tests reach the
        // sheets through ss.workbook().
        ss.setWorkbook(std::move(wb));
    }
};

TEST_F(SpreadsheetFixture, ReadsAndWritesCellsOfTheActiveSheet)
{
    EXPECT_EQ(ss.sheet(), 1);
    EXPECT_EQ(ss.number(1, 1), 2);
    EXPECT_EQ(ss.text(2, 2), "m1_sb100");
    // Text that is no number reads as 0 rather than failing.
    EXPECT_EQ(ss.number(2, 2), 0);
    // The negative value takes the second section of the format, which puts it in parentheses
    // without a minus sign: -1234.5 becomes ($1,234.50).
    EXPECT_EQ(ss.text(3, 3), "($1,234.50)");
    EXPECT_EQ(ss.text(9, 9), "");
    ss.setNumber(3, 3, 10);
    EXPECT_EQ(ss.number(4, 3), 20);
    // A leading equals sign makes the entry a formula: A1 holds 2, so A5 gives 3.
    ss.setText(5, 1, "=A1+1");
    EXPECT_EQ(ss.number(5, 1), 3);
    // The used area now ends at the new A5 downwards and at C3 and C4 to the right.
    EXPECT_EQ(ss.lastRow(), 5);
    EXPECT_EQ(ss.lastColumn(), 3);
    // The corners come in reverse order and still cover A1 to C3. C4 lies outside and keeps its
    // formula, which takes the emptied C3 as 0. Only contents go; the number format of C3 stays.
    ss.clearRange(3, 3, 1, 1);
    EXPECT_EQ(ss.text(1, 1), "");
    EXPECT_EQ(ss.number(4, 3), 0);
    EXPECT_EQ(ss.workbook().sheet(1).style(3, 3).numberFormat, "$#,##0.00_);($#,##0.00)");

    // There are two sheets, so 3 is refused and the active sheet stays as it was.
    EXPECT_FALSE(ss.setSheet(3));
    EXPECT_EQ(ss.sheet(), 1);
    ASSERT_TRUE(ss.setSheet(2));
    EXPECT_EQ(ss.lastRow(), 22);
}

TEST_F(SpreadsheetFixture, ViewStateAndGeometry)
{
    QSignalSpy scrolled(&ss, &Spreadsheet::topLeftChanged);
    ss.setTopRow(4);
    ss.setTopRow(4);
    ss.setLeftColumn(2);
    // Setting the same top row again raises nothing, so three calls give two notifications. Each
    // carries both the row and the column, whichever of them changed.
    EXPECT_EQ(scrolled.count(), 2);
    EXPECT_EQ(scrolled.last().at(0).toInt(), 4);
    EXPECT_EQ(scrolled.last().at(1).toInt(), 2);

    ss.workbook().sheet(1).setColumnWidth(2, 1500);
    // 1500 twips into the view is still column B; the next twip is C.
    EXPECT_EQ(ss.cellAt(1499, 0), (sheet::CellAddress{4, 2}));
    // Offsets count from the top left cell of the view, now B4. Column B takes up 0 to 1499 and a
    // default row 0 to 254, so this point is the first of C5.
    EXPECT_EQ(ss.cellAt(1500, 255), (sheet::CellAddress{5, 3}));
    // Unlike cellAt, this measures from the corner of the sheet and ignores the scrolling: A and B
    // are 960 + 1500 wide, and two rows are 2 * 255 = 510 high.
    EXPECT_EQ(ss.rangeRect(1, 1, 2, 2), QRect(0, 0, 960 + 1500, 510));

    ss.setActiveCell(3, 3);
    EXPECT_EQ(ss.activeCellNumberFormat(), "$#,##0.00_);($#,##0.00)");
    ss.setPaletteEntry(17, 0xE7EFAD);
    EXPECT_EQ(ss.paletteEntry(17), 0xE7EFADu);
}

TEST_F(SpreadsheetFixture, EditNotificationsCanCancel)
{
    QSignalSpy changed(&ss, &Spreadsheet::sheetChanged);
    ss.setActiveCell(1, 1);
    QString seen;
    // The handler works through pointers: it can refuse the entry or rewrite it before the cell is
    // set. seen keeps the text as it arrived, before any rewriting.
    auto c = QObject::connect(&ss, &Spreadsheet::editEnded, [&](QString* t, bool* cancel) {
        seen = *t;
        *cancel = *t == "abc";
        if (*t == "5%")
            *t = "0.05";
    });
    EXPECT_FALSE(ss.finishEdit("abc"));
    EXPECT_EQ(seen, "abc");
    EXPECT_EQ(ss.number(1, 1), 2);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(ss.finishEdit("7"));
    EXPECT_EQ(ss.number(1, 1), 7);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 1);
    // The entry taken is the text as the handler left it.
    EXPECT_TRUE(ss.finishEdit("5%"));
    EXPECT_EQ(ss.text(1, 1), "0.05");
    QObject::disconnect(c);

    QObject::connect(&ss, &Spreadsheet::keyDown, [](int* key, int) {
        if (*key == 113) // F2
            *key = 0;
    });
    // A key the handler sets to 0 is swallowed, and pressKey returns what is left of it; other
    // keys come back unchanged.
    EXPECT_EQ(ss.pressKey(113, 0), 0);
    EXPECT_EQ(ss.pressKey(46, 0), 46);

    QSignalSpy selected(&ss, &Spreadsheet::selectionChanged);
    ss.setSelection(1, 1, 2, 2); // the program's own change raises nothing
    ss.selectByUser(3, 2, 5, 4);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(ss.activeRow(), 3);
    EXPECT_EQ(ss.selection(), (sheet::CellRange{{3, 2}, {5, 4}}));
}

TEST_F(SpreadsheetFixture, CheckBoxesLiveInTheirLinkedCells)
{
    ASSERT_TRUE(ss.setSheet(2));
    QSignalSpy ticked(&ss, &Spreadsheet::checkBoxChanged);
    EXPECT_EQ(ss.checkBoxValue(7), 0);
    // An id with no box on the active sheet gives -1, which differs from both states.
    EXPECT_EQ(ss.checkBoxValue(8), -1);
    ss.toggleCheckBox(7);
    EXPECT_EQ(ss.checkBoxValue(7), 1);
    EXPECT_EQ(ss.number(22, 5), 1);
    ASSERT_EQ(ticked.count(), 1);
    EXPECT_EQ(ticked.at(0).at(1).toInt(), 1);
    // A change made by the program reaches the linked cell and the sum but raises no notification,
    // so the count stays at 1.
    ss.setCheckBoxValue(7, 0);
    EXPECT_EQ(ss.number(22, 5), 0);
    EXPECT_EQ(ticked.count(), 1);
}

TEST_F(SpreadsheetFixture, FilesAndTheFileError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("varnelle.vts");
    EXPECT_EQ(ss.write(path, 5), 0);
    // The refused type leaves the earlier file alone: it is read back whole just below.
    EXPECT_EQ(ss.write(path, 3), Spreadsheet::kFileError);

    Spreadsheet other;
    int type = 0;
    ASSERT_EQ(other.read(path, &type), 0);
    EXPECT_EQ(type, Spreadsheet::kWorkbookFile);
    EXPECT_EQ(other.sheetCount(), 2);
    EXPECT_EQ(other.text(3, 3), "($1,234.50)");

    // Damaged, truncated, foreign and missing files: 20011 and no change.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    const QByteArray bad[] = {good.left(good.size() / 2), QByteArray("hello"), QByteArray()};
    for (const QByteArray& b : bad) {
        QFile w(dir.filePath("bad.vts"));
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write(b);
        w.close();
        // The two sheets loaded before must survive each failed read, so the old workbook may be
        // given up only once the new one has been read.
        EXPECT_EQ(other.read(dir.filePath("bad.vts")), Spreadsheet::kFileError);
        EXPECT_EQ(other.sheetCount(), 2);
        EXPECT_FALSE(other.lastFileError().isEmpty());
    }
    EXPECT_EQ(other.read(dir.filePath("absent.vts")), Spreadsheet::kFileError);
    // Writing does not create missing folders.
    EXPECT_EQ(other.write(dir.filePath("no/dir/x.vts")), Spreadsheet::kFileError);
}

} // namespace
