// The main window's calculator: the grid view of its spreadsheet control or
// the chart, placed by ShowCalculator with its shadow and its two scroll
// bars, and the handlers that apply the calculator rules to what the user
// types, selects and ticks.
#include "app/common.h"
#include "platform/focus_mark.h"
#include "platform/forms.h"
#include "storyboard/calculator_effects.h"
#include "storyboard/calculator_handlers.h"
#include "storyboard/calculator_rules.h"
#include "storyboard/calculator_scroll_handler.h"
#include "storyboard/frm_main.h"

#include <QApplication>

namespace {

constexpr int kHourglass = 11;
// Where a control waits, off the window, while it takes its size.
constexpr int kOffWindow = 1000;

// The rules' effects in the program: the system beep, the graphical
// message box and the screen's mouse pointer.
class MainWindowCalculatorEffects : public CalculatorEffects
{
public:
    void Beep() override { QApplication::beep(); }
    void ShowMessage(const QString& prompt, int style, const QString& title) override
    {
        app::ShowMessage(prompt, style, title);
    }
    void SetHourglass(bool on) override { platform::setScreenMousePointer(on ? kHourglass : 0); }
};

} // namespace

void frmMain::buildCalculatorControls()
{
    ssObjectView = new platform::SpreadsheetView(*ssObject, this);
    ssObjectView->setAccessibleName(tr("Calculator"));
    platform::markFocus(*ssObjectView);
    ssObjectView->hide();
    chart69 = new platform::Chart(this);
    calculator::setUpChart69(*chart69);
    chart69->hide();
    // The shadow lies under both; both lie over the topic panes and the
    // pictures made before them, and under the scroll bars, arrows, tabs
    // and buttons made after them, as the window's design has it.
    shpCalculatorDropShadow->stackUnder(ssObjectView);
}

void frmMain::connectCalculator()
{
    m_calcEffects = std::make_unique<MainWindowCalculatorEffects>();
    m_calcHandlers = std::make_unique<CalculatorHandlers>(*ssObject, *m_calcEffects);
    m_calcScroll =
        std::make_unique<CalculatorScrollHandler>(*m_gsbCalcVert, *m_gsbCalcHorz, *ssObject);
    m_calcScroll->Connect();
}

void frmMain::releaseCalculator()
{
    m_calcScroll.reset();
    m_calcHandlers.reset();
    m_calcEffects.reset();
}

void frmMain::calculatorDeleteKey()
{
    if (m_calcHandlers && ssObjectView->isVisible())
        m_calcHandlers->KeyDown(46);
}

void frmMain::confirmCalculatorEntry()
{
    if (ssObjectView && !ssObjectView->isHidden())
        ssObjectView->finishPendingEdit();
}

void frmMain::ShowCalculator(const QString& strName, int iLeft, int iTop, int, int)
{
    bool numeric = false;
    const int sheet = strName.trimmed().toInt(&numeric);
    if (!numeric)
        return;
    if (sheet == calculator::kChartSheet) {
        shpCalculatorDropShadow->setGeometry(iLeft + 3, iTop + 3, calculator::kChartWidth,
                                             calculator::kChartHeight);
        shpCalculatorDropShadow->show();
        calculator::fillChart69(*ssObject, *chart69);
        chart69->setGeometry(iLeft, iTop, calculator::kChartWidth, calculator::kChartHeight);
        chart69->show();
        return;
    }
    // A sheet that is not there shows nothing.
    if (!ssObject->setSheet(sheet))
        return;
    const int width = static_cast<int>(ssObject->number(7, 1));
    const int height = static_cast<int>(ssObject->number(8, 1));
    ssObjectView->move(kOffWindow, kOffWindow);
    ssObjectView->show();
    ssObjectView->resize(width, height);
    shpCalculatorDropShadow->setGeometry(iLeft + 3, iTop + 3, width, height);
    ssObjectView->move(iLeft, iTop);
    shpCalculatorDropShadow->show();
    if (m_calcScroll)
        m_calcScroll->Fit(iLeft, iTop, width, height);
    // The keyboard goes to the calculator, unless it is on a button, tab
    // or arrow the user works with it (Enter on Next goes on to the next
    // screen, not down the grid).
    const QWidget* f = QApplication::focusWidget();
    const bool onButton =
        platform::focusMarksShown() && f && f->window() == this && platform::isKeyboardButton(*f);
    if (ssObjectView->isVisible() && !onButton)
        ssObjectView->setFocus();
}

void frmMain::HideCalculator()
{
    // Whatever road leads away, the next sheet or the chart's fill would
    // drop the editor with its text.
    confirmCalculatorEntry();
    if (ssObjectView && !ssObjectView->isHidden()) {
        shpCalculatorDropShadow->hide();
        ssObjectView->hide();
        if (m_calcScroll)
            m_calcScroll->Hide();
    }
    if (chart69 && !chart69->isHidden()) {
        shpCalculatorDropShadow->hide();
        chart69->hide();
    }
}
