// LoadData of each module of the full-size element layout table, and a jump
// across modules, by the two ways of finding a module's rows: every row of
// all six sheets through the spreadsheet control on every call, against an
// index of the rows by module prefix built once.
#include "full_size_table.h"
#include "layout_book.h"
#include "platform/spreadsheet.h"
#include "storyboard/col_stbd.h"
#include "storyboard/element_layout.h"
#include "storyboard/main_window_view.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <map>

namespace {

using Method = ElementLayout::Method;

// A main window that shows nothing: only what the model itself costs.
struct QuietView : MainWindowView
{
    ElementLayout* reader = nullptr;
    colStbd nav{*this};
    QString current;
    std::map<MainControl, bool> controls;

    bool Visible() const override { return true; }
    void LoadData(QString& strModule) override
    {
        reader->LoadData(strModule, nav.Storyboards(), {});
    }
    void ShowTopic(const QString&, int, int, int, int, const QString&) override {}
    void ShowDetailsTopic(const QString&, int, int, int, int) override {}
    void ShowGraphic(int, const QString&, int, int, int, int) override {}
    void ShowVideo(const QString&, int, int, int, int) override {}
    void ShowCalculator(const QString&, int, int, int, int) override {}
    void ShowTip(const QString&) override {}
    void ShowTipFromTOC(const QString&) override {}
    void ShowExample(const QString&) override {}
    void ShowSound(const QString&, int) override {}
    void HideTopic() override {}
    void HideDetailsTopic() override {}
    void HideGraphic() override {}
    void HideVideo() override {}
    void HideCalculator() override {}
    void HideSound() override {}
    QString lblCurrentStoryboard() const override { return current; }
    void setLblCurrentStoryboard(const QString& key) override { current = key; }
    bool ControlVisible(MainControl c) const override
    {
        const auto it = controls.find(c);
        return it == controls.end() || it->second;
    }
    void setControlVisible(MainControl c, bool v) override { controls[c] = v; }
    void setBinderEnabled(bool) override {}
    void SelectTab(int) override {}
};

platform::Spreadsheet& fullTable()
{
    static platform::Spreadsheet* table = [] {
        auto* t = new platform::Spreadsheet;
        LayoutBook book;
        FullSizeTable::fill(book);
        t->setWorkbook(book.take());
        return t;
    }();
    return *table;
}

const char* const kModules[] = {"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8"};

void BM_LoadData(benchmark::State& state)
{
    const auto method = static_cast<Method>(state.range(0));
    const QString module = QLatin1String(kModules[state.range(1)]);
    ElementLayout reader(fullTable(), method);
    QuietView view;
    view.reader = &reader;
    QString m = module;
    view.LoadData(m); // the index, when used, is built here, once
    for (auto _ : state) {
        m = module;
        view.LoadData(m);
        benchmark::DoNotOptimize(view.nav.Storyboards().Count());
    }
    state.SetLabel(QStringLiteral("%1 %2 storyboards")
                       .arg(method == Method::EveryRow ? "every-row" : "index")
                       .arg(view.nav.Storyboards().Count())
                       .toStdString());
}

void LoadDataArgs(benchmark::internal::Benchmark* b)
{
    for (int method : {0, 1})
        for (int module = 0; module < 9; ++module)
            b->Args({method, module});
}
BENCHMARK(BM_LoadData)->Apply(LoadDataArgs)->Unit(benchmark::kMicrosecond);

// One jump across modules each iteration: hide, reload, show.
void BM_JumpAcrossModules(benchmark::State& state)
{
    const auto method = static_cast<Method>(state.range(0));
    ElementLayout reader(fullTable(), method);
    QuietView view;
    view.reader = &reader;
    QString m = "m1";
    view.LoadData(m);
    view.current = "m1_sb100";
    const QString targets[] = {"m6_sb300", "m1_sb100"};
    int i = 0;
    for (auto _ : state) {
        view.nav.JumpTo(targets[i]);
        i ^= 1;
    }
    state.SetLabel(method == Method::EveryRow ? "every-row" : "index");
}
BENCHMARK(BM_JumpAcrossModules)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same jumps when every visit is a first one: the storyboards are built
// from the index each time (what the index method costs without the
// storyboards it keeps).
void BM_JumpAcrossModulesBuilding(benchmark::State& state)
{
    ElementLayout reader(fullTable(), Method::ModuleIndex);
    QuietView view;
    view.reader = &reader;
    QString m = "m1";
    view.LoadData(m);
    view.current = "m1_sb100";
    const QString targets[] = {"m6_sb300", "m1_sb100"};
    int i = 0;
    for (auto _ : state) {
        reader.forgetStoryboards();
        view.nav.JumpTo(targets[i]);
        i ^= 1;
    }
    state.SetLabel("index, built each time");
}
BENCHMARK(BM_JumpAcrossModulesBuilding)->Unit(benchmark::kMicrosecond);

// The one-time cost of the index: reading every row of the table once.
void BM_BuildIndex(benchmark::State& state)
{
    ElementLayout reader(fullTable(), Method::ModuleIndex);
    QuietView view;
    view.reader = &reader;
    for (auto _ : state) {
        reader.tableChanged();
        QString m = "m1";
        view.LoadData(m);
    }
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
