// Printing from the main window while the print server takes connections
// and never answers (a socket that listens and reads nothing, reached
// through CUPS_SERVER):
//
//   BM_PrinterWindowOpens   wall time from a click on Print until the
//                           printer window shows, and the longest the
//                           event loop was kept from running meanwhile;
//   BM_JobHandOverGivenUp   a finished job handed to a queue of that
//                           server: the time until it is given up, the
//                           longest the event loop was kept waiting, and
//                           how long a click on Next waited to be answered
//                           while the job was out.
//
// Real time throughout (the program's system clock). QT_QPA_PLATFORM picks
// the window system (offscreen unless set); the storyboards' media play on
// the simulated back-end unless VARNELLE_MEDIA says otherwise.
#include "app/globals.h"
#include "fixtures/stalled_print_server.h"
#include "media/frm_select_printer.h"
#include "platform/forms.h"
#include "platform/printer.h"
#include "process_use.h"
#include "storyboard/frm_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bench::runFor;

// The longest gap between two ticks of a 2 ms timer while it runs: how
// long the event loop (and with it every click and key) was kept waiting.
class LoopWatch
{
public:
    LoopWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longestNs = std::max(m_longestNs, now - m_lastNs);
            m_lastNs = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_lastNs = 0;
        m_longestNs = 0;
        m_timer.start();
    }
    double longestMs()
    {
        m_timer.stop();
        const qint64 now = m_clock.nsecsElapsed();
        return double(std::max(m_longestNs, now - m_lastNs)) / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
};

// A click as the window system delivers it: press and release.
void click(QWidget* w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, at, w->mapToGlobal(at), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
        QApplication::sendEvent(w, &e);
    }
}

// The main window on the sample home as drive D:, on screen, at a
// storyboard with a topic (printing is allowed).
frmMain& window()
{
    static frmMain* w = [] {
        bench::useSampleHome("m1_sb100");
        app::bPrintAllowed = true;
        frmMain& f = platform::Forms::get<frmMain>();
        f.Show();
        bench::waitExposed(f);
        return &f;
    }();
    return *w;
}

void BM_PrinterWindowOpens(benchmark::State& state)
{
    frmMain& w = window();
    LoopWatch watch;
    double longest = 0, slowest = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        double shownMs = -1;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dlg = platform::Forms::ifLoaded<frmSelectPrinter>();
            if (shownMs >= 0 || !dlg || !dlg->isVisible() || !dlg->IsModal())
                return;
            shownMs = double(t.nsecsElapsed()) / 1e6;
            // The user looks at the list for a moment, then cancels.
            QTimer::singleShot(200, dlg, [dlg] { dlg->ExitDialog(2); });
        });
        poll.start();
        watch.start();
        t.start();
        click(w.imgBtnBinder);
        longest = std::max(longest, watch.longestMs());
        if (shownMs < 0) {
            state.SkipWithError("the printer window never showed");
            return;
        }
        slowest = std::max(slowest, shownMs);
        state.SetIterationTime(shownMs / 1000);
    }
    state.counters["slowest_window_ms"] = slowest;
    state.counters["longest_loop_wait_ms"] = longest;
}
BENCHMARK(BM_PrinterWindowOpens)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_JobHandOverGivenUp(benchmark::State& state)
{
    frmMain& w = window();
    LoopWatch watch;
    double givenUp = 0, longest = 0, clickMs = 0;
    for (auto _ : state) {
        auto file = std::make_unique<QTemporaryFile>();
        if (!file->open()) {
            state.SkipWithError("no temporary file");
            return;
        }
        {
            QPdfWriter pdf(file.get());
            QPainter p(&pdf);
            p.drawText(100, 100, QStringLiteral("Varnelle"));
        }
        file->flush();
        QElapsedTimer t;
        watch.start();
        t.start();
        platform::PrintHandOver h(QStringLiteral("Office"), QStringLiteral("Varnelle"),
                                  std::move(file));
        bool done = false;
        QObject::connect(&h, &platform::PrintHandOver::finished, [&] { done = true; });
        // A second in, the user moves on to the next storyboard.
        runFor(1000);
        const QString before = w.lblCurrentStoryboard();
        QElapsedTimer c;
        c.start();
        click(w.imgRight);
        clickMs = std::max(clickMs, double(c.nsecsElapsed()) / 1e6);
        if (w.lblCurrentStoryboard() == before)
            state.SkipWithError("the click on Next was not answered");
        while (!done && t.elapsed() < 3 * platform::PrintHandOver::kHandOverMs)
            runFor(10);
        givenUp = double(t.nsecsElapsed()) / 1e6;
        longest = std::max(longest, watch.longestMs());
        if (h.state() != platform::PrintHandOver::State::NoAnswer)
            state.SkipWithError("the job was not given up");
        state.SetIterationTime(givenUp / 1000);
        w.imgLeft_Click();
    }
    state.counters["given_up_after_ms"] = givenUp;
    state.counters["longest_loop_wait_ms"] = longest;
    state.counters["next_click_ms"] = clickMs;
}
BENCHMARK(BM_JobHandOverGivenUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VARNELLE_MEDIA"))
        qputenv("VARNELLE_MEDIA", "simulated");
    if (!StalledPrintServer::shared().listening()) {
        std::fprintf(stderr, "no socket to listen on\n");
        return 1;
    }
    qputenv("CUPS_SERVER", StalledPrintServer::shared().address());
    QApplication qapp(argc, argv);
    if (!bench::sampleHomeHas(QStringLiteral(VARNELLE_HOME_DIR "/Content/varnelle.m14")))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
