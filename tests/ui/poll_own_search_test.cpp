// The search poll during the program's own search: the clock on every 16th call, the
// hard time limit, and the Escape key from a terminal or a pipe.
#include <gtest/gtest.h>

#include <string>

#include "core/print.h"
#include "platform/doubles.h"
#include "search/search_state.h"
#include "search/timecontrol.h"
#include "tests/support/test_engine.h"
#include "ui/poll.h"
#include "ui/program_state.h"

namespace {

// Drives search_poll with a scripted console and a hand-set clock, then checks the engine's
// elapsed_time, last_clock and search_stop. SetUp resets the program state and hides the input; a
// test then sets the time budget or types a key, and polls directly or through poll_at, which puts
// poll_count back to 0 so that the clock is read. Clock readings are in ticks, 91 to the second.
class TimePollTest : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        pos.quiet = 0;
        keys().hide_input_polls = 1000000; // no key unless a test types one
    }
    // One poll that reads the clock at the reading, from last_clock 0.
    void poll_at(int reading) {
        poll_count = 0;
        clock().reading = reading;
        search_poll(pos);
    }
    ScriptedConsole &keys() { return platform.console_double; }
    ManualClock &clock() { return platform.clock_double; }

    PlatformDoubles platform;
};

TEST_F(TimePollTest, HardLimitStopsOnceThePotAndTheMoveTimeAreUsed) {
    struct Case {
        double pot;
        int think;
        int reading; // ticks since the search started
        int stop;
    };
    // The limit is time_pot plus think_seconds, and reaching it exactly does not stop the search:
    // with -60 and 150, 8190 ticks (90 s) goes on and 8200 stops.
    const Case cases[] = {
        {0, 150, 150 * 91, 0},       {0, 150, 150 * 91 + 10, 1}, {-60, 150, 90 * 91, 0},
        {-60, 150, 90 * 91 + 10, 1}, {900, 150, 1050 * 91, 0},   {900, 150, 1050 * 91 + 10, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reading);
        pos.search_stop = SEARCH_GOES_ON;
        pos.elapsed_time = 0;
        // Without this, a case with a smaller reading than the one before would look like a clock
        // that went back.
        pos.last_clock = 0;
        pos.time_pot = c.pot;
        pos.think_seconds = c.think;
        poll_at(c.reading);
        EXPECT_DOUBLE_EQ(pos.elapsed_time, c.reading / 91.0);
        EXPECT_EQ(pos.last_clock, c.reading);
        EXPECT_EQ(pos.search_stop, c.stop);
    }
}

TEST_F(TimePollTest, StepsBelowTenTicksAddUp) {
    pos.think_seconds = 150;
    poll_at(9);
    EXPECT_EQ(pos.elapsed_time, 0);
    // last_clock stays at 0 while the step is too short to count, so the nine ticks are not lost:
    // at reading 10 the step is 10, and at 19 it is 9 and waits again.
    EXPECT_EQ(pos.last_clock, 0);
    poll_at(10);
    EXPECT_DOUBLE_EQ(pos.elapsed_time, 10 / 91.0);
    EXPECT_EQ(pos.last_clock, 10);
    poll_at(19);
    EXPECT_DOUBLE_EQ(pos.elapsed_time, 10 / 91.0);
    EXPECT_EQ(pos.last_clock, 10);
}

TEST_F(TimePollTest, ClockThatGoesBackIsReportedAndTheIntervalDropped) {
    pos.think_seconds = 150;
    pos.last_clock = 5000;
    pos.elapsed_time = 3;
    poll_at(100);
    EXPECT_EQ(keys().out, "Clock() cycle detected - coping..\n");
    EXPECT_EQ(pos.last_clock, 100);
    EXPECT_DOUBLE_EQ(pos.elapsed_time, 3);
    EXPECT_EQ(pos.search_stop, SEARCH_GOES_ON);
    // From the new reading on, time is counted again.
    poll_at(191);
    // 191 - 100 = 91 ticks, one second on top of the 3 that were kept.
    EXPECT_DOUBLE_EQ(pos.elapsed_time, 4);
}

TEST_F(TimePollTest, ClockIsReadOnEverySixteenthPoll) {
    pos.think_seconds = 150;
    clock().step_per_reading = 1;
    // Each poll adds 16 to poll_count, and the clock is read when it stands at 0: the first poll
    // reads 1, the sixteenth brings the count back to 0, and the seventeenth reads 2.
    for (int call = 0; call < 16; ++call) search_poll(pos);
    EXPECT_EQ(clock().reading, 1);
    EXPECT_EQ(poll_count, 0);
    search_poll(pos);
    EXPECT_EQ(clock().reading, 2);
    EXPECT_EQ(poll_count, 16);
}

TEST_F(TimePollTest, EscapeAbortsTheSearchOtherKeysAreDropped) {
    struct Case {
        const char *what;
        bool interactive;
        int choosing;
        const char *typed;
        int stop;
        std::size_t unread; // input left for the prompts
    };
    // A key at the terminal is taken out of the input whether or not it stops the search, while
    // the piped line keeps its five characters for the prompts.
    const Case cases[] = {
        {"Escape at the terminal", true, 0, "\x1b", 1, 0},
        {"another key at the terminal", true, 0, "x", 0, 0},
        {"Escape while choosing the assumed move", true, 1, "\x1b", 0, 0},
        {"Escape from a pipe", false, 0, "\x1b", 1, 0},
        {"a typed-ahead line in a pipe", false, 0, "e2e4\n", 0, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reset_program_state(pos);
        keys().out.clear();
        keys().input = c.typed;
        keys().position = 0;
        keys().hide_input_polls = 0;
        keys().interactive = c.interactive;
        choosing_assumed_move = c.choosing;
        pos.think_seconds = 150;
        search_poll(pos);
        EXPECT_EQ(pos.search_stop, c.stop);
        EXPECT_EQ(keys().unread(), c.unread);
        EXPECT_EQ(keys().out, c.stop ? "\nEscape - search aborted\n" : "");
    }
}

TEST_F(TimePollTest, KeysAreOnlyLookedAtWhenTheClockIsRead) {
    keys().input.assign(1, 27); // Escape
    keys().hide_input_polls = 0;
    pos.think_seconds = 150;
    poll_count = 16;
    search_poll(pos);
    EXPECT_EQ(pos.search_stop, SEARCH_GOES_ON);
    EXPECT_EQ(keys().unread(), 1u);
    EXPECT_EQ(poll_count, 32);
}

} // namespace
