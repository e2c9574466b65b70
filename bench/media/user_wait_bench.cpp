// What a user waits for, from the key or the click to the screen painted,
// on the sample title with the desktop's media stack:
//
//   BM_EnterTheGuide         the click on Varnelle in the quick start
//                            window until the guide's contents are on the
//                            screen, each time in a program started afresh
//                            (as a user meets it: the media stack is loaded
//                            once a run); and how many of the media stack's
//                            plugins entering the guide loaded.
//   BM_LeaveAVideoStoryboard Next pressed (Alt+Right) on a storyboard whose
//                            video plays, until the next storyboard is on
//                            the screen.
//
// "On the screen": the window's last paint of the change, flushed to the
// display and the display server caught up with it (a round trip), when no
// paint has followed for 100 ms. Each reports the median and the 95th
// percentile over its repetitions (at least 20) in milliseconds.
//
// Run under Xvfb (QT_QPA_PLATFORM=xcb) and, for a sound device, through
// tests/media/with-pipewire.sh; without it the machine has none.
#include "app/frm_quick_start.h"
#include "app/globals.h"
#include "app/sounds.h"
#include "platform/forms.h"
#include "process_use.h"
#include "storyboard/col_stbd.h"
#include "storyboard/frm_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr int kRepetitions = 24;
constexpr qint64 kQuietMs = 100;

using bench::runFor;

// The display server has taken every request sent so far.
void catchUpWithDisplay()
{
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* c = x11->connection();
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
}

// Runs the event loop until the window has not painted for kQuietMs;
// returns when its last paint was on the screen, on clock.
class PaintWatch : public QObject
{
public:
    // Watches the window of that class name, made now or later.
    explicit PaintWatch(const char* windowClass) : m_class(windowClass)
    {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    qint64 lastPaintOnScreen(const QElapsedTimer& clock)
    {
        qint64 last = -1;
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < kQuietMs) {
            m_painted = false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (m_painted) {
                catchUpWithDisplay();
                last = clock.nsecsElapsed();
                quiet.restart();
                if (qEnvironmentVariableIsSet("VARNELLE_PAINT_LOG"))
                    std::fprintf(stderr, "painted at %.3f ms\n", double(last) / 1e6);
            }
        }
        return last;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && w->window()->inherits(m_class)) {
                m_painted = true;
                if (qEnvironmentVariableIsSet("VARNELLE_PAINT_LOG"))
                    std::fprintf(stderr, "paint %s\n", o->metaObject()->className());
            }
        }
        return false;
    }

private:
    const char* m_class;
    bool m_painted = false;
};

int mappedMediaPlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    QList<QByteArray> seen;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf("/gstreamer-1.0/");
        if (at >= 0 && !seen.contains(line.mid(at)))
            seen << line.mid(at);
    }
    return int(seen.size());
}

// One entry, in a program of its own: prints "entry MS PLUGINS".
int enterTheGuideOnce()
{
    bench::useSampleHome("m0_sb000");
    app::bWaveDevice = app::HasWaveDevice();
    app::bPlaySounds = app::bWaveDevice;
    frmQuickStart& start = platform::Forms::get<frmQuickStart>();
    start.Show();
    for (int i = 0; i < 100 && !(start.windowHandle() && start.windowHandle()->isExposed()); ++i)
        runFor(10);
    runFor(500);
    const int pluginsBefore = mappedMediaPlugins();
    PaintWatch watch("frmMain");
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(start.imgVarnelle, Qt::LeftButton, {}, start.imgVarnelle->rect().center());
    if (qEnvironmentVariableIsSet("VARNELLE_PAINT_LOG"))
        std::fprintf(stderr, "click returned at %.3f ms\n", double(clock.nsecsElapsed()) / 1e6);
    const qint64 onScreen = watch.lastPaintOnScreen(clock);
    const int pluginsAfter = mappedMediaPlugins();
    frmMain* main = platform::Forms::ifLoaded<frmMain>();
    if (onScreen < 0 || !main || main->lblCurrentStoryboard() != u"m0_sb000")
        return 1;
    std::printf("entry %.3f %d\n", double(onScreen) / 1e6, pluginsAfter - pluginsBefore);
    std::fflush(stdout);
    std::_Exit(0);
}

struct Spread
{
    double median = 0, p95 = 0;
};

Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return {};
    auto at = [&](double q) { return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))]; };
    return {at(0.5), at(0.95)};
}

void BM_EnterTheGuide(benchmark::State& state)
{
    std::vector<double> times;
    int plugins = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRepetitions; ++i) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--enter-once")});
            if (!child.waitForFinished(60000) || child.exitCode() != 0) {
                state.SkipWithError("the guide could not be entered");
                return;
            }
            const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
            if (words.size() != 3 || words[0] != "entry") {
                state.SkipWithError("the entry reported nothing");
                return;
            }
            times.push_back(words[1].toDouble());
            plugins = std::max(plugins, words[2].toInt());
        }
    }
    const Spread s = spread(times);
    state.counters["median_ms"] = s.median;
    state.counters["p95_ms"] = s.p95;
    state.counters["runs"] = double(times.size());
    state.counters["plugins_loaded"] = plugins;
    state.counters["device"] = app::HasWaveDevice() ? 1 : 0;
}
BENCHMARK(BM_EnterTheGuide)->Iterations(1)->Unit(benchmark::kMillisecond);

// The sample title's video storyboards whose next storyboard has no video.
const char* const kVideoStoryboards[] = {"m1_sb380", "m2_sb186", "m4_sb493", "m5_sb25", "m6_sb130"};

void BM_LeaveAVideoStoryboard(benchmark::State& state)
{
    bench::useSampleHome("m0_sb000");
    app::bWaveDevice = true;
    app::bPlaySounds = true;
    frmMain& w = platform::Forms::get<frmMain>();
    w.Show();
    for (int i = 0; i < 100 && !w.windowHandle()->isExposed(); ++i)
        runFor(10);
    runFor(300);
    std::vector<double> times;
    for (auto _ : state) {
        for (int i = 0; i < kRepetitions; ++i) {
            const QString key = QString::fromLatin1(kVideoStoryboards[i % std::size(kVideoStoryboards)]);
            w.colStoryboards->JumpTo(key);
            runFor(400); // the video plays
            if (!w.vidAnimation->IsPlaying()) {
                state.SkipWithError("the storyboard's video does not play");
                return;
            }
            PaintWatch watch("frmMain");
            QElapsedTimer clock;
            clock.start();
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
            QTest::keyClick(focus, Qt::Key_Right, Qt::AltModifier);
            const qint64 onScreen = watch.lastPaintOnScreen(clock);
            if (onScreen < 0 || w.lblCurrentStoryboard() == key) {
                state.SkipWithError("Next did not leave the video storyboard");
                return;
            }
            times.push_back(double(onScreen) / 1e6);
        }
    }
    const Spread s = spread(times);
    state.counters["median_ms"] = s.median;
    state.counters["p95_ms"] = s.p95;
    state.counters["runs"] = double(times.size());
}
BENCHMARK(BM_LeaveAVideoStoryboard)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::useMediaDefaults();
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--enter-once")
        return enterTheGuideOnce();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows ask before they close: take them away unasked.
    std::_Exit(0);
}
