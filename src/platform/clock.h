// The program's sense of time: GetTickCount and every timer of the program
// run on one replaceable clock, so that tests can drive time themselves.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace platform {

// A source of milliseconds and of one-shot callbacks at a time on it.
class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds since the clock started; wraps like a 32-bit tick count.
    virtual uint32_t now() const = 0;
    // Runs fn once, on the UI thread, delayMs from now. Returns an id > 0.
    virtual int schedule(uint32_t delayMs, std::function<void()> fn) = 0;
    // Forgets a scheduled callback; unknown or spent ids are ignored.
    virtual void cancel(int id) = 0;
};

// The clock the program runs on: the system clock unless a test installed
// another one.
Clock& clock();
// Installs a clock (not owned) for the program; nullptr restores the system one.
void setClock(Clock* c);

// Milliseconds since the program started, from the program's clock.
uint32_t GetTickCount();

// Counts the waits (forms.h) that have ended: a test clock that moves by
// itself does not step while a wait that just ended has yet to return.
uint64_t waitsEnded();
void noteWaitEnded();

// A clock that only moves when told to. Callbacks fire in time order, each
// with now() set to its own due time. With auto-advance on, the clock jumps
// to the next due callback whenever the event loop has nothing else to do,
// so waits and timers complete at once while keeping their order and their
// times exact.
class TestClock : public QObject, public Clock
{
    Q_OBJECT
public:
    explicit TestClock(uint32_t start = 0);
    ~TestClock() override;

    uint32_t now() const override;
    int schedule(uint32_t delayMs, std::function<void()> fn) override;
    void cancel(int id) override;

    // Moves the clock forward by ms, firing every callback that falls due.
    void advance(uint32_t ms);
    // Fires the earliest pending callback (moving the clock to its time);
    // false when nothing is pending.
    bool fireNext();
    bool hasPending() const { return !m_queue.empty(); }
    // Time of the earliest pending callback; only valid when hasPending().
    uint32_t nextDue() const;

    void setAutoAdvance(bool on);
    bool autoAdvance() const { return m_auto; }

    // Each read of now() moves the clock on by ms (callbacks that fall due
    // fire at the next step), as real time passes between two reads.
    void setStepPerRead(uint32_t ms) { m_stepPerRead = ms; }

private:
    struct Key
    {
        uint64_t due;
        int id;
        bool operator<(const Key& o) const { return due != o.due ? due < o.due : id < o.id; }
    };
    void armAuto();

    mutable uint64_t m_now64;
    mutable uint32_t m_now;
    uint32_t m_stepPerRead = 0;
    int m_nextId = 1;
    bool m_auto = false;
    bool m_autoArmed = false;
    std::map<Key, std::function<void()>> m_queue;
};

// A timer control: an interval in milliseconds, an enabled switch and a tick
// handler, on the program's clock. A zero interval stops it, as it does for
// the original timer control.
class Timer : public QObject
{
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr, uint32_t interval = 0);
    ~Timer() override;

    uint32_t Interval() const { return m_interval; }
    void setInterval(uint32_t ms);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);

signals:
    void tick();

private:
    void rearm();

    uint32_t m_interval;
    bool m_enabled = false;
    int m_pending = 0;
    Clock* m_clock = nullptr;
    uint64_t m_generation = 0;
};

} // namespace platform
