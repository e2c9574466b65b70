// The main window's storyboard videos on the sample title:
//
//   BM_StoryboardVideoPlays   CPU seconds per wall second while a storyboard
//                             video plays to its end (and, for comparison,
//                             while the same storyboard shows its still);
//   BM_ShowVideoStoryboards   resident memory after the first round of the
//                             title's video storyboards and after 200 of
//                             them shown one after another.
//
// VARNELLE_MEDIA picks the media back-end ("qt" unless set: these figures
// are about decoding for real) and QT_QPA_PLATFORM the window system
// (offscreen unless set). Sounds count as on whether or not the machine has
// an audio output: the desktop's stack plays a video in real time without
// one. VARNELLE_SHOTS=<folder> also saves screenshots of a storyboard with
// its video playing, paused and ended, with its still, with a tip card and
// with an example (for a look under a real X server).
#include "app/globals.h"
#include "media/frm_example.h"
#include "media/frm_tip.h"
#include "platform/dos.h"
#include "platform/forms.h"
#include "platform/media_backend.h"
#include "process_use.h"
#include "storyboard/frm_main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// The storyboards of the sample title that carry a video.
const char* const kVideoStoryboards[] = {"m1_sb380", "m2_sb186", "m4_sb493", "m5_sb25", "m6_sb130"};

using bench::runFor;

// The main window on the sample home as drive D:, on screen, with tips off
// (a tip would wait for the viewer).
frmMain& window()
{
    static frmMain* w = [] {
        bench::useSampleHome("m0_sb000");
        app::bWaveDevice = true;
        app::bPlaySounds = true;
        frmMain& f = platform::Forms::get<frmMain>();
        f.Show();
        bench::waitExposed(f);
        return &f;
    }();
    return *w;
}

void BM_StoryboardVideoPlays(benchmark::State& state)
{
    frmMain& w = window();
    const bool still = state.range(0) != 0;
    for (auto _ : state) {
        w.colStoryboards->JumpTo(QStringLiteral("m0_sb000"));
        app::bNetwork = still;
        bool ended = false;
        const auto c = QObject::connect(w.vidAnimation, &platform::VideoControl::PlayEnded,
                                        [&ended] { ended = true; });
        const double cpu0 = bench::cpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        w.colStoryboards->JumpTo(QStringLiteral("m4_sb493"));
        if (still) {
            runFor(8000);
        } else {
            if (w.vidAnimation->isHidden())
                state.SkipWithError("the video did not open");
            QElapsedTimer t;
            t.start();
            while (!ended && t.elapsed() < 30000)
                runFor(20);
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double cpu = bench::cpuSeconds() - cpu0;
        QObject::disconnect(c);
        app::bNetwork = false;
        state.SetIterationTime(wall);
        state.counters["wall_s"] = wall;
        state.counters["cpu_per_wall"] = cpu / wall;
        state.counters["audio_outputs"] = platform::mediaBackend().audioOutputCount();
    }
    w.colStoryboards->JumpTo(QStringLiteral("m0_sb000"));
}
BENCHMARK(BM_StoryboardVideoPlays)
    ->ArgName("still")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

void BM_ShowVideoStoryboards(benchmark::State& state)
{
    frmMain& w = window();
    const int shows = int(state.range(0));
    for (auto _ : state) {
        // Resident memory at the end of each round through the title's
        // video storyboards.
        std::vector<double> rounds;
        const int n = int(std::size(kVideoStoryboards));
        for (int i = 0; i < shows; ++i) {
            w.colStoryboards->JumpTo(QString::fromLatin1(kVideoStoryboards[i % n]));
            // A few frames of each, as a reader who moves on quickly sees.
            runFor(150);
            if (i % n == n - 1)
                rounds.push_back(bench::residentMb());
        }
        w.colStoryboards->JumpTo(QStringLiteral("m0_sb000"));
        runFor(200);
        if (!qEnvironmentVariableIsEmpty("VARNELLE_BENCH_ROUNDS"))
            for (size_t r = 0; r < rounds.size(); ++r)
                std::fprintf(stderr, "round %zu: %.1f MB\n", r + 1, rounds[r]);
        state.counters["shown"] = shows;
        state.counters["rss_first_round_mb"] = rounds.front();
        state.counters["rss_peak_later_mb"] = *std::max_element(rounds.begin() + 1, rounds.end());
        state.counters["rss_last_round_mb"] = rounds.back();
    }
}
BENCHMARK(BM_ShowVideoStoryboards)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

// Screenshots of every state a reader sees, for a look at them.
void takeShots()
{
    frmMain& w = window();
    w.colStoryboards->JumpTo(QStringLiteral("m4_sb493"));
    runFor(3500);
    bench::shoot(QStringLiteral("video_playing"));
    w.imgVideoButton_Click();
    runFor(500);
    bench::shoot(QStringLiteral("video_paused"));
    w.imgVideoButton_Click();
    QElapsedTimer t;
    t.start();
    while (!w.bVideoEnded && t.elapsed() < 30000)
        runFor(50);
    runFor(300);
    bench::shoot(QStringLiteral("video_ended"));
    app::bNetwork = true;
    w.colStoryboards->JumpTo(QStringLiteral("m2_sb186"));
    runFor(500);
    bench::shoot(QStringLiteral("still"));
    app::bNetwork = false;
    app::bShowTips = true;
    QTimer::singleShot(1000, [] {
        bench::shoot(QStringLiteral("tip"));
        if (auto* tip = platform::Forms::ifLoaded<frmTip>())
            tip->imgTip_Click();
    });
    w.colStoryboards->JumpTo(QStringLiteral("m1_sb380"));
    app::bShowTips = false;
    runFor(1500);
    bench::shoot(QStringLiteral("tip_closed_video_playing"));
    QTimer::singleShot(1000, [] {
        bench::shoot(QStringLiteral("example"));
        if (auto* ex = platform::Forms::ifLoaded<frmExample>())
            ex->imgExample_Click();
    });
    w.colStoryboards->JumpTo(QStringLiteral("m5_sb25"));
    w.ShowExample(QStringLiteral("ex_marginal"));
    w.colStoryboards->JumpTo(QStringLiteral("m0_sb000"));
}

} // namespace

int main(int argc, char** argv)
{
    bench::useMediaDefaults();
    QApplication qapp(argc, argv);
    if (!bench::sampleHomeHas(QStringLiteral(VARNELLE_HOME_DIR "/video/m4_v1.avi")))
        return 1;
    if (!qEnvironmentVariableIsEmpty("VARNELLE_SHOTS"))
        takeShots();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
