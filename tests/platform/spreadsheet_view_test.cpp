// The grid view of the spreadsheet control: layout in pixels from twips,
// what it paints, typing and editing through the control's notifications,
// selection and scrolling both ways, keys, check boxes, accessibility, and
// drawing a range into a painter for printing.
#include "platform/focus_mark.h"
#include "platform/sheet_check_box.h"
#include "platform/spreadsheet.h"
#include "platform/spreadsheet_view.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using platform::Spreadsheet;
using platform::SpreadsheetView;

namespace {

// A small calculator: labels in B, inputs in C (unlocked), a result, a
// check box, a filled cell, a text that runs on and one that is stopped.
std::unique_ptr<sheet::Workbook> calculator()
{
    auto wb = std::make_unique<sheet::Workbook>();
    wb->addSheet("Loan");
    wb->addSheet("Other");
    sheet::Sheet& s = wb->sheet(1);
    s.setColumnWidth(1, 150);  // 10 px
    s.setColumnWidth(2, 1500); // 100 px
    s.setColumnWidth(3, 1200); // 80 px
    s.setRowHeight(1, 300);    // 20 px
    wb->setEntry(1, 2, 2, "Amount");
    wb->setEntry(1, 2, 3, "1000");
    wb->setEntry(1, 3, 2, "Rate");
    wb->setEntry(1, 3, 3, "0.05");
    wb->setEntry(1, 4, 3, "=C2*C3");
    sheet::CellStyle input;
    input.locked = false;
    input.numberFormat = "#,##0";
    s.setStyle(2, 3, input);
    input.numberFormat = "0.00%";
    s.setStyle(3, 3, input);
    sheet::CellStyle filled;
    filled.fill = 10; // green in the starting palette
    s.setStyle(6, 2, filled);
    wb->setEntry(1, 8, 2, "A note long enough to run on into the next cells");
    wb->setEntry(1, 9, 2, "Stopped by its neighbour here");
    wb->setEntry(1, 9, 3, "x");
    s.addCheckBox({1, 150, 300 + 9 * 255, 1500, 255, "Fixed rate", {11, 5}}); // B11
    wb->setValue(1, 11, 5, sheet::Value::number(0));
    return wb;
}

struct ViewFixture : ::testing::Test
{
    Spreadsheet ss;
    std::unique_ptr<SpreadsheetView> view;
    void SetUp() override
    {
        ss.setWorkbook(calculator());
        view = std::make_unique<SpreadsheetView>(ss);
        view->resize(300, 220);
        view->show();
        QApplication::processEvents();
    }
    QImage grab() { return view->viewport()->grab().toImage(); }
    // Dark pixels (text) inside a rectangle of the viewport.
    int ink(const QImage& img, const QRect& r)
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(img.pixel(x, y)) < 128;
        return n;
    }
    // The open editor (closed ones linger until deleted later).
    QLineEdit* editor()
    {
        for (QLineEdit* e : view->findChildren<QLineEdit*>()) {
            if (e->isVisible())
                return e;
        }
        return nullptr;
    }
    void click(int row, int column)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->cellRect(row, column).center());
    }
};

TEST(SpreadsheetViewPaint, AnEntryPaintsTheGridNotWhatLiesUnderItsFocusMark)
{
    // A grid over a page, as the calculator lies over the topic: with the
    // focus mark round the grid, typing a figure and pressing Enter paints
    // the grid; the page under it is not painted again.
    struct Page : QWidget
    {
        using QWidget::QWidget;
        int paints = 0;
        void paintEvent(QPaintEvent*) override
        {
            ++paints;
            QPainter(this).fillRect(rect(), Qt::darkBlue);
        }
    };
    Spreadsheet ss;
    ss.setWorkbook(calculator());
    QWidget window;
    window.resize(400, 300);
    auto* page = new Page(&window);
    page->setGeometry(0, 0, 400, 300);
    auto* view = new SpreadsheetView(ss, &window);
    view->setGeometry(40, 30, 300, 220);
    platform::markFocus(*view);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    platform::setFocusMarksShown(true);
    view->setFocus();
    ss.setActiveCell(2, 3);
    QApplication::processEvents();
    ASSERT_EQ(platform::focusMarkTarget(), view);

    QTest::keyClicks(view, "2");
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, view) << "typing opens the cell's editor";
    page->paints = 0;
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ss.number(2, 3), 2);
    EXPECT_EQ(ss.number(4, 3), 0.1) << "the result follows";
    EXPECT_EQ(page->paints, 0);
    EXPECT_EQ(platform::focusMarkTarget(), view) << "the mark stays round the grid";
    platform::setFocusMarksShown(false);
}

