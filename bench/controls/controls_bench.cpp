// What the mouse over the main window's buttons and tabs costs, painted on
// a shown offscreen window: the same control again (nothing to do), from
// button to button, from tab to tab (tab faces are painted anew on every
// change); one tab face; and one step of a knob drag.
#include "controls/c_mouse_move.h"
#include "controls/c_tab_strip.h"
#include "controls/g_scroll_bar.h"
#include "controls/pane_scroll_handler.h"
#include "controls/program_art.h"
#include "controls/scroll_bar_art.h"
#include "controls/tab_art.h"
#include "platform/controls.h"
#include "platform/slider.h"

#include <QApplication>
#include <array>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

using Button = MouseMoveView::Button;
using Face = MouseMoveView::Face;

// Six buttons and four tabs at their places on a 638 x 456 window.
struct Window : MouseMoveView, TabStripView
{
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    std::map<Button, platform::PictureBox*> buttons;
    std::map<std::pair<Button, Face>, QPixmap> faces;
    std::array<platform::PictureBox*, 4> tabs{};
    CTabStrip strip{*this};
    CMouseMove mouse{*this, strip};

    Window()
    {
        form->resize(638, 456);
        const char* names[] = {"Contents", "Glossary", "Options", "Search", "Exit", "Print"};
        for (int b = 0; b < 6; ++b) {
            auto* box = new platform::PictureBox(form.get());
            box->Move(550 * 15, (96 + 58 * b) * 15, 87 * 15, 45 * 15);
            buttons[Button(b)] = box;
            faces[{Button(b), Face::Up}] = art::ButtonFace(names[b], false, {87, 45});
            faces[{Button(b), Face::Focus}] = art::ButtonFace(names[b], true, {87, 45});
            faces[{Button(b), Face::Disabled}] = art::ButtonFace(names[b], true, {87, 45});
        }
        const int lefts[] = {77, 174, 273, 373};
        for (int t = 0; t < 4; ++t) {
            tabs[size_t(t)] = new platform::PictureBox(form.get());
            tabs[size_t(t)]->Move(lefts[t] * 15, 410 * 15, 98 * 15, 41 * 15);
        }
        strip.OnMouseMoveA();
        form->show();
        QApplication::processEvents();
    }
    void setButtonFace(Button b, Face f) override { buttons[b]->setPicture(faces[{b, f}]); }
    bool ControlVisible(MainControl c) const override { return c == MainControl::mvPaneMaster; }
    void setTabPicture(int tab, int picture) override
    {
        tabs[size_t(tab)]->setPicture(art::TabFace(picture));
    }
    QString lblCurrentStoryboard() const override { return QStringLiteral("m1_sb100"); }
    void JumpToStoryboard(const QString&) override {}
};

void hover(benchmark::State& state, int a, int b)
{
    Window w;
    w.mouse.OnMouseMove(a);
    QApplication::processEvents();
    bool flip = false;
    for (auto _ : state) {
        w.mouse.OnMouseMove(flip ? b : a);
        flip = !flip;
        QApplication::processEvents(); // the repaints the change asked for
    }
}

void BM_HoverSameButton(benchmark::State& state)
{
    hover(state, 5, 5);
}
BENCHMARK(BM_HoverSameButton)->Unit(benchmark::kMicrosecond);

void BM_HoverButtonToButton(benchmark::State& state)
{
    hover(state, 5, 6);
}
BENCHMARK(BM_HoverButtonToButton)->Unit(benchmark::kMicrosecond);

void BM_HoverTabToTab(benchmark::State& state)
{
    hover(state, 1, 2);
}
BENCHMARK(BM_HoverTabToTab)->Unit(benchmark::kMicrosecond);

void BM_TabFace(benchmark::State& state)
{
    int picture = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(art::TabFace(picture++ % 16 + 1));
}
BENCHMARK(BM_TabFace)->Unit(benchmark::kMicrosecond);

struct StillPane : ScrollablePane
{
    int32_t pos = 0;
    void GetScrollRanges(int32_t& x, int32_t& y) override
    {
        x = 0;
        y = 2000;
    }
    int32_t GetYScrollPos() override { return pos; }
    int32_t ScrollY(int16_t, int32_t thumb, bool) override { return pos = thumb; }
};

void BM_DragStep(benchmark::State& state)
{
    QWidget form;
    form.resize(638, 456);
    auto* up = new platform::PictureBox(&form);
    auto* down = new platform::PictureBox(&form);
    auto* track = new platform::Slider(&form);
    GScrollBar bar;
    bar.Init(1, art::ScrollArrow(art::ArrowDirection::Up, false),
             art::ScrollArrow(art::ArrowDirection::Up, true),
             art::ScrollArrow(art::ArrowDirection::Down, false),
             art::ScrollArrow(art::ArrowDirection::Down, true), art::ScrollTrack(Qt::Vertical),
             art::ScrollThumb(), up, down, track);
    StillPane pane;
    PaneScrollHandler handler(bar, pane);
    handler.FitToPane(20, 50, 500, 330, 30);
    form.show();
    QApplication::processEvents();
    handler.SliderMouseDown(1, 0);
    int16_t y = 0;
    for (auto _ : state) {
        handler.SliderMouseMove(y);
        y = int16_t((y + 7) % 280);
        QApplication::processEvents();
    }
    handler.SliderMouseUp(1, y);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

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
