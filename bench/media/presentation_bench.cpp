// Runs the whole automatic demonstration from the sample home directory in
// real time and reports how much CPU it used per second of wall time: the
// waits must sleep in the event loop, not spin.
//
// VARNELLE_MEDIA picks the media back-end (simulated unless set; "qt"
// decodes for real) and QT_QPA_PLATFORM the window system (offscreen unless
// set, so that it runs on a build machine; "xcb" under an X server);
// VARNELLE_SHOTS=<folder> also saves screenshots of a picture, a
// transition, a video and the disclaimer (for a look under a real X server).
// Besides CPU per wall second it reports the peak resident memory and the
// resident memory at the end, in MB, and how much of the run the narrations
// and videos played (media_s, from each one's play to its end): the rest is
// the script's pauses between its pictures and the 650 ms after each end.
#include "app/globals.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/forms.h"
#include "platform/media_backend.h"
#include "process_use.h"
#include "storyboard/frm_disclaimer.h"
#include "storyboard/frm_presentation.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <sys/resource.h>

namespace {

void BM_AutomaticRun(benchmark::State& state)
{
    // The sample home as the CD drive D:, as an installed title sees it.
    QTemporaryDir windows;
    if (!bench::useHomeAsCd(windows, VARNELLE_HOME_DIR))
        state.SkipWithError("no Windows directory");
    app::strHomePath = QStringLiteral("D:");
    for (auto _ : state) {
        auto* pres = new frmPresentation;
        platform::Forms::Load(*pres);
        pres->Show();
        if (!qEnvironmentVariableIsEmpty("VARNELLE_SHOTS")) {
            QObject::connect(pres->Label1, &platform::Label::Change, pres, [pres]() {
                const int seg = pres->intSegment;
                if (seg == 3)
                    platform::clock().schedule(1000,
                                               [] { bench::shoot(QStringLiteral("picture")); });
                if (seg == 9)
                    platform::clock().schedule(1000 + 150,
                                               [] { bench::shoot(QStringLiteral("transition")); });
                if (seg == 14)
                    platform::clock().schedule(2500, [] { bench::shoot(QStringLiteral("video")); });
            });
        }
        // Play and end times of each file, on the steady clock.
        std::map<QString, std::chrono::steady_clock::time_point> playing;
        double media = 0;
        platform::setMediaObserver([&](const QString& e, const QString& path) {
            const auto now = std::chrono::steady_clock::now();
            if (e == QLatin1String("play"))
                playing[path] = now;
            else if (e == QLatin1String("end") && playing.count(path))
                media += std::chrono::duration<double>(now - playing[path]).count();
        });
        const double cpu0 = bench::cpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        pres->RunWholePres();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double cpu = bench::cpuSeconds() - cpu0;
        platform::setMediaObserver(nullptr);
        state.SetIterationTime(wall);
        state.counters["wall_s"] = wall;
        state.counters["media_s"] = media;
        state.counters["cpu_s"] = cpu;
        state.counters["cpu_per_wall"] = cpu / wall;
        state.counters["peak_rss_mb"] = bench::peakResidentMb();
        state.counters["end_rss_mb"] = bench::residentMb();
        if (!qEnvironmentVariableIsEmpty("VARNELLE_SHOTS")) {
            auto& d = platform::Forms::get<frmDisclaimer>();
            QTimer::singleShot(800, [&d]() {
                bench::shoot(QStringLiteral("disclaimer"));
                d.imgOK_Click();
            });
            d.Show(1);
            platform::Forms::Unload(d);
        }
    }
}
BENCHMARK(BM_AutomaticRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("VARNELLE_MEDIA"))
        qputenv("VARNELLE_MEDIA", "simulated");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
