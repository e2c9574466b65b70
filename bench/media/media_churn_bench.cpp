// Memory over many opens of the demonstration's narrations and videos on the
// desktop's media stack, through the controls the program uses (a sound
// control and a video control). As in a running demonstration, the files
// are opened from inside a wait that has not returned to the event loop it
// was started from.
//
//   BM_OpenPlayClose/N   each file opened, played for a moment and closed:
//                        anonymous memory (heap and the media threads'
//                        arenas) after a first round of warm-up opens and
//                        after N opens more, and the growth per 100 opens;
//   BM_PlayThrough/K/S   narrations (K 0) or videos (K 1) played to their
//                        ends one after another for S seconds: anonymous
//                        memory after the first five and at the end.
//
// VARNELLE_MEDIA picks the back-end ("qt" unless set), QT_QPA_PLATFORM the
// window system (offscreen unless set). Run it under the PipeWire wrapper
// (tests/media/with-pipewire.sh) for a sound output as the program has.
#include "platform/dos.h"
#include "platform/media_backend.h"
#include "platform/media_controls.h"
#include "process_use.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const char* const kNarrations[] = {"demosb01", "demosb02", "demosb05", "demosb06",
                                   "demosb09", "demosb11", "demosb15", "demosb18",
                                   "demosb21", "demosb25", "demosb27"};
const char* const kVideos[] = {"sb04", "sb14", "sb17", "sb20"};

using bench::runFor;

// Runs fn inside an event handler of a nested event loop, as the
// demonstration's script runs.
template <class F> void insideAWait(F&& fn)
{
    QEventLoop loop;
    QTimer::singleShot(0, [&] {
        fn();
        loop.quit();
    });
    loop.exec();
}

// The process's anonymous memory in MB, from /proc (0 where there is none).
double anonymousMb()
{
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("Anonymous:"))
            return line.mid(10).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

QString sampler(const char* name, const char* ext)
{
    return QStringLiteral("D:\\SAMPLER\\") + QString::fromLatin1(name) + QString::fromLatin1(ext);
}

// A sound control, and a video control on a window on screen, as the
// demonstration has them.
struct Controls
{
    Controls()
    {
        screen.resize(400, 300);
        video->setGeometry(10, 10, 160, 120);
        screen.show();
    }
    QWidget screen;
    platform::SoundControl sound;
    platform::VideoControl* video = new platform::VideoControl(&screen);
};

// One open, a moment of play and a close of the i-th file of the round:
// a narration, and every third time a video as well.
// Returns false when a file did not open (no sound output, say).
bool openPlayClose(platform::SoundControl& sound, platform::VideoControl& video, int i)
{
    using namespace platform::media_command;
    sound.setFileName(sampler(kNarrations[i % std::size(kNarrations)], ".wav"));
    sound.setCommand(kOpen);
    sound.setCommand(kPlay);
    if (i % 3 == 0) {
        video.setFileName(sampler(kVideos[(i / 3) % std::size(kVideos)], ".avi"));
        video.setCommand(kOpen);
        video.setCommand(kPlay);
    }
    const bool opened = sound.Error() == 0 && video.Error() == 0;
    runFor(120);
    sound.setCommand(kClose);
    video.setCommand(kClose);
    return opened;
}

void BM_OpenPlayClose(benchmark::State& state)
{
    QTemporaryDir windows;
    if (!bench::useHomeAsCd(windows, VARNELLE_HOME_DIR))
        state.SkipWithError("no Windows directory");

    Controls controls;
    platform::SoundControl& sound = controls.sound;
    platform::VideoControl* video = controls.video;
    const int opens = int(state.range(0));
    for (auto _ : state) {
        double warm = 0, end = 0;
        bool opened = true;
        insideAWait([&] {
            for (int i = 0; i < 30; ++i)
                opened = openPlayClose(sound, *video, i) && opened;
            if (!opened)
                return;
            runFor(1500);
            warm = anonymousMb();
            for (int i = 0; i < opens; ++i) {
                openPlayClose(sound, *video, i);
                if (!qEnvironmentVariableIsEmpty("VARNELLE_BENCH_ROUNDS") && i % 50 == 49)
                    std::fprintf(stderr, "%d opens: %.1f MB\n", i + 1, anonymousMb());
            }
            runFor(1500);
            end = anonymousMb();
        });
        if (!opened) {
            state.SkipWithError("a file did not open: run it with a sound output");
            break;
        }
        state.counters["anon_warm_mb"] = warm;
        state.counters["anon_end_mb"] = end;
        state.counters["kb_per_100_opens"] = (end - warm) * 1024.0 * 100.0 / opens;
    }
}
BENCHMARK(BM_OpenPlayClose)->Arg(300)->Iterations(1)->Unit(benchmark::kSecond);

// Plays files to their ends one after another for a number of seconds:
// narrations (kind 0) or videos (kind 1).
void BM_PlayThrough(benchmark::State& state)
{
    QTemporaryDir windows;
    if (!bench::useHomeAsCd(windows, VARNELLE_HOME_DIR))
        state.SkipWithError("no Windows directory");
    using namespace platform::media_command;
    Controls controls;
    platform::SoundControl& sound = controls.sound;
    platform::VideoControl* video = controls.video;
    const bool videos = state.range(0) == 1;
    const int seconds = int(state.range(1));
    for (auto _ : state) {
        double warm = 0, end = 0;
        int i = 0;
        bool failed = false;
        insideAWait([&] {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < seconds * 1000) {
                bool ended = false;
                QMetaObject::Connection c;
                if (videos) {
                    video->setFileName(sampler(kVideos[i % std::size(kVideos)], ".avi"));
                    video->setCommand(kOpen);
                    c = QObject::connect(video, &platform::VideoControl::PlayEnded,
                                         [&] { ended = true; });
                    video->setCommand(kPlay);
                } else {
                    sound.setFileName(sampler(kNarrations[i % std::size(kNarrations)], ".wav"));
                    sound.setNotifyEnd(true);
                    sound.setCommand(kOpen);
                    c = QObject::connect(&sound, &platform::SoundControl::Done,
                                         [&] { ended = true; });
                    sound.setCommand(kPlay);
                }
                if (sound.Error() != 0 || video->Error() != 0) {
                    QObject::disconnect(c);
                    failed = true;
                    return;
                }
                QElapsedTimer p;
                p.start();
                while (!ended && p.elapsed() < 60000)
                    runFor(50);
                QObject::disconnect(c);
                sound.setCommand(kClose);
                video->setCommand(kClose);
                ++i;
                if (i == 5) {
                    runFor(1500);
                    warm = anonymousMb();
                }
                if (!qEnvironmentVariableIsEmpty("VARNELLE_BENCH_ROUNDS"))
                    std::fprintf(stderr, "%lld s, %d files: %.1f MB\n", t.elapsed() / 1000, i,
                                 anonymousMb());
            }
            runFor(1500);
            end = anonymousMb();
        });
        if (failed) {
            state.SkipWithError("a file did not play: run it with a sound output");
            break;
        }
        state.counters["files"] = i;
        state.counters["anon_warm_mb"] = warm;
        state.counters["anon_end_mb"] = end;
    }
}
BENCHMARK(BM_PlayThrough)->Args({0, 120})->Args({1, 120})->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    bench::useMediaDefaults();
    QApplication qapp(argc, argv);
    if (!bench::sampleHomeHas(QStringLiteral(VARNELLE_HOME_DIR "/Sampler/sb04.avi")))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
