// The guide's search as a reader meets it, on the 10,000-topic synthetic
// title: the search object's any-word and all-word searches of common and
// rare words (the search control's query and the copy of at most 2000
// results), the dialog's list filled with 2000 results, and a search run
// from the dialog with its list shown again.
#include "platform/forms.h"
#include "synthetic_title.h"
#include "topics/frm_mv_search.h"
#include "topics/mv_panes.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

synthetic::Title& title()
{
    static synthetic::Title t;
    return t;
}

struct Guide
{
    platform::HypertextControl master;
    MVPanes panes;
    Guide()
    {
        master.resize(420, 330);
        if (master.setTitleFile(title().path) != 0 || !panes.Add(QStringLiteral("Master"), &master))
            qFatal("cannot open the benchmark title");
    }
};

Guide& guide()
{
    static Guide g;
    return g;
}

void search(benchmark::State& state, bool all, const QString& text)
{
    MVSearch& s = *guide().panes.mvsSearch;
    int16_t n = 0;
    for (auto _ : state) {
        n = s.Search(text, false, all, false);
        benchmark::DoNotOptimize(n);
    }
    state.counters["results"] = n;
    state.counters["found"] = guide().master.resultCount();
}

void BM_MVSearchAnyCommon(benchmark::State& s)
{
    search(s, false, QStringLiteral("budget mortgage"));
}
void BM_MVSearchAllCommon(benchmark::State& s)
{
    search(s, true, QStringLiteral("budget mortgage pension"));
}
void BM_MVSearchAnyRare(benchmark::State& s)
{
    search(s, false, QStringLiteral("word17 word18"));
}
void BM_MVSearchAllRare(benchmark::State& s)
{
    search(s, true, QStringLiteral("word17 insurance"));
}
BENCHMARK(BM_MVSearchAnyCommon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MVSearchAllCommon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MVSearchAnyRare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MVSearchAllRare)->Unit(benchmark::kMillisecond);

// The shown dialog's list filled with the 2000 results of the last search
// and painted.
void BM_DialogListOf2000(benchmark::State& state)
{
    MVSearch& s = *guide().panes.mvsSearch;
    if (s.Search(QStringLiteral("budget"), false, false, false) != 2000)
        qFatal("the benchmark search gives fewer than 2000 results");
    auto& dlg = platform::Forms::get<frmMVSearch>();
    dlg.Init(&s);
    dlg.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        dlg.LoadSearchHits(int16_t(1999), s.nHitCount, s.sTopics, s.lTopicIDs);
        dlg.lstResults->repaint();
        benchmark::DoNotOptimize(dlg.lstResults->ListCount());
    }
    state.counters["lines"] = dlg.lstResults->ListCount();
    dlg.hide();
}
BENCHMARK(BM_DialogListOf2000)->Unit(benchmark::kMillisecond);

// A search typed in the dialog: the query, the results, the list and the
// history shown again.
void BM_DialogSearchCommon(benchmark::State& state)
{
    MVSearch& s = *guide().panes.mvsSearch;
    auto& dlg = platform::Forms::get<frmMVSearch>();
    dlg.Init(&s);
    dlg.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        s.colHistory.clear();
        benchmark::DoNotOptimize(s.Search(QStringLiteral("budget mortgage"), true, false, true));
        dlg.lstResults->repaint();
    }
    state.counters["lines"] = dlg.lstResults->ListCount();
    dlg.hide();
}
BENCHMARK(BM_DialogSearchCommon)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    guide();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
