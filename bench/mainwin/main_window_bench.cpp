// The main window on the full-size element layout table, with the sample
// title's text in every storyboard's topic: a Next click until the new
// storyboard is laid out and painted (topic placed, scroll bar fitted, tab
// selected, pictures loaded), within a module and across modules; and the
// process's memory over 1,000 Next and Back steps across modules.
#include "app/globals.h"
#include "full_size_table.h"
#include "hypertext/title_file.h"
#include "hypertext/title_writer.h"
#include "layout_book.h"
#include "platform/dos.h"
#include "platform/forms.h"
#include "platform/spreadsheet.h"
#include "sheet/native_file.h"
#include "storyboard/frm_main.h"
#include "storyboard/main_window_art.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

// The home directory of the run: the full-size table, a title with a topic
// for each of its storyboards, a picture for each picture row.
struct Home
{
    QTemporaryDir root;
    QString home;

    Home()
    {
        home = root.filePath(QStringLiteral("home"));
        const QString windows = root.filePath(QStringLiteral("windows"));
        for (const char* d : {"program", "Content", "Images", "Admin"})
            QDir().mkpath(home + u'/' + QLatin1String(d));
        QDir().mkpath(windows);
        qputenv("VARNELLE_WINDOWS", windows.toUtf8());
        qputenv("VARNELLE_PROGRAM", root.filePath(QStringLiteral("prog")).toUtf8());
        QFile table(windows + QStringLiteral("/platform.ini"));
        if (table.open(QIODevice::WriteOnly))
            table.write("[drives]\nD=cdrom," + home.toUtf8() + "\n");
        table.close();
        platform::dos::reset();

        LayoutBook book;
        FullSizeTable::fill(book);
        platform::Spreadsheet layout;
        layout.setWorkbook(book.take());
        layout.write(home + QStringLiteral("/program/layout.vts"));
        writeTitle(layout);
        writePictures(layout);
        sheet::NativeFile::write(sheet::Workbook(), home + QStringLiteral("/Admin/varnelle.vts"));
        art::MainWindowPicture().save(home + QStringLiteral("/program/main.bmp"), "BMP");
        QFile::copy(QStringLiteral(VARNELLE_SAMPLE_HOME "/Content/backgrnd.bmp"),
                    home + QStringLiteral("/Content/backgrnd.bmp"));
    }

    // Every Topics key gets a topic: the sample title's topics in turn.
    void writeTitle(platform::Spreadsheet& layout)
    {
        const auto sample = hypertext::TitleFile::open(
            QStringLiteral(VARNELLE_SAMPLE_HOME "/Content/varnelle.m14"));
        if (!sample) {
            std::fprintf(stderr, "the sample title is missing: build sample_home first\n");
            std::exit(1);
        }
        std::vector<hypertext::Topic> texts;
        for (const hypertext::TopicEntry& e : sample->topics())
            if (auto t = sample->topic(e.number); t && t->body.size() > 200)
                texts.push_back(*t);
        hypertext::TitleWriter writer(QStringLiteral("Bench"));
        const QRegularExpression img(QStringLiteral("<img[^>]*src=\"([^\"]+)\""));
        for (const hypertext::Topic& t : texts)
            for (auto it = img.globalMatch(t.heading + t.body); it.hasNext();) {
                const QString name = it.next().captured(1);
                writer.addPicture(name, sample->picture(name));
            }
        layout.setSheet(1);
        const int first = int(layout.number(1, 1)), last = int(layout.number(2, 1));
        int n = 0;
        for (int r = first; r <= last; ++r) {
            const QString key = layout.text(r, 2);
            if (key.isEmpty() || writer.hasContext(key))
                continue;
            const hypertext::Topic& t = texts[size_t(n) % texts.size()];
            writer.addTopic({n + 1, key, layout.text(r, 11), t.heading, t.body});
            ++n;
        }
        writer.write(home + QStringLiteral("/Content/varnelle.m14"));
    }

    void writePictures(platform::Spreadsheet& layout)
    {
        layout.setSheet(3);
        const int first = int(layout.number(1, 1)), last = int(layout.number(2, 1));
        for (int r = first; r <= last; ++r) {
            QImage pic(220, 160, QImage::Format_RGB32);
            pic.fill(QColor::fromHsv((r * 37) % 360, 120, 200));
            QPainter p(&pic);
            p.drawEllipse(QRect(20, 20, 180, 120));
            p.end();
            pic.save(home + QStringLiteral("/Images/") + layout.text(r, 4), "BMP");
        }
    }
};

frmMain& window()
{
    static Home* home = new Home;
    static frmMain* w = [] {
        (void)home;
        app::strHomePath = QStringLiteral("D:");
        app::strUserName = QStringLiteral("ADMIN");
        app::strDataFile = QStringLiteral("D:\\Admin\\varnelle.vts");
        app::strStoryboard = QStringLiteral("m1_sb100");
        app::bPrintAllowed = true;
        frmMain& f = platform::Forms::get<frmMain>();
        f.Show();
        for (int i = 0; i < 20 && !f.windowHandle()->isExposed(); ++i)
            platform::Pause(10);
        return &f;
    }();
    return *w;
}

// The storyboards on the reading path after which Next leaves the module.
std::vector<QString> moduleEnds(frmMain& w)
{
    std::vector<QString> ends;
    w.colStoryboards->JumpTo(QStringLiteral("m1_sb100"));
    for (int guard = 0; guard < 1000; ++guard) {
        const QString key = w.lblCurrentStoryboard();
        const auto b = w.colStoryboards->Storyboards(key);
        if (!b || b->strNextStoryboard == u"End")
            break;
        if (b->strNextStoryboard.left(2) != key.left(2))
            ends.push_back(key);
        w.imgRight_Click();
    }
    return ends;
}

