// The main window's calculator on the sample title's data workbook: its
// place, size, shadow and focus, the two scroll bars and what their arrows
// and knobs do, the chart in its place, keys, the rules' messages through
// the graphical message box, and the calculator as a table a screen reader
// walks and clicks.
#include "fixtures/drawn_knob.h"
#include "main_window_fixture.h"
#include "platform/chart.h"
#include "platform/focus_mark.h"
#include "platform/sheet_check_box.h"
#include "storyboard/calculator_rules.h"
#include "storyboard/calculator_scroll_handler.h"
#include "storyboard/frm_resources.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QFile>
#include <QLineEdit>

namespace {

struct CalculatorWindow : MainWindowTest
{
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(useShippedWorkbook());
        LayoutBook book;
        fillLayout(book);
        book.calculator(1, QStringLiteral("m1_sb100"), QStringLiteral("3"), 290, 60, 240, 260);
        book.calculator(2, QStringLiteral("m1_sb110"), QStringLiteral("69"), 310, 50, 240, 260);
        ASSERT_TRUE(sheet::NativeFile::write(book.workbook(),
                                             home + QStringLiteral("/program/layout.vts")));
    }
    frmMain& window()
    {
        frmMain& w = open();
        expose(w);
        return w;
    }
    static QString barPlace(GScrollBar& b)
    {
        return place(b.ppicGSArrowUpLt()) + u' ' + place(b.pslGSTrack()) + u' ' +
               place(b.ppicGSArrowDnRt());
    }
};

TEST_F(CalculatorWindow, ASheetThatFitsShowsNoBarsAndStartsAtColumnA)
{
    frmMain& w = window();
    w.colStoryboards->JumpTo(QStringLiteral("m1_sb100"));
    // Saving for a goal: 250 x 228 pixels from A7 and A8.
    EXPECT_EQ(w.ssObject->sheet(), 3);
    EXPECT_EQ(place(w.ssObjectView), QStringLiteral("290,60,250,228"));
    EXPECT_EQ(place(w.shpCalculatorDropShadow), QStringLiteral("293,63,250,228"));
    EXPECT_FALSE(w.shpCalculatorDropShadow->isHidden());
    EXPECT_TRUE(w.ControlVisible(MainControl::ssObject));
    EXPECT_FALSE(w.ControlVisible(MainControl::chart69));
    EXPECT_FALSE(w.gsbCalcVert()->Visible());
    EXPECT_FALSE(w.gsbCalcHorz()->Visible());
    EXPECT_TRUE(w.imgCalcUp->isHidden());
    EXPECT_EQ(w.ssObject->topRow(), 1);
    EXPECT_EQ(w.ssObject->leftColumn(), 1);
    EXPECT_TRUE(w.ssObjectView->hasFocus());
    // The shadow lies under the calculator.
    EXPECT_EQ(w.childAt(QPoint(541, 289)), w.shpCalculatorDropShadow);
    EXPECT_TRUE(w.ssObjectView->isAncestorOf(w.childAt(QPoint(400, 100))) ||
                w.childAt(QPoint(400, 100)) == w.ssObjectView);

    // The next storyboard hides it all and shows the chart in its place.
    w.imgRight_Click();
    EXPECT_TRUE(w.ssObjectView->isHidden());
    EXPECT_FALSE(w.chart69->isHidden());
    EXPECT_EQ(place(w.chart69), QStringLiteral("310,50,387,290"));
    EXPECT_EQ(place(w.shpCalculatorDropShadow), QStringLiteral("313,53,387,290"));
    EXPECT_EQ(w.ssObject->sheet(), 69);
    EXPECT_TRUE(w.ControlVisible(MainControl::chart69));
    EXPECT_FALSE(w.ControlVisible(MainControl::ssObject));
    w.HideCalculator();
    EXPECT_TRUE(w.chart69->isHidden());
    EXPECT_TRUE(w.shpCalculatorDropShadow->isHidden());
}

