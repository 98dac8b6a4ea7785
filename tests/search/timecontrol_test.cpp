// Time management: the soft limit between iterations, the settlement of the time pot, and
// the hard limit and interruptions as compute_move meets them.
#include <gtest/gtest.h>

#include <string>

#include "tests/search/root_fixture.h"
#include "tests/support/test_engine.h"
#include "tests/support/test_front_end.h"

using namespace root_test;

namespace {

using TimeTest = RootFixture;

TEST_F(TimeTest, SoftLimitIsAThirdOfPotAndTimeOrTwiceTheMaximum) {
    struct Case {
        double pot;
        int think;
        double max;
        double elapsed;
        int stop;
    };
    const Case cases[] = {
        {0, 150, 150, 50.0, 0},    {0, 150, 150, 50.01, 1},   {-60, 150, 150, 30.0, 0},
        {-60, 150, 150, 30.01, 1}, {900, 150, 150, 300.0, 0}, {900, 150, 150, 300.01, 1},
        {900, 150, 150, 349.0, 1}, {0, 0, 0, 0.0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.elapsed);
        pos.time_pot = c.pot;
        pos.think_seconds = c.think;
        pos.max_time = c.max;
        pos.elapsed_time = c.elapsed;
        EXPECT_EQ(soft_time_limit_reached(pos), c.stop);
    }
}

// A stop between iterations settles the pot by the time saved or overrun; an interruption
// subtracts the difference whatever its sign, and says so even when it is negative.
TEST_F(TimeTest, SoftStopAddsTheSavedTimeAndAnInterruptSubtractsTheDifference) {
    struct Case {
        void (*settle)(SearchThread &);
        double pot;
        int think;
        double elapsed;
        double pot_after;
        const char *line; // the line after "Stopped search after ..."
    };
    const Case cases[] = {
        {settle_time_after_soft_stop, 0, 150, 150, 0, "added 0.000000 to time_pot\n"},
        {settle_time_after_soft_stop, 10, 150, 100, 60, "added 50.000000 to time_pot\n"},
        {settle_time_after_soft_stop, 0, 150, 160.5, -10.5, "subtracted 10.500000 from time_pot\n"},
        {settle_time_after_interrupt, 0, 150, 200, -50, "subtracted 50.000000 from time_pot\n"},
        {settle_time_after_interrupt, 0, 150, 100, 50, "subtracted -50.000000 from time_pot\n"},
        {settle_time_after_interrupt, 5, 150, 150, 5, "subtracted 0.000000 from time_pot\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            std::string(c.settle == settle_time_after_soft_stop ? "soft stop: " : "interrupt: ") +
            c.line);
        platform.console_double.out.clear();
        pos.time_pot = c.pot;
        pos.think_seconds = c.think;
        pos.elapsed_time = c.elapsed;
        c.settle(pos);
        EXPECT_DOUBLE_EQ(pos.time_pot, c.pot_after);
        char stopped[64];
        std::snprintf(stopped, sizeof stopped, "\nStopped search after %f seconds\n", c.elapsed);
        EXPECT_EQ(out(), std::string(stopped) + c.line);
    }
}

// ---- in compute_move --------------------------------------------------------------

// The depths of the completed iterations, and a score lift for one of them.
int iterations_seen = 0;
int lift_after_dmax = 0; // the iteration whose score is lifted, 0 none
void note_iteration(Engine &pos) {
    ++iterations_seen;
    if (pos.DMAX == lift_after_dmax) pos.root_score += 5000;
}

class TimeSearchTest : public RootFixture {
  protected:
    void SetUp() override {
        RootFixture::SetUp();
        iterations_seen = 0;
        lift_after_dmax = 0;
        test_hooks(pos).on_iteration_done = note_iteration;
        pos.castling_allowed = 0;
    }
    ManualClock &clock() { return platform.clock_double; }
};

TEST_F(TimeSearchTest, SoftLimitStopsAfterACompletedIteration) {
    pos.think_seconds = 100000;
    pos.max_time = 0.05; // the soft limit is 0.1 seconds
    clock().step_per_reading = 10;
    compute_move(pos);
    EXPECT_EQ(pos.search_stop, STOP_AND_PLAY);
    EXPECT_GT(pos.elapsed_time, 0.1);
    EXPECT_GE(iterations_seen, 2);
    EXPECT_DOUBLE_EQ(pos.time_pot, 100000 - pos.elapsed_time);
    EXPECT_NE(out().find("\nStopped search after "), std::string::npos);
    EXPECT_NE(out().find("added "), std::string::npos);
    EXPECT_EQ(pos.best_move, (Move{pos.pv_from[1][0], pos.pv_to[1][0]}));
    EXPECT_NE(pos.best_move.from, 0);
}

TEST_F(TimeSearchTest, IterationThatFailedLowIsNeverFollowedByASoftStop) {
    pos.think_seconds = 100000;
    pos.max_time = 0.05;
    clock().step_per_reading = 10;
    compute_move(pos);
    const int plain = iterations_seen;
    const int stopped_dmax = pos.DMAX;
    // The same search once more, with the window of the stopped iteration far too high.
    fresh_program();
    pos.castling_allowed = 0;
    pos.think_seconds = 100000;
    pos.max_time = 0.05;
    clock().reading = 0;
    iterations_seen = 0;
    lift_after_dmax = stopped_dmax - 1;
    test_hooks(pos).on_iteration_done = note_iteration;
    compute_move(pos);
    EXPECT_EQ(iterations_seen, plain + 1);
    EXPECT_EQ(pos.DMAX, stopped_dmax + 1);
    EXPECT_EQ(pos.search_stop, STOP_AND_PLAY);
}

TEST_F(TimeSearchTest, HardLimitInterruptsTheIterationAndSettlesThePot) {
    pos.think_seconds = 150;
    pos.max_time = 150;
    clock().step_per_reading = 1000 * 91; // every reading is 1000 seconds later
    compute_move(pos);
    EXPECT_EQ(pos.search_stop, STOP_AND_PLAY);
    EXPECT_GT(pos.DMAX, 3);
    EXPECT_DOUBLE_EQ(pos.elapsed_time, 1000);
    EXPECT_DOUBLE_EQ(pos.time_pot, -850);
    EXPECT_NE(out().find("\nStopped search after 1000.000000 seconds\n"
                         "subtracted 850.000000 from time_pot\n"),
              std::string::npos);
    EXPECT_NE(pos.best_move.from, 0);
}

TEST_F(TimeSearchTest, EscapeBeforeTheTimeIsUpGivesTheRestToThePot) {
    pos.think_seconds = 150;
    pos.max_time = 150;
    platform.console_double.input.assign(1, 27); // Escape
    platform.console_double.hide_input_polls = 0;
    compute_move(pos);
    EXPECT_EQ(pos.search_stop, STOP_AND_PLAY);
    EXPECT_NE(out().find("\nEscape - search aborted\n"), std::string::npos);
    EXPECT_NE(out().find("subtracted -150.000000 from time_pot\n"), std::string::npos);
    EXPECT_DOUBLE_EQ(pos.time_pot, 150);
    EXPECT_NE(pos.best_move.from, 0);
}

// Every iteration reports more time used than any limit allows.
void spend_much_time(Engine &pos) {
    ++iterations_seen;
    pos.elapsed_time = 1000;
}

TEST_F(TimeSearchTest, NoSoftStopOrSettlementWhileQuiet) {
    struct Case {
        int quiet;
        double pot_after;
    };
    for (Case c : {Case{0, 7 - 850}, Case{1, 7}}) {
        SCOPED_TRACE(c.quiet);
        fresh_program();
        pos.castling_allowed = 0;
        pos.quiet = c.quiet;
        pos.think_seconds = 150;
        pos.max_time = 150;
        pos.time_pot = 7;
        pos.max_search_depth = 3;
        iterations_seen = 0;
        test_hooks(pos).on_iteration_done = spend_much_time;
        compute_move(pos);
        EXPECT_DOUBLE_EQ(pos.time_pot, c.pot_after);
        // Only the quiet search runs to the depth limit.
        EXPECT_EQ(iterations_seen == 3, c.quiet == 1);
    }
}

// Pawns facing pawns on four ranks: every order of their exchanges is a capture line of its
// own, millions of capture nodes for one capture search. The polls inside the capture search
// read the clock; once the time is up the stopped search's capture searches end at once.
TEST_F(TimeSearchTest, FacingPawnMassesEndWithinTheirTime) {
    put_diagram(pos, "4k3/8/pppppppp/pppppppp/PPPPPPPP/PPPPPPPP/8/4K3");
    pos.think_seconds = 1;
    pos.max_time = 1;
    clock().step_per_reading = TICKS_PER_SECOND / 4; // a quarter of a second per reading
    compute_move(pos);
    EXPECT_EQ(pos.search_stop, STOP_AND_PLAY);
    EXPECT_GE(pos.elapsed_time, 1.0);
    EXPECT_LE(pos.elapsed_time, 1.5);
    EXPECT_NE(pos.best_move.from, 0);
}

} // namespace
