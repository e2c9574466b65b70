// A synthetic title of 10,000 topics: compiling it, opening it, showing a
// topic in a display control, any-word and all-word searches, a reader's
// question and misspelt words; the first search after opening it and one of
// 100,000 topics.
#include "hypertext/title_compiler.h"
#include "hypertext/title_file.h"
#include "platform/hypertext.h"
#include "synthetic_title.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>
#include <benchmark/benchmark.h>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using synthetic::kTopics;
using synthetic::sources;
using synthetic::Title;

Title& title()
{
    static Title t;
    return t;
}

void BM_CompileTitle(benchmark::State& state)
{
    const QStringList src = sources();
    QTemporaryDir dir;
    for (auto _ : state) {
        hypertext::TitleCompiler c;
        int i = 0;
        for (const QString& s : src)
            c.addSource(QStringLiteral("s%1.txt").arg(i++), s, dir.path());
        benchmark::DoNotOptimize(c.compile(dir.filePath(QStringLiteral("t.m14"))));
    }
    // Seconds a topic (shown as a time).
    state.counters["per_topic"] = benchmark::Counter(
        kTopics, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CompileTitle)->Unit(benchmark::kMillisecond)->Iterations(3);

// The title compiler as an author runs it, on the synthetic sources written
// to files, in a child process: how far its resident memory rises above
// where it starts (the high-water mark reset first, memory freed before
// given back), against the bytes of the sources (ratio).
double statusMb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').value(0).toDouble() /
                   1024.0;
    return 0;
}

