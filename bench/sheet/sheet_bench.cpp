// A 90-sheet workbook of 300 cells a sheet (100 inputs, 200 formulas with
// chains, running sums, loan payments and a reference to the previous
// sheet): full recalculation, one edit with its dependents, load and save.
#include "sheet/native_file.h"
#include "sheet/workbook.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSheets = 90;
constexpr int kRows = 100; // x 3 columns = 300 cells a sheet

std::unique_ptr<sheet::Workbook> makeWorkbook()
{
    auto wb = std::make_unique<sheet::Workbook>();
    // Off while the cells are filled, so that setting them need not recalculate a half-built book;
    // the one recalculateAll at the end computes the 90 x 200 = 18,000 formulas.
    wb->setAutoRecalculate(false);
    for (int s = 1; s <= kSheets; ++s)
        wb->addSheet(QStringLiteral("Calc %1").arg(s));
    for (int s = 1; s <= kSheets; ++s) {
        for (int r = 1; r <= kRows; ++r) {
            wb->setValue(s, r, 1, sheet::Value::number(1000 + r * 10 + s));
            // Column B is a chain: each row takes half of the row above, so a changed input
            // reaches every row below it.
            wb->setFormula(s, r, 2,
                           r == 1 ? QStringLiteral("=A1*1.05")
                                  : QStringLiteral("=A%1*1.05+B%2*0.5").arg(r).arg(r - 1));
            // Row 1 refers to the previous sheet's input A1, not to a formula, so no chain runs
            // across sheets. Sheet 1 has no previous sheet and its row 1 falls through to the loan
            // payment.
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
    // BM_EditWithDependents needs this on, as it only sets a value.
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

} // namespace

BENCHMARK_MAIN();
