// The time budget: exact cases of its formula, its bounds for every clock, and games at fast
// and slow time controls in which every move uses its whole hard limit and more, without
// running out of time.
#include <gtest/gtest.h>

#include "uci/time_budget.h"

namespace {

// The default Move Overhead.
constexpr long long OVERHEAD_MS = 100;

struct BudgetCase {
    const char *what;
    long long time_left, increment;
    int moves_to_go;
    long long move_time, overhead;
    long long share, soft, hard;
};

// The share is the usable time (the time left but the overhead) over the moves to go (30 in
// sudden death) plus three quarters of the increment; hard is three shares within a third
// of the usable time (half on the last move of a period); soft is half a share within hard.
const BudgetCase BUDGET_CASES[] = {
    {"1 min sudden death", 60000, 0, 0, -1, 100, 1996, 998, 5988},
    {"1 min + 1 s", 60000, 1000, 0, -1, 100, 2746, 1373, 8238},
    {"30 s + 2 s: three quarters of the increment", 30000, 2000, 0, -1, 100, 2496, 1248, 7488},
    {"1 s + 0.01 s", 1000, 10, 0, -1, 100, 37, 18, 111},
    {"10 s + 0.1 s", 10000, 100, 0, -1, 100, 405, 202, 1215},
    {"40 moves to go", 300000, 0, 40, -1, 100, 7497, 3748, 22491},
    {"two moves to go: a third of the usable time", 10000, 0, 2, -1, 100, 4950, 2475, 3300},
    {"the last move of a period: half of it", 5000, 0, 1, -1, 100, 4900, 2450, 2450},
    {"the increment beyond what is left", 2000, 3000, 0, -1, 100, 2313, 633, 633},
    {"only the overhead left", 100, 0, 0, -1, 100, 0, 0, 0},
    {"less than the overhead, a large increment", 50, 5000, 0, -1, 100, 3750, 0, 0},
    {"no overhead", 60000, 0, 0, -1, 0, 2000, 1000, 6000},
    {"the largest overhead", 60000, 0, 0, -1, 5000, 1833, 916, 5499},
    {"a negative overhead counts as none", 60000, 0, 0, -1, -50, 2000, 1000, 6000},
    {"movetime below the clock's limits", 60000, 0, 0, 1000, 100, 1996, 990, 990},
    {"the clock's limits below movetime", 60000, 0, 0, 10000, 100, 1996, 998, 5988},
    {"movetime alone: all of it but 10 ms", -1, 0, 0, 500, 100, -1, 490, 490},
    {"nothing given: no limit", -1, 0, 0, -1, 100, -1, -1, -1},
};

TEST(TimeBudget, ExactCases) {
    for (const BudgetCase &c : BUDGET_CASES) {
        SCOPED_TRACE(c.what);
        ClockValues clock;
        clock.time_left = c.time_left;
        clock.increment = c.increment;
        clock.moves_to_go = c.moves_to_go;
        clock.move_time = c.move_time;
        const TimeBudget b = time_budget(clock, c.overhead);
        EXPECT_EQ(b.share, c.share);
        EXPECT_EQ(b.soft, c.soft);
        EXPECT_EQ(b.hard, c.hard);
    }
}

TEST(TimeBudget, MovetimeKeepsASmallMarginAndNoClockMeansNoLimit) {
    ClockValues clock;
    EXPECT_EQ(time_budget(clock, OVERHEAD_MS).hard, -1);
    EXPECT_EQ(time_budget(clock, OVERHEAD_MS).soft, -1);
    for (long long t : {0LL, 5LL, 10LL, 11LL, 1000LL, 3600000LL}) {
        clock.move_time = t;
        const long long expected = t > MOVE_TIME_MARGIN_MS ? t - MOVE_TIME_MARGIN_MS : 0;
        EXPECT_EQ(time_budget(clock, OVERHEAD_MS).hard, expected) << t;
        EXPECT_EQ(time_budget(clock, OVERHEAD_MS).soft, expected) << t;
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
                const TimeBudget b = time_budget(clock, OVERHEAD_MS);
                const long long usable = left > OVERHEAD_MS ? left - OVERHEAD_MS : 0;
                EXPECT_GE(b.soft, 0);
                EXPECT_LE(b.soft, b.hard);
                EXPECT_LE(b.hard, usable / 2);
                if (moves != 1) { EXPECT_LE(b.hard, usable / 3); }
                // A movetime as well: the smaller limits hold.
                clock.move_time = 20;
                EXPECT_LE(time_budget(clock, OVERHEAD_MS).hard, b.hard < 10 ? b.hard : 10);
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
    static_assert(POLL_GAP_MS + DELAY_MS < OVERHEAD_MS);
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
            const TimeBudget b = time_budget(clock, OVERHEAD_MS);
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