void BM_CompilerPeakMemory(benchmark::State& state)
{
    QTemporaryDir dir;
    QStringList files;
    qint64 sourceBytes = 0;
    int i = 0;
    for (const QString& text : sources()) {
        const QString path = dir.filePath(QStringLiteral("s%1.txt").arg(i++));
        QFile f(path);
        const QByteArray utf8 = text.toUtf8();
        if (!f.open(QIODevice::WriteOnly) || f.write(utf8) != utf8.size()) {
            state.SkipWithError("cannot write the sources");
            return;
        }
        sourceBytes += utf8.size();
        files << path;
    }
    const QString out = dir.filePath(QStringLiteral("t.m14"));
    double grown = 0;
    for (auto _ : state) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t pid = fork();
        if (pid == 0) {
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
            QFile reset(QStringLiteral("/proc/self/clear_refs"));
            double rise = -1;
            if (reset.open(QIODevice::WriteOnly) && reset.write("5") == 1) {
                reset.close();
                const double before = statusMb("VmRSS:");
                hypertext::TitleCompiler c;
                for (const QString& f : files)
                    c.addSourceFile(f);
                if (c.compile(out))
                    rise = statusMb("VmHWM:") - before;
            }
            const ssize_t written = write(pipeEnds[1], &rise, sizeof rise);
            _exit(written == sizeof rise ? 0 : 1);
        }
        close(pipeEnds[1]);
        double rise = -1;
        const ssize_t got = read(pipeEnds[0], &rise, sizeof rise);
        close(pipeEnds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (got != sizeof rise || rise < 0) {
            state.SkipWithError("the compile in the child failed");
            return;
        }
        grown = std::max(grown, rise);
    }
    const double sourceMb = double(sourceBytes) / (1024.0 * 1024.0);
    state.counters["source_mb"] = sourceMb;
    state.counters["rise_mb"] = grown;
    state.counters["ratio"] = grown / sourceMb;
}
BENCHMARK(BM_CompilerPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenTitle(benchmark::State& state)
{
    const QString path = title().path;
    for (auto _ : state) {
        platform::HypertextControl mv;
        benchmark::DoNotOptimize(mv.setTitleFile(path));
    }
}
BENCHMARK(BM_OpenTitle)->Unit(benchmark::kMicrosecond);

void BM_ShowTopic(benchmark::State& state)
{
    platform::HypertextControl mv;
    mv.resize(500, 400);
    mv.setTitleFile(title().path);
    int n = 0;
    for (auto _ : state) {
        n = (n * 7919 + 13) % kTopics;
        benchmark::DoNotOptimize(mv.jumpToContext(QStringLiteral("T%1").arg(n + 1)));
    }
}
BENCHMARK(BM_ShowTopic)->Unit(benchmark::kMicrosecond);

void search(benchmark::State& state, bool all, const QString& query)
{
    platform::HypertextControl mv;
    mv.setTitleFile(title().path);
    mv.setAndMode(all);
    for (auto _ : state) {
        mv.runQuery(query);
        benchmark::DoNotOptimize(mv.resultCount());
    }
    state.counters["results"] = mv.resultCount();
}

void BM_SearchAnyCommon(benchmark::State& s)
{
    search(s, false, QStringLiteral("budget mortgage"));
}
void BM_SearchAllCommon(benchmark::State& s)
{
    search(s, true, QStringLiteral("budget mortgage pension"));
}
void BM_SearchAnyRare(benchmark::State& s)
{
    search(s, false, QStringLiteral("word17 word18"));
}
void BM_SearchAllRare(benchmark::State& s)
{
    search(s, true, QStringLiteral("word17 insurance"));
}
// A reader's question: function words, forms of "pay" and "retire".
void BM_SearchQuestion(benchmark::State& s)
{
    search(s, false, QStringLiteral("how much should I pay on my mortgage when I retire"));
}
// Two misspelt words, each read as the title's nearest word.
void BM_SearchMisspelt(benchmark::State& s)
{
    search(s, false, QStringLiteral("morgage budgte"));
}
// The first misspelling after opening also reads the title's vocabulary.
void BM_FirstMisspeltSearchAfterOpen(benchmark::State& state)
{
    for (auto _ : state) {
        platform::HypertextControl mv;
        mv.setTitleFile(title().path);
        mv.runQuery(QStringLiteral("morgage budgte"));
        benchmark::DoNotOptimize(mv.resultCount());
    }
}
// The first search of a freshly opened title (of 10,000 or 100,000 topics)
// reads what the ranking needs of every topic; the same search again on a
// control that has searched once, for comparison. Each reads what the
// guide's search reads of the results: the count, and the topic and title
// of the first 2000.
Title& titleOf(int64_t topics)
{
    if (topics == kTopics)
        return title();
    static std::map<int64_t, std::unique_ptr<Title>> made;
    auto& t = made[topics];
    if (!t)
        t = std::make_unique<Title>(static_cast<int>(topics));
    return *t;
}

int readResults(const platform::HypertextControl& mv)
{
    const int n = std::min(2000, int(mv.resultCount()));
    int sum = 0;
    for (int i = 0; i < n; ++i)
        sum += mv.resultTopic(i) + int(mv.resultTitle(i).size());
    return sum;
}

void BM_FirstSearchAfterOpen(benchmark::State& state)
{
    const QString path = titleOf(state.range(0)).path;
    for (auto _ : state) {
        state.PauseTiming();
        auto mv = std::make_unique<platform::HypertextControl>();
        mv->setTitleFile(path);
        state.ResumeTiming();
        mv->runQuery(QStringLiteral("budget mortgage"));
        benchmark::DoNotOptimize(readResults(*mv));
        state.PauseTiming();
        mv.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSearchAfterOpen)
    ->Arg(kTopics)
    ->Arg(10 * kTopics)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SearchAgain(benchmark::State& state)
{
    platform::HypertextControl mv;
    mv.setTitleFile(titleOf(state.range(0)).path);
    mv.runQuery(QStringLiteral("budget mortgage"));
    for (auto _ : state) {
        mv.runQuery(QStringLiteral("budget mortgage"));
        benchmark::DoNotOptimize(readResults(mv));
    }
    state.counters["results"] = mv.resultCount();
}
BENCHMARK(BM_SearchAgain)->Arg(kTopics)->Arg(10 * kTopics)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_SearchAnyCommon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchAllCommon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchAnyRare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchAllRare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchQuestion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMisspelt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstMisspeltSearchAfterOpen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    title();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