TEST(SpreadsheetViewPaint, WhatIsOnTheScreenAfterEntriesIsWhatTheWholeGridPaints)
{
    // Each change paints again only the rows it touches: after a figure
    // typed, a result that grows, a text that runs on and is then stopped,
    // a style and a palette changed, the screen shows what painting the
    // whole grid afresh shows.
    Spreadsheet ss;
    ss.setWorkbook(calculator());
    QWidget window;
    window.resize(320, 240);
    auto* view = new SpreadsheetView(ss, &window);
    view->setGeometry(0, 0, 300, 220);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view->setFocus();
    QApplication::processEvents();
    auto same = [&](const char* after) {
        QApplication::processEvents();
        const QImage onScreen =
            QGuiApplication::primaryScreen()
                ->grabWindow(window.winId())
                .toImage()
                .copy(view->viewport()->geometry().translated(view->pos()))
                .convertToFormat(QImage::Format_RGB32);
        const QImage whole = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(onScreen, whole) << after;
    };
    same("the first paint");
    ss.setActiveCell(2, 3);
    QTest::keyClicks(view, "2500000");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    same("a figure typed, its result wider");
    ss.setText(9, 3, QString());
    same("a neighbour emptied: the text runs on");
    ss.setText(9, 3, QStringLiteral("y"));
    same("the neighbour filled again");
    sheet::CellStyle bold = ss.workbook().sheet(1).style(4, 3);
    bold.bold = true;
    bold.borderTop = sheet::BorderStyle::Thick;
    ss.workbook().sheet(1).setStyle(4, 3, bold);
    ss.setNumber(2, 3, 10);
    same("a style and its border");
    ss.setPaletteEntry(10, 0xFF8000);
    same("the palette");
}

TEST_F(ViewFixture, LaysOutTheSheetInPixelsWithoutHeadingsOrGrid)
{
    EXPECT_FALSE(view->horizontalHeader()->isVisible());
    EXPECT_FALSE(view->verticalHeader()->isVisible());
    EXPECT_FALSE(view->showGrid());
    EXPECT_EQ(view->cellRect(1, 1), QRect(0, 0, 10, 20));
    EXPECT_EQ(view->cellRect(2, 2), QRect(10, 20, 100, 17));
    EXPECT_EQ(view->cellRect(2, 3).width(), 80);
    EXPECT_EQ(view->cellRect(2, 4).width(), 64); // the default 960 twips
    EXPECT_EQ(view->cellAt(QPoint(115, 40)), (sheet::CellAddress{3, 3}));
    EXPECT_EQ(view->cellAt(QPoint(109, 19)), (sheet::CellAddress{1, 2}));
    // No scroll bars of its own: the program draws its own.
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
}

