// A 90-sheet workbook of 300 cells a sheet (100 inputs, 200 formulas with
// chains, running sums, loan payments and a reference to the previous
// sheet): full recalculation, one edit with its dependents, load and save;
// and load and save against a full recalculation of the same workbook, in
// one run, at 500 sheets (100,000 formulas).
#include "sheet/native_file.h"
#include "sheet/workbook.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

constexpr int kSheets = 90;
constexpr int kRows = 100; // x 3 columns = 300 cells a sheet

std::unique_ptr<sheet::Workbook> makeWorkbook(int sheets = kSheets)
{
    auto wb = std::make_unique<sheet::Workbook>();
    wb->setAutoRecalculate(false);
    for (int s = 1; s <= sheets; ++s)
        wb->addSheet(QStringLiteral("Calc %1").arg(s));
    for (int s = 1; s <= sheets; ++s) {
        for (int r = 1; r <= kRows; ++r) {
            wb->setValue(s, r, 1, sheet::Value::number(1000 + r * 10 + s));
            wb->setFormula(s, r, 2,
                           r == 1 ? QStringLiteral("=A1*1.05")
                                  : QStringLiteral("=A%1*1.05+B%2*0.5").arg(r).arg(r - 1));
            QString c;
            if (r == 1 && s > 1)
                c = QStringLiteral("=B1+'Calc %1'!A1").arg(s - 1);
            else if (r % 2 == 0)
                c = QStringLiteral("=ROUND(SUM($B$1:B%1)/%1,2)").arg(r);
            else
                c = QStringLiteral("=IF(B%1>0,PMT(0.06/12,360,B%1),0)").arg(r);
            wb->setFormula(s, r, 3, c);
        }
    }
    wb->setAutoRecalculate(true);
    wb->recalculateAll();
    return wb;
}

void BM_FullRecalculation(benchmark::State& state)
{
    auto wb = makeWorkbook();
    for (auto _ : state)
        wb->recalculateAll();
    state.counters["formulas"] = static_cast<double>(wb->lastRecalculationCount());
}
BENCHMARK(BM_FullRecalculation)->Unit(benchmark::kMillisecond);

// An edit of A50 on sheet 45 affects B50 to B100 and C50 to C100, 102 formulas, all on that sheet.
void BM_EditWithDependents(benchmark::State& state)
{
    auto wb = makeWorkbook();
    // Grows on each pass, so every edit writes a new number.
    double v = 1;
    for (auto _ : state)
        wb->setValue(45, 50, 1, sheet::Value::number(v += 1));
    state.counters["formulas"] = static_cast<double>(wb->lastRecalculationCount());
}
BENCHMARK(BM_EditWithDependents)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state)
{
    const QByteArray bytes = sheet::NativeFile::serialize(*makeWorkbook());
    for (auto _ : state) {
        // The parsed workbook is also destroyed within the timed pass.
        auto wb = sheet::NativeFile::parse(bytes);
        benchmark::DoNotOptimize(wb.get());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state)
{
    auto wb = makeWorkbook();
    QTemporaryDir dir;
    const QString path = dir.filePath("varnelle.vts");
    for (auto _ : state)
        sheet::NativeFile::write(*wb, path);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// Each round times a full recalculation, a load from the file and a save to
// it, one after the other, so that the three meet the same state of the
// machine, and a load of the same workbook from a file of version 2, whose
// formulas are parsed from their texts. The save writes a second workbook
// built alike: a large workbook is saved on several threads, which leaves its
// cells in the other cores' caches, and the next pass that writes them may pay
// for that; the recalculation that the ratios divide by is of a workbook no
// save touches, and recalc_saved_ms is the first recalculation of the saved
// one after its save. The counters are the medians over the rounds
// (milliseconds; free_ms is the loaded workbook's release, outside the load;
// save_ms includes the flush to the disk that a save waits for) and the
// ratios of the load's and the save's medians to the recalculation's.
void BM_FileAgainstRecalculation(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    auto wb = makeWorkbook(static_cast<int>(state.range(0)));
    auto saved = makeWorkbook(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath("varnelle.vts");
    const QString oldPath = dir.filePath("version2.vts");
    QFile old(oldPath);
    if (!sheet::NativeFile::write(*saved, path) || !old.open(QIODevice::WriteOnly) ||
        old.write(sheet::NativeFile::serialize(*saved, 2)) < 0 || !old.flush()) {
        state.SkipWithError("cannot write the workbook");
        return;
    }
    old.close();
    std::vector<double> recalc, recalcSaved, load, release, save, loadOld;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    for (auto _ : state) {
        const auto t0 = Clock::now();
        wb->recalculateAll();
        const auto t1 = Clock::now();
        saved->recalculateAll();
        const auto t2 = Clock::now();
        auto loaded = sheet::NativeFile::read(path);
        const auto t3 = Clock::now();
        if (!loaded) {
            state.SkipWithError("cannot read the workbook");
            return;
        }
        loaded.reset();
        const auto t4 = Clock::now();
        sheet::NativeFile::write(*saved, path);
        const auto t5 = Clock::now();
        auto loadedOld = sheet::NativeFile::read(oldPath);
        const auto t6 = Clock::now();
        if (!loadedOld) {
            state.SkipWithError("cannot read the version 2 workbook");
            return;
        }
        loadedOld.reset();
        recalc.push_back(ms(t0, t1));
        recalcSaved.push_back(ms(t1, t2));
        load.push_back(ms(t2, t3));
        release.push_back(ms(t3, t4));
        save.push_back(ms(t4, t5));
        loadOld.push_back(ms(t5, t6));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double r = median(recalc), l = median(load), s = median(save);
    state.counters["formulas"] = static_cast<double>(wb->lastRecalculationCount());
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
    state.counters["recalc_ms"] = r;
    state.counters["recalc_saved_ms"] = median(recalcSaved);
    state.counters["load_ms"] = l;
    state.counters["save_ms"] = s;
    state.counters["free_ms"] = median(release);
    state.counters["load_v2_ms"] = median(loadOld);
    state.counters["load_x"] = l / r;
    state.counters["save_x"] = s / r;
}
BENCHMARK(BM_FileAgainstRecalculation)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

BENCHMARK_MAIN();
