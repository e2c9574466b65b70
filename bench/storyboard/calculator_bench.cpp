// What the calculators cost in the main window, on the sample title's home
// and data workbook, painted on a shown offscreen window: an accepted entry
// on the mortgage (the entry rule, the recalculation, both scenarios'
// amortisation and the view's update), the same up to the repaint, and
// ShowCalculator to the calculator painted (switching between the mortgage
// and the savings projection, the second with both scroll bars).
#include "app/globals.h"
#include "platform/dos.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/spreadsheet.h"
#include "platform/spreadsheet_view.h"
#include "storyboard/frm_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The main window on the sample home, as drive D:, with the user working
// on the title's empty workbook.
frmMain* mainWindow()
{
    static frmMain* w = [] {
        static QTemporaryDir root;
        const QString windows = root.filePath(QStringLiteral("windows"));
        QDir().mkpath(windows);
        QDir().mkpath(root.filePath(QStringLiteral("program")));
        qputenv("VARNELLE_WINDOWS", windows.toUtf8());
        qputenv("VARNELLE_PROGRAM", root.filePath(QStringLiteral("program")).toUtf8());
        QFile platformFile(windows + QStringLiteral("/platform.ini"));
        platformFile.open(QIODevice::WriteOnly);
        platformFile.write("[drives]\nD=cdrom," + QByteArray(VARNELLE_HOME) + "\n");
        platformFile.close();
        platform::dos::reset();
        platform::setMsgBoxHandler([](const QString& text, int, const QString&) {
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
            return 1;
        });
        app::strHomePath = QStringLiteral("D:");
        app::strUserName = QStringLiteral("ADMIN");
        app::strDataFile = QStringLiteral("D:\\Admin\\varnelle.vts");
        app::strStoryboard = QStringLiteral("m0_sb000");
        frmMain& m = platform::Forms::get<frmMain>();
        m.Show();
        QApplication::processEvents();
        return &m;
    }();
    return w;
}

void type(frmMain& w, int row, int column, const QString& text)
{
    w.ssObject->setActiveCell(row, column);
    w.ssObject->finishEdit(text);
}

// The mortgage on screen with both options filled in.
frmMain& mortgage()
{
    frmMain& w = *mainWindow();
    w.HideCalculator();
    w.ShowCalculator(QStringLiteral("21"), 200, 46, 0, 0);
    const char* a[] = {"400000", "2326.42", "12", "5", "2"};
    const char* b[] = {"400000", "1163.21", "26", "5", "2"};
    for (int row = 2; row <= 6; ++row) {
        type(w, row, 3, QString::fromLatin1(a[row - 2]));
        type(w, row, 4, QString::fromLatin1(b[row - 2]));
    }
    QApplication::processEvents();
    return w;
}

void BM_MortgageEntry(benchmark::State& state)
{
    frmMain& w = mortgage();
    bool flip = false;
    for (auto _ : state) {
        type(w, 3, 3, flip ? QStringLiteral("2326.42") : QStringLiteral("2400"));
        flip = !flip;
    }
    if (w.ssObject->text(7, 3).isEmpty())
        state.SkipWithError("the mortgage shows no term");
}
BENCHMARK(BM_MortgageEntry)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_MortgageEntryPainted(benchmark::State& state)
{
    frmMain& w = mortgage();
    bool flip = false;
    for (auto _ : state) {
        type(w, 3, 3, flip ? QStringLiteral("2326.42") : QStringLiteral("2400"));
        flip = !flip;
        w.ssObjectView->viewport()->repaint();
    }
}
BENCHMARK(BM_MortgageEntryPainted)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// An entry as a user makes it, to the screen: the figure typed into the
// cell's editor and Enter pressed, then the event loop run until every
// widget the entry touched has painted and the window has gone to the
// screen. The counters are the widgets painted (paints) and, of them, the
// topic panes behind the calculator (pane_paints), per entry.
class PaintCount : public QObject
{
public:
    int paints = 0;
    int panePaints = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            if (o->inherits("platform::HypertextRegion") || o->inherits("platform::HypertextControl"))
                ++panePaints;
        }
        return false;
    }
};

void sendKey(QWidget* to, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &release);
}

void BM_MortgageEntryToScreen(benchmark::State& state)
{
    frmMain& w = mortgage();
    w.activateWindow();
    w.ssObjectView->setFocus();
    w.ssObject->setActiveCell(3, 3);
    QApplication::processEvents();
    PaintCount count;
    qApp->installEventFilter(&count);
    bool flip = false;
    int64_t entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The figure typed, its editor open: typing is not timed.
        const QString figure = flip ? QStringLiteral("2326.42") : QStringLiteral("2400");
        flip = !flip;
        w.ssObject->setActiveCell(3, 3);
        QWidget* view = w.ssObjectView;
        for (QChar c : figure) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view;
            sendKey(target, c.unicode(), QString(c));
        }
        QApplication::processEvents();
        count.paints = count.panePaints = 0;
        QWidget* editor = QApplication::focusWidget();
        state.ResumeTiming();
        sendKey(editor ? editor : view, Qt::Key_Return);
        QApplication::processEvents();
        state.PauseTiming();
        ++entries;
        state.counters["paints"] = count.paints;
        state.counters["pane_paints"] = count.panePaints;
        state.ResumeTiming();
    }
    qApp->removeEventFilter(&count);
    if (w.ssObject->text(3, 3).isEmpty())
        state.SkipWithError("the mortgage shows no payment");
}
BENCHMARK(BM_MortgageEntryToScreen)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_ShowCalculatorPainted(benchmark::State& state)
{
    frmMain& w = mortgage();
    bool flip = false;
    for (auto _ : state) {
        w.HideCalculator();
        w.ShowCalculator(flip ? QStringLiteral("21") : QStringLiteral("54"), 200, 46, 0, 0);
        flip = !flip;
        // The calculator, its shadow and its bars, painted now.
        w.repaint(QRect(200, 46, 360, 320));
    }
}
BENCHMARK(BM_ShowCalculatorPainted)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// With VARNELLE_SHOTS naming a folder: every calculator of the sample
// workbook as the grid paints it, saved there as calc-N.png, so that the
// painting before and after a change can be compared pixel for pixel.
void BM_CalculatorShots(benchmark::State& state)
{
    frmMain& w = mortgage();
    const QString dir = qEnvironmentVariable("VARNELLE_SHOTS");
    for (auto _ : state) {
        for (int n = 1; n <= 80; ++n) {
            w.HideCalculator();
            w.ShowCalculator(QString::number(n), 200, 46, 0, 0);
            QApplication::processEvents();
            if (w.ssObjectView->isVisible())
                w.ssObjectView->grab().save(dir + QStringLiteral("/calc-%1.png").arg(n));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VARNELLE_MEDIA"))
        qputenv("VARNELLE_MEDIA", "simulated");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!qEnvironmentVariableIsEmpty("VARNELLE_SHOTS"))
        benchmark::RegisterBenchmark("BM_CalculatorShots", BM_CalculatorShots)->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window asks before it closes: take it away unasked.
    std::_Exit(0);
}