TEST_F(ViewFixture, PaintsFillsTextThatRunsOnAndGridLinesOnlyWhenAsked)
{
    QImage img = grab();
    const QRect fill = view->cellRect(6, 2);
    EXPECT_EQ(QColor(img.pixel(fill.center())), QColor(0, 128, 0));
    // Row 8's text runs on into the empty C8 and D8.
    EXPECT_GT(ink(img, view->cellRect(8, 3)), 10);
    EXPECT_GT(ink(img, view->cellRect(8, 4)), 10);
    // Row 9's text stops where C9 holds something: D9 stays blank.
    EXPECT_EQ(ink(img, view->cellRect(9, 4)), 0);
    // The number is right aligned: ink in the right half of C2 only.
    const QRect c2 = view->cellRect(2, 3);
    EXPECT_EQ(ink(img, QRect(c2.left(), c2.top(), c2.width() / 2, c2.height())), 0);
    EXPECT_GT(ink(img, QRect(c2.center().x(), c2.top(), c2.width() / 2, c2.height())), 5);
    // A light grey line at the bottom of an empty cell only with grid lines.
    const QRect e20 = view->cellRect(12, 5);
    const QPoint bottom(e20.center().x(), e20.bottom());
    EXPECT_EQ(QColor(img.pixel(bottom)), QColor(Qt::white));
    ss.workbook().sheet(1).setShowGridLines(true);
    ss.setNumber(20, 20, 0); // any change repaints
    QApplication::processEvents();
    img = grab();
    EXPECT_EQ(QColor(img.pixel(bottom)), QColor(192, 192, 192));
}

TEST_F(ViewFixture, TypingGoesThroughTheEndOfEditNotification)
{
    QSignalSpy changed(&ss, &Spreadsheet::sheetChanged);
    QString seen;
    QObject::connect(&ss, &Spreadsheet::editEnded, [&](QString* text, bool* cancel) {
        seen = *text;
        *cancel = *text == "abc";
    });
    click(2, 3);
    ASSERT_EQ(ss.activeRow(), 2);
    ASSERT_EQ(ss.activeColumn(), 3);
    // Typing starts an empty edit: the keys replace the entry.
    QTest::keyClick(view.get(), Qt::Key_2);
    ASSERT_TRUE(editor());
    QTest::keyClicks(editor(), "500");
    EXPECT_EQ(editor()->text(), "2500");
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(seen, "2500");
    EXPECT_EQ(ss.number(2, 3), 2500);
    EXPECT_EQ(ss.number(4, 3), 125); // the formula follows
    EXPECT_EQ(changed.count(), 1);
    // Enter moved the active cell down.
    EXPECT_EQ(ss.activeRow(), 3);
    // From the last input Enter passes the cells the user may not change
    // when there is no input below: one step.
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(ss.activeRow(), 4);
    // Typing over a locked cell changes nothing and goes nowhere.
    QTest::keyClicks(view.get(), "Ra");
    EXPECT_EQ(ss.activeRow(), 4);
    EXPECT_EQ(ss.activeColumn(), 3);

    // A refused entry keeps the old value and the active cell.
    click(2, 3);
    QTest::keyClick(view.get(), Qt::Key_A);
    ASSERT_TRUE(editor());
    QTest::keyClicks(editor(), "bc");
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(ss.number(2, 3), 2500);
    EXPECT_EQ(ss.activeRow(), 2);
    EXPECT_EQ(changed.count(), 1);

    // A double click edits the entry as typed; a percentage shows as one.
    // (a double click arrives as press, release, double click)
    click(3, 3);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(3, 3).center());
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->text(), "5%");
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(ss.number(3, 3), 0.05);
}

