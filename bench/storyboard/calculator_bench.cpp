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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VARNELLE_MEDIA"))
        qputenv("VARNELLE_MEDIA", "simulated");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window asks before it closes: take it away unasked.
    std::_Exit(0);
}
