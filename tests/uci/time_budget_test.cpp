// The time budget: its bounds for every clock, and games at fast and slow time controls in
// which every move uses its whole hard limit and more, without running out of time.
#include <gtest/gtest.h>

#include "uci/time_budget.h"

namespace {

TEST(TimeBudget, MovetimeKeepsASmallMarginAndNoClockMeansNoLimit) {
    ClockValues clock;
    EXPECT_EQ(time_budget(clock).hard, -1);
    EXPECT_EQ(time_budget(clock).soft, -1);
    for (long long t : {0LL, 5LL, 10LL, 11LL, 1000LL, 3600000LL}) {
        clock.move_time = t;
        const long long expected = t > MOVE_TIME_MARGIN_MS ? t - MOVE_TIME_MARGIN_MS : 0;
        EXPECT_EQ(time_budget(clock).hard, expected) << t;
        EXPECT_EQ(time_budget(clock).soft, expected) << t;
    }
}

TEST(TimeBudget, LimitsStayWithinWhatTheClockAllows) {
    for (long long left : {0LL, 1LL, 49LL, 50LL, 51LL, 100LL, 1000LL, 60000LL, 10000000LL}) {
        for (long long increment : {0LL, 10LL, 100LL, 2000LL, 60000LL}) {
            for (int moves : {0, 1, 2, 40}) {
                SCOPED_TRACE(::testing::Message()
                             << left << " ms, +" << increment << ", " << moves << " to go");
                ClockValues clock;
                clock.time_left = left;
                clock.increment = increment;
                clock.moves_to_go = moves;
                const TimeBudget b = time_budget(clock);
                const long long usable = left > SAFETY_MARGIN_MS ? left - SAFETY_MARGIN_MS : 0;
                EXPECT_GE(b.soft, 0);
                EXPECT_LE(b.soft, b.hard);
                EXPECT_LE(b.hard, usable / 2);
                if (moves != 1) { EXPECT_LE(b.hard, usable / 3); }
                // A movetime as well: the smaller limits hold.
                clock.move_time = 20;
                EXPECT_LE(time_budget(clock).hard, b.hard < 10 ? b.hard : 10);
            }
        }
    }
}

// Each move runs to its hard limit, overshoots it by a poll's gap and loses the GUI's delay
// on top: the clock never falls to zero, for as long as an increment or a new period keeps
// coming, and in sudden death for a long game's moves. A move with no time at all stops at
// once and only loses the delay.
TEST(TimeBudget, GamesAtEveryPaceNeverRunOutOfTime) {
    constexpr long long POLL_GAP_MS = 25, DELAY_MS = 5;
    static_assert(POLL_GAP_MS + DELAY_MS < SAFETY_MARGIN_MS);
    struct Control {
        const char *name;
        long long start, increment;
        int moves_per_period; // 0 sudden death
        int moves;            // moves of the game played
    };
    const Control controls[] = {
        {"1 s + 0.01 s", 1000, 10, 0, 300},
        {"10 s + 0.1 s", 10000, 100, 0, 300},
        {"3 min + 2 s", 180000, 2000, 0, 300},
        {"40 moves in 90 min", 5400000, 0, 40, 300},
        {"40 moves in 2 min", 120000, 0, 40, 300},
        {"1 min", 60000, 0, 0, 60},
        {"5 min", 300000, 0, 0, 70},
    };
    for (const Control &c : controls) {
        SCOPED_TRACE(c.name);
        long long left = c.start;
        long long lowest = left;
        for (int move = 0; move < c.moves; ++move) {
            ClockValues clock;
            clock.time_left = left;
            clock.increment = c.increment;
            clock.moves_to_go =
                c.moves_per_period ? c.moves_per_period - move % c.moves_per_period : 0;
            const TimeBudget b = time_budget(clock);
            const long long used = b.hard + (b.hard > 0 ? POLL_GAP_MS : 0) + DELAY_MS;
            left -= used;
            ASSERT_GT(left, 0) << "move " << move;
            left += c.increment;
            if (c.moves_per_period && clock.moves_to_go == 1) left += c.start;
            if (left < lowest) lowest = left;
        }
        EXPECT_GT(lowest, 0);
    }
}

} // namespace