TEST_F(CalculatorWindow, ACalculatorThatScrollsBothWaysHasBothBars)
{
    // The savings projection shown in a control smaller than its sheet:
    // 250 x 244 over columns B 150, D to G 80 and H 4 pixels wide (to H)
    // and rows to 20.
    const QString data = home + QStringLiteral("/Admin/varnelle.vts");
    std::unique_ptr<sheet::Workbook> book = sheet::NativeFile::read(data);
    ASSERT_TRUE(book);
    sheet::Sheet& savings = book->sheet(calculator::kSavingsSheet);
    savings.setColumnWidth(2, 2250);
    for (int column = 4; column <= 7; ++column)
        savings.setColumnWidth(column, 1200);
    book->setValue(calculator::kSavingsSheet, 7, 1, sheet::Value::number(250));
    book->setValue(calculator::kSavingsSheet, 8, 1, sheet::Value::number(244));
    ASSERT_TRUE(sheet::NativeFile::write(*book, data));
    frmMain& w = window();
    w.ShowCalculator(QStringLiteral("54"), 40, 60, 0, 0);
    ASSERT_FALSE(w.ssObjectView->isHidden());
    GScrollBar& v = *w.gsbCalcVert();
    GScrollBar& h = *w.gsbCalcHorz();
    ASSERT_TRUE(v.Visible());
    ASSERT_TRUE(h.Visible());
    // Right of the shadow, 17 pixels wide; under it, 17 pixels high.
    EXPECT_EQ(barPlace(v), QStringLiteral("294,60,17,17 294,77,17,210 294,287,17,17"));
    EXPECT_EQ(barPlace(h), QStringLiteral("40,308,17,17 57,308,216,17 273,308,17,17"));
    const auto ranges = CalculatorScrollHandler::ScrollRanges(*w.ssObject, 250, 244);
    w.ShowCalculator(QStringLiteral("54"), 40, 60, 0, 0);
    EXPECT_EQ(ranges.vertical, 4); // rows 17 to 20 lie below
    // Columns E to H lie to the right: E shows only its first 20 pixels.
    EXPECT_EQ(ranges.horizontal, 4);
    EXPECT_EQ(v.Max(), 5);
    // The rightmost view starts at column E, with H whole at the right.
    EXPECT_EQ(h.Max(), 5);
    EXPECT_EQ(v.Min(), 1);
    EXPECT_EQ(v.Value(), 1);
    EXPECT_EQ(h.Value(), 1);
    // The view starts at column B (column A holds the control cells) and
    // at the first row that shows (row 1 holds them too, at no height).
    EXPECT_EQ(w.ssObject->leftColumn(), 2);
    EXPECT_EQ(w.ssObjectView->columnAt(0), 1);
    EXPECT_EQ(w.ssObject->topRow(), 2);

    CalculatorScrollHandler& s = *w.calculatorScroll();
    QTest::mouseClick(w.imgCalcDown, Qt::LeftButton);
    EXPECT_EQ(w.ssObject->topRow(), 3);
    // The knob shows how far the bottom came: the title row is the taller,
    // so leaving it brings row 17 into view, and row 18 starts 4 pixels
    // above the bottom.
    EXPECT_EQ(v.Value(), 2);
    // The view stops where row 20, the last, shows whole at the bottom.
    for (int i = 0; i < 10; ++i)
        s.ArrowClick(true, 1);
    EXPECT_EQ(w.ssObject->topRow(), 6);
    EXPECT_EQ(v.Value(), 5);
    const QRect last = w.ssObjectView->cellRect(20, 2);
    EXPECT_GT(last.height(), 0);
    EXPECT_LE(last.bottom(), w.ssObjectView->viewport()->height() - 1);
    EXPECT_GE(last.top(), 0);
    s.ArrowClick(true, 0);
    EXPECT_EQ(w.ssObject->topRow(), 5);
    QTest::mouseClick(w.imgCalcRight, Qt::LeftButton);
    EXPECT_EQ(w.ssObject->leftColumn(), 3);
    EXPECT_EQ(h.Value(), 3);
    s.ArrowClick(false, 0);
    s.ArrowClick(false, 0);
    EXPECT_EQ(w.ssObject->leftColumn(), 2); // never back to column A
    EXPECT_EQ(h.Value(), 1);
    // The horizontal knob jumps to the far end (column H, the last, at the
    // right edge) and back.
    s.SliderMouseDown(false, 1, 150);
    EXPECT_EQ(w.ssObject->leftColumn(), 5);
    EXPECT_EQ(h.Value(), h.Max());
    s.SliderMouseMove(false, 20);
    EXPECT_EQ(w.ssObject->leftColumn(), 2);
    s.SliderMouseUp(false, 1, 20);
    // The vertical knob moves the view by as many rows as it moves.
    w.ssObject->setTopRow(1);
    const int16_t three = v.ValueToPos(3);
    s.SliderMouseDown(true, 1, three);
    EXPECT_EQ(w.ssObject->topRow(), 3);
    s.SliderMouseUp(true, 1, three);
    // The wheel over the cells scrolls the view; the bars follow and the
    // view stops where the bars end.
    for (int i = 0; i < 4; ++i) {
        QWheelEvent wheel(QPointF(50, 50), w.ssObjectView->viewport()->mapToGlobal(QPointF(50, 50)),
                          {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.ssObjectView->viewport(), &wheel);
    }
    EXPECT_EQ(w.ssObject->topRow(), 6);
    EXPECT_EQ(v.Value(), v.Max());
    w.HideCalculator();
    EXPECT_FALSE(v.Visible());
    EXPECT_FALSE(h.Visible());
    EXPECT_TRUE(w.imgCalcUp->isHidden());
    EXPECT_TRUE(w.imgSliderCalcHorz->isHidden());
}

namespace {

// The last row with words in column B (the last line of the sheet's
// closing note), 0 when none.
int lastNoteRow(platform::Spreadsheet& ss)
{
    for (int row = ss.lastRow(); row >= 1; --row)
        if (!ss.text(row, 2).trimmed().isEmpty())
            return row;
    return 0;
}

// Whether a row of the calculator shows whole in its view.
bool wholeInView(platform::SpreadsheetView& view, int row)
{
    const QRect r = view.cellRect(row, 2);
    return r.height() > 0 && r.top() >= 0 && r.bottom() <= view.viewport()->height() - 1;
}

void wheelDown(QWidget* w, int notches)
{
    for (int i = 0; i < notches; ++i) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent wheel(at, w->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
    }
}

} // namespace

// The long calculators of the sample title (net worth, the monthly budget,
// the estate inventory), each ending in a note: the knob is taken where it
// is drawn and dragged to the end, the wheel is turned over the bar, the
// down arrow is clicked, and each way ends with the note's last line whole
// at the bottom of the calculator.
TEST_F(CalculatorWindow, LongCalculatorsScrollToTheirLastRowFromTheKnobTheWheelAndTheArrow)
{
    frmMain& w = window();
    platform::Slider& track = *w.imgSliderCalcVert;
    for (const int sheet : {1, 10, 62}) {
        SCOPED_TRACE(testing::Message() << "calculator " << sheet);
        const auto show = [&] {
            w.HideCalculator();
            w.ShowCalculator(QString::number(sheet), 270, 46, 0, 0);
            QApplication::processEvents();
        };
        show();
        ASSERT_TRUE(w.gsbCalcVert()->Visible());
        const int last = lastNoteRow(*w.ssObject);
        ASSERT_GT(last, 0);
        ASSERT_FALSE(wholeInView(*w.ssObjectView, last));
        const int firstTop = w.ssObject->topRow();

        // The knob at the top of the track, taken by its lowest pixel: the
        // press alone moves nothing.
        const DrawnKnob knob = drawnKnob(track);
        ASSERT_TRUE(knob.shown());
        EXPECT_EQ(knob.first, 0);
        QTest::mousePress(&track, Qt::LeftButton, {}, DrawnKnob::at(track, knob.last));
        EXPECT_EQ(w.ssObject->topRow(), firstTop) << "a press on the knob does not scroll";
        const int end = track.height() - 1;
        QTest::mouseMove(&track, DrawnKnob::at(track, end / 2));
        EXPECT_GT(w.ssObject->topRow(), firstTop) << "dragging scrolls";
        QTest::mouseMove(&track, DrawnKnob::at(track, end));
        QTest::mouseRelease(&track, Qt::LeftButton, {}, DrawnKnob::at(track, end));
        EXPECT_TRUE(wholeInView(*w.ssObjectView, last)) << "top row " << w.ssObject->topRow();
        EXPECT_EQ(drawnKnob(track).last, end) << "the knob rests at the end of its track";
        // And back up by the knob, from where it is drawn now.
        const DrawnKnob low = drawnKnob(track);
        QTest::mousePress(&track, Qt::LeftButton, {}, DrawnKnob::at(track, low.first));
        QTest::mouseMove(&track, DrawnKnob::at(track, 0));
        QTest::mouseRelease(&track, Qt::LeftButton, {}, DrawnKnob::at(track, 0));
        EXPECT_EQ(w.ssObject->topRow(), firstTop);

        show();
        wheelDown(&track, 20);
        EXPECT_TRUE(wholeInView(*w.ssObjectView, last)) << "by the wheel";

        show();
        for (int i = 0; i < 40; ++i)
            QTest::mouseClick(w.imgCalcDown, Qt::LeftButton);
        EXPECT_TRUE(wholeInView(*w.ssObjectView, last)) << "by the arrow";
        EXPECT_EQ(drawnKnob(track).last, end);
    }
}

TEST_F(CalculatorWindow, ThePrintButtonsStateAndFaceFollowWhatThereIsToPrint)
{
    const auto binder = [](frmMain& w) {
        const frmResources& res = *platform::Forms::ifLoaded<frmResources>();
        const QImage face = w.imgBtnBinder->Picture().toImage();
        const QString look = face == res.imgBinderUp.toImage()         ? QStringLiteral("up")
                             : face == res.imgBinderFocus.toImage()    ? QStringLiteral("focus")
                             : face == res.imgBinderDisabled.toImage() ? QStringLiteral("disabled")
                                                                       : QStringLiteral("?");
        return look +
               (w.imgBtnBinder->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off"));
    };
    const auto hover = [](frmMain& w) {
        QTest::mouseMove(w.imgBtnTOC, QPoint(10, 10));
        QTest::mouseMove(w.imgBtnBinder, QPoint(10, 10));
    };
    // Started where there is nothing to print (no topic pane, no
    // calculator): off from the start, and hovering changes nothing.
    app::strStoryboard = QStringLiteral("m1_sb120");
    frmMain* w = &window();
    ASSERT_FALSE(w->ControlVisible(MainControl::mvPaneMaster));
    EXPECT_EQ(binder(*w), QStringLiteral("disabled off"));
    hover(*w);
    EXPECT_EQ(binder(*w), QStringLiteral("disabled off"));
    delete loaded();
    // The layout table is read again with the resource window.
    platform::Forms::Unload(platform::Forms::get<frmResources>());

    // A storyboard with the chart alone: on, and it lights under the mouse.
    LayoutBook book;
    fillLayout(book);
    book.calculator(1, QStringLiteral("m1_sb120"), QStringLiteral("69"), 50, 60, 0, 0);
    ASSERT_TRUE(
        sheet::NativeFile::write(book.workbook(), home + QStringLiteral("/program/layout.vts")));
    w = &window();
    ASSERT_TRUE(w->ControlVisible(MainControl::chart69));
    EXPECT_EQ(binder(*w), QStringLiteral("up on"));
    hover(*w);
    EXPECT_EQ(binder(*w), QStringLiteral("focus on"));
    // To a topic and back.
    w->imgLeft_Click();
    EXPECT_EQ(binder(*w), QStringLiteral("up on"));
    w->imgRight_Click();
    hover(*w);
    EXPECT_EQ(binder(*w), QStringLiteral("focus on"));
}

TEST_F(CalculatorWindow, KeysEntriesAndTheMortgageMessage)
{
    frmMain& w = window();
    w.ShowCalculator(QStringLiteral("21"), 20, 50, 0, 0);
    ASSERT_EQ(w.ssObject->sheet(), 21);
    // The selection stays in C2:D6 whatever is clicked.
    QTest::mouseClick(w.ssObjectView->viewport(), Qt::LeftButton, {},
                      w.ssObjectView->cellRect(8, 2).center());
    EXPECT_EQ(w.ssObject->activeRow(), 6);
    EXPECT_EQ(w.ssObject->activeColumn(), 3);
    typeInto(w, 2, 3, QStringLiteral("400000"));
    typeInto(w, 3, 3, QStringLiteral("abc")); // refused
    EXPECT_EQ(w.ssObject->text(3, 3), "");
    typeInto(w, 3, 3, QStringLiteral("2326.42"));
    typeInto(w, 4, 3, QStringLiteral("12"));
    typeInto(w, 5, 3, QStringLiteral("5"));
    typeInto(w, 6, 3, QStringLiteral("2"));
    EXPECT_EQ(w.ssObject->text(7, 3), "25 year(s) 0 month(s)");
    EXPECT_TRUE(graphicalBoxes.isEmpty());
    // F2 opens no edit; Delete clears the active cell and the results.
    QTest::mouseClick(w.ssObjectView->viewport(), Qt::LeftButton, {},
                      w.ssObjectView->cellRect(3, 3).center());
    QTest::keyClick(w.ssObjectView, Qt::Key_F2);
    EXPECT_TRUE(w.ssObjectView->findChildren<QLineEdit*>().isEmpty() ||
                !w.ssObjectView->findChildren<QLineEdit*>().constLast()->isVisible());
    QTest::keyClick(w.ssObjectView, Qt::Key_Delete);
    EXPECT_EQ(w.ssObject->text(3, 3), "");
    EXPECT_EQ(w.ssObject->text(7, 3), "");
    // A payment that does not cover the interest: raised, with the message.
    answeringBoxes([&] { typeInto(w, 3, 3, QStringLiteral("1000")); });
    EXPECT_EQ(graphicalBoxes,
              QStringList{"Varnelle|The payment entered will not cover the interest on the "
                          "mortgage.\nTherefore it was changed to the minimum amount "
                          "required.|1|0"});
    EXPECT_EQ(w.ssObject->text(3, 3), "$1,654.57 ");

    // What the view edits is the workbook the window writes at exit.
    const QString saved = folder(QStringLiteral("user")) + QStringLiteral("/varnelle.vts");
    ASSERT_EQ(w.ssObject->write(saved), 0);
    platform::Spreadsheet again;
    ASSERT_EQ(again.read(saved), 0);
    ASSERT_TRUE(again.setSheet(21));
    EXPECT_EQ(again.number(2, 3), 400000);
    EXPECT_EQ(again.text(3, 3), "$1,654.57 ");
    EXPECT_FALSE(again.text(7, 3).isEmpty());
}

TEST_F(CalculatorWindow, TheEleventhGoalIsTakenBackWithTheMessage)
{
    frmMain& w = window();
    w.ShowCalculator(QStringLiteral("2"), 20, 50, 0, 0);
    const auto& ticks = w.ssObjectView->checkBoxes();
    ASSERT_EQ(ticks.size(), 20u);
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(ticks[size_t(i * 2)], Qt::LeftButton);
    EXPECT_TRUE(graphicalBoxes.isEmpty());
    answeringBoxes([&] { QTest::mouseClick(ticks[1], Qt::LeftButton); });
    ASSERT_EQ(graphicalBoxes.size(), 1);
    EXPECT_TRUE(graphicalBoxes[0].startsWith("Varnelle|Remember to keep your goals as focused as "
                                             "possible."))
        << graphicalBoxes[0].toStdString();
    EXPECT_FALSE(ticks[1]->isChecked());
    EXPECT_EQ(w.ssObject->number(22, 5), 10);
    EXPECT_EQ(w.ssObject->text(2, 6), "Build an emergency fund");
    EXPECT_EQ(w.ssObject->text(11, 6), w.ssObject->text(20, 2));
}

TEST_F(CalculatorWindow, AScreenReaderReadsTheCellsAndAClickLandsInTheEditArea)
{
    frmMain& w = window();
    w.ShowCalculator(QStringLiteral("21"), 20, 50, 0, 0);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.ssObjectView);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->text(QAccessible::Name), "Calculator");
    QAccessibleTableInterface* t = table->tableInterface();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->cellAt(1, 1)->text(QAccessible::Name), "Amount borrowed");
    EXPECT_EQ(t->cellAt(0, 2)->text(QAccessible::Name), "Option A");
    EXPECT_EQ(t->cellAt(4, 3)->text(QAccessible::Name), "");
    // A click where the reader finds "Total interest" (B8) lands on the
    // nearest cell of the edit area C2:D6, C6.
    const QRect label = t->cellAt(7, 1)->rect();
    QTest::mouseClick(w.ssObjectView->viewport(), Qt::LeftButton, {},
                      w.ssObjectView->viewport()->mapFromGlobal(label.center()));
    EXPECT_EQ(w.ssObject->activeRow(), 6);
    EXPECT_EQ(w.ssObject->activeColumn(), 3);
    // The chart tells its values.
    w.HideCalculator();
    w.ShowCalculator(QStringLiteral("69"), 20, 50, 0, 0);
    EXPECT_EQ(w.chart69->accessibleName(), "Asset mix chart");
    EXPECT_TRUE(w.chart69->accessibleDescription().startsWith("Cash: Your $0, Ideal $0"));
}

} // namespace

