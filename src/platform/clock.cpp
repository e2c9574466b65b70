#include "platform/clock.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <time.h>
#include <unistd.h>
#include <unordered_map>

namespace platform {

namespace {

// How long the process has been running when this is called, in ms, from
// the kernel's record of its start (10 ms resolution); 0 where unknown.
int64_t msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The command name in parentheses may hold blanks: count fields after it.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // Field 22 of the whole line (start time in clock ticks) is the 20th
    // after the command name.
    if (fields.size() < 20)
        return 0;
    const double startSeconds = fields[19].toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec up{};
    clock_gettime(CLOCK_BOOTTIME, &up);
    const double upSeconds = double(up.tv_sec) + double(up.tv_nsec) / 1e9;
    const double ms = (upSeconds - startSeconds) * 1000.0;
    return ms > 0 ? static_cast<int64_t>(ms) : 0;
}

// Real time: milliseconds since the program's start and precise Qt timers.
class SystemClock : public Clock
{
public:
    SystemClock() : m_offset(msSinceProcessStart()) { m_started.start(); }
    // What is still scheduled when the program ends goes with the clock.
    ~SystemClock() override
    {
        for (auto& [id, timer] : m_timers)
            delete timer;
    }

    uint32_t now() const override { return static_cast<uint32_t>(m_offset + m_started.elapsed()); }

    int schedule(uint32_t delayMs, std::function<void()> fn) override
    {
        const int id = m_nextId++;
        auto* t = new QTimer;
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
        QObject::connect(t, &QTimer::timeout, [this, id, fn = std::move(fn)]() {
            auto it = m_timers.find(id);
            if (it == m_timers.end())
                return;
            it->second->deleteLater();
            m_timers.erase(it);
            fn();
        });
        m_timers.emplace(id, t);
        t->start(static_cast<int>(delayMs));
        return id;
    }

    void cancel(int id) override
    {
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            return;
        it->second->stop();
        it->second->deleteLater();
        m_timers.erase(it);
    }

private:
    int64_t m_offset;
    QElapsedTimer m_started;
    int m_nextId = 1;
    std::unordered_map<int, QTimer*> m_timers;
};

Clock* g_installed = nullptr;

SystemClock& systemClock()
{
    static SystemClock c;
    return c;
}

} // namespace

Clock& clock()
{
    return g_installed ? *g_installed : static_cast<Clock&>(systemClock());
}

void setClock(Clock* c)
{
    g_installed = c;
}

uint32_t GetTickCount()
{
    return clock().now();
}

// --- TestClock -------------------------------------------------------------

TestClock::TestClock(uint32_t start) : m_now64(start), m_now(start) {}

uint32_t TestClock::now() const
{
    const uint32_t t = m_now;
    m_now64 += m_stepPerRead;
    m_now = static_cast<uint32_t>(m_now64);
    return t;
}

TestClock::~TestClock()
{
    if (g_installed == this)
        g_installed = nullptr;
}

int TestClock::schedule(uint32_t delayMs, std::function<void()> fn)
{
    const int id = m_nextId++;
    m_queue.emplace(Key{m_now64 + delayMs, id}, std::move(fn));
    armAuto();
    return id;
}

void TestClock::cancel(int id)
{
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (it->first.id == id) {
            m_queue.erase(it);
            return;
        }
    }
}

uint32_t TestClock::nextDue() const
{
    return static_cast<uint32_t>(m_queue.begin()->first.due);
}

bool TestClock::fireNext()
{
    if (m_queue.empty())
        return false;
    auto it = m_queue.begin();
    m_now64 = std::max(m_now64, it->first.due);
    m_now = static_cast<uint32_t>(m_now64);
    auto fn = std::move(it->second);
    m_queue.erase(it);
    // The callback may wait in the event loop itself: time must keep
    // moving for that wait too.
    armAuto();
    fn();
    return true;
}

void TestClock::advance(uint32_t ms)
{
    const uint64_t target = m_now64 + ms;
    while (!m_queue.empty() && m_queue.begin()->first.due <= target)
        fireNext();
    m_now64 = target;
    m_now = static_cast<uint32_t>(m_now64);
}

void TestClock::setAutoAdvance(bool on)
{
    m_auto = on;
    armAuto();
}

namespace {
uint64_t g_waitsEnded = 0;
}  // namespace

uint64_t waitsEnded()
{
    return g_waitsEnded;
}

void noteWaitEnded()
{
    ++g_waitsEnded;
}

void TestClock::armAuto()
{
    if (!m_auto || m_autoArmed || m_queue.empty())
        return;
    m_autoArmed = true;
    // Time moves only when the program is otherwise idle: the next callback
    // fires once the event loop has handled everything and would sleep, so
    // waiters see every step in time order.
    auto* dispatcher = QAbstractEventDispatcher::instance();
    auto conn = std::make_shared<QMetaObject::Connection>();
    const uint64_t ended = waitsEnded();
    *conn = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this, conn, ended]() {
        disconnect(*conn);
        QTimer::singleShot(0, this, [this, ended]() {
            m_autoArmed = false;
            if (!m_auto)
                return;
            // A wait ended since this step was armed: let it return
            // first, then step when the loop is idle again.
            if (waitsEnded() == ended)
                fireNext();
            armAuto();
        });
    });
}

// --- Timer -----------------------------------------------------------------

Timer::Timer(QObject* parent, uint32_t interval) : QObject(parent), m_interval(interval) {}

Timer::~Timer()
{
    if (m_pending)
        m_clock->cancel(m_pending);
}

void Timer::setInterval(uint32_t ms)
{
    m_interval = ms;
    rearm();
}

void Timer::setEnabled(bool on)
{
    m_enabled = on;
    rearm();
}

void Timer::rearm()
{
    if (m_pending) {
        m_clock->cancel(m_pending);
        m_pending = 0;
    }
    ++m_generation;
    if (!m_enabled || m_interval == 0)
        return;
    const uint64_t generation = m_generation;
    m_clock = &clock();
    m_pending = m_clock->schedule(m_interval, [this, generation]() {
        m_pending = 0;
        if (generation != m_generation)
            return;
        // Re-arm before the handler runs: the handler may stop the timer.
        rearm();
        emit tick();
    });
}

} // namespace platform