TEST_F(ViewFixture, EnterGoesToTheNextInput)
{
    sheet::CellStyle input;
    input.locked = false;
    ss.workbook().sheet(1).setStyle(7, 3, input);
    click(3, 3);
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(ss.activeRow(), 7); // past the result in C4
    QTest::keyClick(view.get(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(ss.activeRow(), 3);
}

TEST_F(ViewFixture, LockedCellsAreNotEdited)
{
    click(2, 2);
    QTest::keyClicks(view.get(), "9");
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(ss.text(2, 2), "Amount");
}

TEST_F(ViewFixture, SelectionTheControlChangesIsTheViews)
{
    QSignalSpy selected(&ss, &Spreadsheet::selectionChanged);
    // A handler that keeps the active cell in C2:C3, as the calculators do.
    QObject::connect(&ss, &Spreadsheet::selectionChanged, [&] {
        const int row = std::clamp(ss.activeRow(), 2, 3);
        ss.setActiveCell(row, 3);
        ss.setSelection(row, 3, row, 3);
    });
    click(9, 2);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(ss.activeRow(), 3);
    EXPECT_EQ(ss.activeColumn(), 3);
    EXPECT_EQ(view->currentIndex().row(), 2);
    EXPECT_EQ(view->currentIndex().column(), 2);
    QTest::keyClick(view.get(), Qt::Key_Up);
    EXPECT_EQ(ss.activeRow(), 2);
    QTest::keyClick(view.get(), Qt::Key_Up);
    EXPECT_EQ(ss.activeRow(), 2);
    EXPECT_EQ(ss.selection(), (sheet::CellRange{{2, 3}, {2, 3}}));
    EXPECT_EQ(view->selectionModel()->selectedIndexes().size(), 1);
}

TEST_F(ViewFixture, ScrollsWithTheControlAndReportsItsOwnScrolling)
{
    QSignalSpy scrolled(&ss, &Spreadsheet::topLeftChanged);
    ss.setTopRow(3);
    ss.setLeftColumn(2);
    EXPECT_EQ(view->rowAt(0), 2);
    EXPECT_EQ(view->columnAt(0), 1);
    EXPECT_EQ(view->cellAt(QPoint(1, 1)), (sheet::CellAddress{3, 2}));
    // The check box moves with its cells.
    ASSERT_EQ(view->checkBoxes().size(), 1u);
    EXPECT_EQ(view->checkBoxes()[0]->geometry().top(), view->cellRect(11, 2).top());
    scrolled.clear();
    // The view scrolled by the wheel: the control follows and notifies.
    QWheelEvent wheel(QPointF(50, 50), view->viewport()->mapToGlobal(QPointF(50, 50)), {},
                      QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    EXPECT_GT(ss.topRow(), 3);
    ASSERT_GE(scrolled.count(), 1);
    EXPECT_EQ(scrolled.last().at(0).toInt(), ss.topRow());
    // Beyond the used area the view still goes where the control says.
    ss.setTopRow(80);
    EXPECT_EQ(view->rowAt(0), 79);
}

TEST_F(ViewFixture, KeysReachTheKeyDownNotificationFirst)
{
    std::vector<int> keys;
    QObject::connect(&ss, &Spreadsheet::keyDown, [&](int* key, int shift) {
        keys.push_back(*key * 10 + shift);
        if (*key == 113 || *key == 46) // F2, Delete
            *key = 0;
    });
    click(2, 3);
    QTest::keyClick(view.get(), Qt::Key_F2);
    EXPECT_EQ(editor(), nullptr);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ShiftModifier);
    // Shift itself comes down first, as on the original system.
    EXPECT_EQ(keys, (std::vector<int>{1130, 460, 161, 651}));
}

TEST_F(ViewFixture, CheckBoxesAreControlsWhoseStateTheControlDecides)
{
    ASSERT_EQ(view->checkBoxes().size(), 1u);
    platform::SheetCheckBox* box = view->checkBoxes()[0];
    EXPECT_EQ(box->accessibleName(), "Fixed rate");
    EXPECT_EQ(box->geometry().topLeft(), view->cellRect(11, 2).topLeft());
    QSignalSpy ticked(&ss, &Spreadsheet::checkBoxChanged);
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_EQ(ticked.count(), 1);
    EXPECT_EQ(ticked.at(0).at(1).toInt(), 1);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(ss.number(11, 5), 1);
    // A handler that refuses the tick: the box shows the cell's state.
    auto c = QObject::connect(&ss, &Spreadsheet::checkBoxChanged,
                              [&](int id, int value) { ss.setCheckBoxValue(id, value ? 0 : 1); });
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    QObject::disconnect(c);
    // Space ticks the focused box.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(ss.number(11, 5), 0);
    // Space in a row that has a box ticks it, from the grid too.
    click(11, 3);
    QTest::keyClick(view.get(), Qt::Key_Space);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(view->checkBoxInRow(10), nullptr);
    // Another sheet brings its own boxes (none here).
    ss.setSheet(2);
    EXPECT_TRUE(view->checkBoxes().empty());
}

TEST_F(ViewFixture, AccessibleAsATableOfDisplayedTexts)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface* t = table->tableInterface();
    ASSERT_TRUE(t);
    QAccessibleInterface* cell = t->cellAt(2, 2); // C3
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->text(QAccessible::Name), "5.00%");
    EXPECT_EQ(t->cellAt(3, 2)->text(QAccessible::Name), "50");
    EXPECT_EQ(t->cellAt(1, 1)->text(QAccessible::Name), "Amount");
    // A check box is the cell under its corner: named by its caption,
    // checkable, in the box's state.
    QAccessibleInterface* box = t->cellAt(10, 1);
    EXPECT_EQ(box->text(QAccessible::Name), "Fixed rate");
    EXPECT_TRUE(box->state().checkable);
    EXPECT_FALSE(box->state().checked);
    ss.toggleCheckBox(1);
    EXPECT_TRUE(t->cellAt(10, 1)->state().checked);
    EXPECT_FALSE(t->cellAt(10, 2)->state().checkable);
    // A click at the place the cell reports makes it the active cell.
    const QRect onScreen = t->cellAt(3, 1)->rect();
    const QPoint local = view->viewport()->mapFromGlobal(onScreen.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, local);
    EXPECT_EQ(ss.activeRow(), 4);
    EXPECT_EQ(ss.activeColumn(), 2);
}