TEST_F(CalculatorWindow, AHiddenCalculatorHasNoCellOnScreen)
{
    frmMain& w = window();
    w.colStoryboards->JumpTo(QStringLiteral("m1_sb100"));
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(w.ssObjectView);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->tableInterface(), nullptr);
    // The label of the first input, which shows.
    const QModelIndex shown = w.ssObjectView->indexAt(QPoint(20, 20));
    ASSERT_TRUE(shown.isValid());
    QAccessibleInterface* cell = grid->tableInterface()->cellAt(shown.row(), shown.column());
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->state().invisible) << "shown, its cells are on screen";
    w.colStoryboards->JumpTo(QStringLiteral("m1_sb120"));
    ASSERT_TRUE(w.ssObjectView->isHidden());
    cell = grid->tableInterface()->cellAt(shown.row(), shown.column());
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(grid->state().invisible);
    EXPECT_TRUE(cell->state().invisible) << "hidden, none of its cells is";
    EXPECT_TRUE(cell->rect().isEmpty());
}

TEST_F(CalculatorWindow, TheCalculatorLeavesTheKeyboardOnTheButtonThatLedToIt)
{
    // Enter on Next goes on from screen to screen; the calculator takes the
    // keyboard only when the user was not working a button with it.
    app::strStoryboard = QStringLiteral("m0_sb000");
    frmMain& w = window();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.colStoryboards->JumpTo(QStringLiteral("m2_sb100"));
    w.imgLeft->setFocus(Qt::TabFocusReason);
    platform::setFocusMarksShown(true);
    QTest::keyClick(w.imgLeft, Qt::Key_Return); // m1_sb120
    QTest::keyClick(w.imgLeft, Qt::Key_Return); // m1_sb110, the chart
    QTest::keyClick(w.imgLeft, Qt::Key_Return); // m1_sb100, a sheet
    EXPECT_EQ(w.lblCurrentStoryboard(), QStringLiteral("m1_sb100"));
    EXPECT_TRUE(w.imgLeft->hasFocus());
    // After a click of the mouse the calculator takes it, as before.
    platform::setFocusMarksShown(false);
    QTest::mouseClick(w.imgRight, Qt::LeftButton);
    QTest::mouseClick(w.imgLeft, Qt::LeftButton);
    EXPECT_TRUE(w.ssObjectView->hasFocus());
}
