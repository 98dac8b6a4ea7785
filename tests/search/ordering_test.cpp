// Tests of the next-move picker, the history counters and the killer seeding.
#include <gtest/gtest.h>

#include <vector>

#include "movegen/movestack.h"
#include "search/ordering.h"
#include "search/search_state.h"
#include "tests/support/test_engine.h"
#include "ui/program_state.h"

namespace {

class OrderingTest : public ::testing::Test {
  public:
    TestEngine test_engine;
    Engine &pos = test_engine.engine;

  protected:
    void SetUp() override {
        reset_program_state(pos);
        fill_history_increments();
    }
};

TEST_F(OrderingTest, HistoryIncrementsByRemainingDepth) {
    struct Case {
        int depth, increment;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 16}, {16, 32768}, {17, 65536}, {63, 65536}};
    for (const Case &c : cases) EXPECT_EQ(history_increment[c.depth], c.increment) << c.depth;
}

TEST_F(OrderingTest, PickerOrder) {
    // Scores of the list at the start of the row, and the indices (within the row) that the
    // picker hands out, one call per entry.
    struct Case {
        const char *name;
        int row;
        std::vector<int> scores;
        std::vector<int> picks;
    };
    const Case cases[] = {
        {"single entry", 2, {7}, {0}},
        {"ties go to the lower index", 2, {5, 9, 9, 5}, {1, 2, 0, 3}},
        {"falling order", 5, {22100, 29000, 26900, 0}, {1, 2, 0, 3}},
        {"zero scores in list order", 1, {0, 0, 0}, {0, 1, 2}},
        {"scores at -16384 or below are skipped", 3, {-16384, 4, -20000, 3}, {1, 3}},
    };
    for (const Case &c : cases) {
        reset_program_state(pos);
        pos.ply = c.row;
        const int first = c.row * MOVE_ROW_SIZE;
        const int last = first + static_cast<int>(c.scores.size()) - 1;
        for (std::size_t i = 0; i < c.scores.size(); ++i) pos.move_score[first + i] = c.scores[i];
        // A stale better score behind the list is covered by the end mark.
        pos.move_score[last + 1] = 30000;
        for (int expected : c.picks) {
            int chosen = pick_next_move(pos, last);
            EXPECT_EQ(chosen - first, expected) << c.name;
            EXPECT_EQ(pos.move_score[chosen], -32768) << c.name;
        }
        EXPECT_EQ(pos.move_score[last + 1], 2147483647) << c.name;
    }
}

TEST_F(OrderingTest, FullLastRowPutsTheEndMarkIntoTheSpareEntry) {
    pos.ply = MOVE_STACK_ROWS - 1;
    const int first = pos.ply * MOVE_ROW_SIZE;
    for (int i = 0; i < MOVE_ROW_SIZE; ++i) pos.move_score[first + i] = i % 7;
    int chosen = pick_next_move(pos, MOVE_STACK_SIZE - 1);
    EXPECT_EQ(chosen, first + 6);
    EXPECT_EQ(pos.move_score[MOVE_STACK_SIZE], 2147483647);
}

TEST_F(OrderingTest, PickerStaysInsideTheStackWhenAskedTooOften) {
    pos.ply = 4;
    const int first = 4 * MOVE_ROW_SIZE;
    pos.move_score[first] = 10;
    EXPECT_EQ(pick_next_move(pos, first), first);
    // The list is used up; the answer is still an entry of the row.
    EXPECT_EQ(pick_next_move(pos, first), first);
    // A bound beyond the stack is pulled back to its last entry.
    EXPECT_EQ(pick_next_move(pos, MOVE_STACK_SIZE + 500), first);
    EXPECT_EQ(pos.move_score[MOVE_STACK_SIZE], 2147483647);
}

TEST_F(OrderingTest, RaiseHistory) {
    struct Case {
        int remaining, before, after;
    };
    // The horizon gains nothing; only the low 30 bits of a sum remain.
    const Case cases[] = {
        {0, 10, 10}, {5, 0, 16}, {20, 3, 65539}, {1, 0x3FFFFFFF, 0}, {16, 0x3FFF8000, 0},
    };
    for (const Case &c : cases) {
        pos.ply = 2;
        pos.DMAX = pos.ply + c.remaining;
        pos.history_table[35][55] = c.before;
        raise_history(pos, 35, 55);
        EXPECT_EQ(pos.history_table[35][55], c.after) << c.remaining << " " << c.before;
    }
}

TEST_F(OrderingTest, RaiseHistoryIgnoresCastlingCodes) {
    pos.ply = 2;
    pos.DMAX = 8;
    raise_history(pos, 129, 129);
    raise_history(pos, -127, -127);
    raise_history(pos, 25, 129);
    for (int from = 0; from < 128; ++from)
        for (int to = 0; to < 128; ++to) ASSERT_EQ(pos.history_table[from][to], 0);
}

TEST_F(OrderingTest, AgeHistoryDividesTheSquaresUpTo98) {
    struct Case {
        int from, to, before, after;
    };
    const Case cases[] = {
        {35, 55, 15, 1},  {35, 56, 7, 0},   {0, 0, 64, 8},      {98, 98, 800, 100},
        {99, 20, 64, 64}, {20, 99, 64, 64}, {127, 127, 64, 64}, // outside the aged squares
    };
    for (const Case &c : cases) pos.history_table[c.from][c.to] = c.before;
    age_history(pos);
    for (const Case &c : cases)
        EXPECT_EQ(pos.history_table[c.from][c.to], c.after) << c.from << "-" << c.to;
}

TEST_F(OrderingTest, SeedKillersCopiesTheRootVariation) {
    const int line[][2] = {{35, 55}, {85, 65}, {22, 43}, {0, 0}, {31, 41}};
    for (int i = 0; i < 5; ++i) {
        pos.pv_from[1][i] = line[i][0];
        pos.pv_to[1][i] = line[i][1];
    }
    pos.killer_from[0] = pos.killer_from[6] = 77;
    seed_killers(pos, 5);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(pos.killer_from[i], line[i - 1][0]) << i;
        EXPECT_EQ(pos.killer_to[i], line[i - 1][1]) << i;
    }
    // Entries behind the end of the variation are copied too; the slots beyond count are not.
    EXPECT_EQ(pos.killer_from[5], 31);
    EXPECT_EQ(pos.killer_from[0], 77);
    EXPECT_EQ(pos.killer_from[6], 77);
}

TEST_F(OrderingTest, SeedKillersStopsAtTheLastSlot) {
    for (int i = 0; i < 65; ++i) pos.pv_from[1][i] = 20 + i;
    seed_killers(pos, 64);
    EXPECT_EQ(pos.killer_from[63], 20 + 62);
}

} // namespace