// Counts the paint events of the topic's text, to show that each click
// did paint.
struct PaintCounter : QObject
{
    long paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
PaintCounter& paintCounter()
{
    static PaintCounter* c = [] {
        auto* counter = new PaintCounter;
        window().mvPaneMaster->bodyRegion()->installEventFilter(counter);
        return counter;
    }();
    return *c;
}

// Back in the event loop after a click, which lays out and paints what the
// click changed, as the program's own loop does after each click.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The Next arrow and everything until the screen shows the new storyboard.
void next(frmMain& w)
{
    w.imgRight_Click();
    settle();
}

void BM_NextWithinModule(benchmark::State& state)
{
    frmMain& w = window();
    w.colStoryboards->JumpTo(QStringLiteral("m1_sb100"));
    settle();
    PaintCounter& counter = paintCounter();
    const long paintsBefore = counter.paints;
    long steps = 0;
    for (auto _ : state) {
        const QString key = w.lblCurrentStoryboard();
        const auto b = w.colStoryboards->Storyboards(key);
        if (!b || b->strNextStoryboard.left(2) != key.left(2)) {
            state.PauseTiming();
            w.colStoryboards->JumpTo(QStringLiteral("m1_sb100"));
            settle();
            state.ResumeTiming();
        }
        next(w);
        ++steps;
    }
    state.counters["paints_per_click"] =
        steps ? double(counter.paints - paintsBefore) / double(steps) : 0.0;
}
BENCHMARK(BM_NextWithinModule)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_NextAcrossModules(benchmark::State& state)
{
    frmMain& w = window();
    static const std::vector<QString> ends = moduleEnds(w);
    PaintCounter& counter = paintCounter();
    long timedPaints = 0;
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.colStoryboards->JumpTo(ends[i % ends.size()]);
        settle();
        ++i;
        const long before = counter.paints;
        state.ResumeTiming();
        next(w);
        timedPaints += counter.paints - before;
    }
    state.counters["paints_per_click"] = i ? double(timedPaints) / double(i) : 0.0;
    state.SetLabel(QStringLiteral("%1 module ends").arg(ends.size()).toStdString());
}
BENCHMARK(BM_NextAcrossModules)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A mouse move over a control of the window, as the window system sends it.
void moveOver(QWidget* control, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), control->mapToGlobal(QPointF(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &move);
}

// Counts the paint events of the whole window.
struct WindowPaints : QObject
{
    long paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The mouse moving inside one button: the mouse-over number stays the same,
// so nothing changes and nothing is painted.
void BM_HoverWithinAButton(benchmark::State& state)
{
    frmMain& w = window();
    moveOver(w.imgBtnTOC, QPoint(5, 5));
    settle();
    WindowPaints counter;
    for (QObject* o : w.children())
        o->installEventFilter(&counter);
    w.installEventFilter(&counter);
    int x = 0;
    for (auto _ : state) {
        moveOver(w.imgBtnTOC, QPoint(5 + x, 20));
        x = (x + 7) % 70;
        settle();
    }
    state.counters["paints_per_move"] = double(counter.paints) / double(state.iterations());
}
BENCHMARK(BM_HoverWithinAButton)->Unit(benchmark::kMicrosecond);

// For comparison: from one button to another, which swaps two faces.
void BM_HoverButtonToButton(benchmark::State& state)
{
    frmMain& w = window();
    WindowPaints counter;
    for (QObject* o : w.children())
        o->installEventFilter(&counter);
    platform::PictureBox* buttons[] = {w.imgBtnTOC, w.imgBtnGlossary};
    int i = 0;
    for (auto _ : state) {
        moveOver(buttons[i], QPoint(10, 20));
        i ^= 1;
        settle();
    }
    state.counters["paints_per_move"] = double(counter.paints) / double(state.iterations());
}
BENCHMARK(BM_HoverButtonToButton)->Unit(benchmark::kMicrosecond);

long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// 1,000 steps of Next and Back across module ends, repeated: the resident
// memory after the first round against after the last.
void BM_NextBackAcrossModulesMemory(benchmark::State& state)
{
    frmMain& w = window();
    static const std::vector<QString> ends = moduleEnds(w);
    const auto round = [&] {
        for (int s = 0; s < 1000; s += 2) {
            w.colStoryboards->JumpTo(ends[size_t(s / 2) % ends.size()]);
            next(w);
            w.imgLeft_Click();
            settle();
        }
    };
    round();
    const long first = residentKiB();
    long last = first;
    int rounds = 0;
    for (auto _ : state) {
        round();
        last = residentKiB();
        ++rounds;
        if (qEnvironmentVariableIsSet("RSS_TRACE"))
            std::fprintf(stderr, "round %d rss %ld\n", rounds, last);
    }
    state.counters["rss_first_round_KiB"] = double(first);
    state.counters["rss_last_round_KiB"] = double(last);
    state.counters["growth_KiB"] = double(last - first);
    state.SetLabel(
        QStringLiteral("%1 rounds of 1,000 steps after the first").arg(rounds).toStdString());
}
BENCHMARK(BM_NextBackAcrossModulesMemory)
    ->Iterations(qEnvironmentVariableIntValue("RSS_ROUNDS") > 0
                     ? qEnvironmentVariableIntValue("RSS_ROUNDS")
                     : 10)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("VARNELLE_MEDIA"))
        qputenv("VARNELLE_MEDIA", "simulated");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window asks before it closes; the run just ends.
    std::fflush(nullptr);
    std::_Exit(0);
}