TEST_F(ViewFixture, DrawsARangeAtNaturalSizeForAnyDevice)
{
    // A 600-dpi page: 2.4 twips a unit.
    QImage page(2000, 1200, QImage::Format_RGB32);
    page.setDotsPerMeterX(23622);
    page.setDotsPerMeterY(23622);
    page.fill(Qt::white);
    QPainter p(&page);
    const QSizeF size = ss.drawRange(p, 100, 50, 1800, 1100, 2, 2, 3, 2, {});
    p.end();
    EXPECT_NEAR(size.width(), (1500 + 1200) / 2.4, 0.01);
    EXPECT_NEAR(size.height(), 3 * 255 / 2.4, 0.01);
    // "Amount" lies in the first cell, the result in the last.
    auto inkIn = [&](const QRectF& r) { return ink(page, r.toAlignedRect()); };
    EXPECT_GT(inkIn(QRectF(100, 50, 1500 / 2.4, 255 / 2.4)), 50);
    EXPECT_GT(inkIn(QRectF(100 + 1500 / 2.4, 50 + 2 * 255 / 2.4, 1200 / 2.4, 255 / 2.4)), 50);
    // Nothing outside the range's place.
    EXPECT_EQ(inkIn(QRectF(0, 0, 99, 1200)), 0);
    EXPECT_EQ(inkIn(QRectF(100, 50 + size.height() + 1, 1800, 200)), 0);

    // Clipped to the rectangle given, still reporting the natural size.
    page.fill(Qt::white);
    QPainter q(&page);
    const QSizeF clipped = ss.drawRange(q, 0, 0, 200, 60, 2, 2, 3, 2, {});
    EXPECT_TRUE(ss.drawRange(q, 0, 0, 10, 10, 1, 1, 0, 1, {}).isEmpty());
    q.end();
    EXPECT_NEAR(clipped.height(), size.height(), 0.01);
    EXPECT_EQ(inkIn(QRectF(201, 0, 1799, 1200)), 0);
    EXPECT_EQ(inkIn(QRectF(0, 61, 2000, 1139)), 0);
}

} // namespace
