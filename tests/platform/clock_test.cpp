/*
 * Checks timed behaviour without real waiting. The fixture installs a hand-driven clock that
 * starts at 1000 ms, and the tick count, the scheduled callbacks and the timer all follow it.
 * Moving the clock forward runs whatever falls due on the way, so due times below are 1000 plus a
 * delay.
 */
#include "platform/clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <gtest/gtest.h>
#include <vector>

using platform::TestClock;
using platform::Timer;

namespace {

struct ClockFixture : ::testing::Test
{
    TestClock clock{1000};
    void SetUp() override { platform::setClock(&clock); }
    // The installed clock is a fixture member, so the global pointer is cleared before that member
    // dies.
    void TearDown() override { platform::setClock(nullptr); }
};

} // namespace

TEST_F(ClockFixture, TickCountComesFromTheInstalledClock)
{
    EXPECT_EQ(platform::GetTickCount(), 1000u);
    clock.advance(250);
    EXPECT_EQ(platform::GetTickCount(), 1250u);
}

TEST_F(ClockFixture, CallbacksFireInTimeOrderAtTheirOwnTimes)
{
    std::vector<std::pair<int, uint32_t>> fired;
    clock.schedule(300, [&] { fired.push_back({3, clock.now()}); });
    clock.schedule(100, [&] { fired.push_back({1, clock.now()}); });
    const int cancelled = clock.schedule(200, [&] { fired.push_back({2, clock.now()}); });
    clock.cancel(cancelled);
    // Due times are 1100 and 1300; this stops at 1299, one short of the second.
    clock.advance(299);
    ASSERT_EQ(fired.size(), 1u);
    clock.advance(1);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0], std::make_pair(1, 1100u));
    EXPECT_EQ(fired[1], std::make_pair(3, 1300u));
}

TEST_F(ClockFixture, TimerRepeatsUntilItsIntervalIsZero)
{
    Timer timer(nullptr, 3000);
    int ticks = 0;
    QObject::connect(&timer, &Timer::tick, [&] {
        // The second tick comes at 7000, inside the long jump to 14000, which would otherwise also
        // hold ticks at 10000 and 13000.
        if (++ticks == 2)
            timer.setInterval(0);
    });
    timer.setEnabled(true);
    clock.advance(2999);
    EXPECT_EQ(ticks, 0);
    clock.advance(1);
    EXPECT_EQ(ticks, 1);
    clock.advance(10000);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(clock.hasPending());
}

TEST_F(ClockFixture, DisabledTimerNeverTicks)
{
    Timer timer(nullptr, 100);
    int ticks = 0;
    QObject::connect(&timer, &Timer::tick, [&] { ++ticks; });
    timer.setEnabled(true);
    timer.setEnabled(false);
    clock.advance(1000);
    EXPECT_EQ(ticks, 0);
}

TEST_F(ClockFixture, AutoAdvanceJumpsToTheNextCallbackWhenIdle)
{
    clock.setAutoAdvance(true);
    bool done = false;
    clock.schedule(60000, [&] { done = true; });
    QEventLoop loop;
    while (!done)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(clock.now(), 61000u);
}
