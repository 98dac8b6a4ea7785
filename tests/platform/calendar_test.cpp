// Calendar seconds, the random generator and the real tick clock.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/calendar.h"
#include "platform/clock.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"

namespace {

class PlatformCalendar : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override { reset_program_state(pos); }
    void TearDown() override { set_fixed_calendar(-1); }
};

TEST_F(PlatformCalendar, FixedSecondsUntilTheRealCalendarIsRestored) {
    set_fixed_calendar(0);
    EXPECT_EQ(calendar_seconds(), 0);
    set_fixed_calendar(1234567);
    EXPECT_EQ(calendar_seconds(), 1234567);
    set_fixed_calendar(-1);
    long before = static_cast<long>(std::time(nullptr));
    long now = calendar_seconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 5);
}

std::vector<int> draws(unsigned seed, int count) {
    seed_random(seed);
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(next_random());
    return numbers;
}

TEST_F(PlatformCalendar, RandomNumbersRepeatForASeedAndAreNonNegative) {
    // Seed 0 and a seed that would zero a plain xorshift state must still move.
    for (unsigned seed : {0u, 1u, 42u, 0x9E3779B9u, 0xFFFFFFFFu}) {
        std::vector<int> first = draws(seed, 200);
        EXPECT_EQ(first, draws(seed, 200)) << seed;
        for (int n : first) EXPECT_GE(n, 0) << seed;
        EXPECT_NE(first[0], first[1]) << seed;
    }
    EXPECT_NE(draws(1, 5), draws(2, 5));
}

TEST_F(PlatformCalendar, SmallChoicesAreNotAlternating) {
    // Choosing between two book moves by the low bit must not simply alternate.
    std::vector<int> numbers = draws(7, 64);
    int changes = 0;
    for (int i = 1; i < 64; ++i) changes += (numbers[i] & 1) != (numbers[i - 1] & 1);
    EXPECT_LT(changes, 63);
    EXPECT_GT(changes, 0);
}

TEST_F(PlatformCalendar, MonotonicClockCountsNinetyOneTicksPerSecond) {
    TickClock &clock = monotonic_clock();
    int before = clock.ticks();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    int after = clock.ticks();
    // At least 120 ms passed: 10 ticks or more; a unit error would give 0 or thousands.
    EXPECT_GE(after - before, 10);
    EXPECT_GE(before, 0);
}

} // namespace
