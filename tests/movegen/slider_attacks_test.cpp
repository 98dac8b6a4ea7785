// The slider attack tables against a walk along the board's lines, and the mobility counts
// the evaluation takes from them.
#include "movegen/slider_attacks.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "movegen/square_sets.h"
#include "movegen_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/test_engine.h"

namespace {

// The bit of square s (any int); 0 for a square off the playing area.
uint64_t square_bit(int s) {
    return static_cast<unsigned>(s) < 128u ? SQUARE_BITS.of_square[s] : 0;
}

// The attacks of a piece moving along lines first..first + 3 from bit index sb, square by
// square on the 10-wide board until the edge or the first occupied square.
uint64_t walked(int first, int sb, uint64_t occupied) {
    uint64_t attacks = 0;
    const int from = SQUARE_BITS.square_of[sb];
    for (int d = first; d < first + 4; ++d) {
        for (int s = from + direction_step[d]; square_bit(s) != 0; s += direction_step[d]) {
            attacks |= square_bit(s);
            if (occupied & square_bit(s)) break;
        }
    }
    return attacks;
}

// A fixed sequence of occupations, from sparse to dense, the same on every run.
uint64_t next_occupation(uint64_t &state, int round) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    uint64_t set = state;
    for (int k = 0; k < round % 3; ++k) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        set &= state;
    }
    return round % 7 == 0 ? set | state : set;
}

} // namespace

// Every square with empty, full and many mixed boards; the square itself may be occupied.
TEST(SliderAttacksTest, TablesGiveTheLinesUpToAndWithTheFirstOccupiedSquare) {
    uint64_t state = 0x2545F4914F6CDD1Dull;
    for (int sb = 0; sb < 64; ++sb) {
        for (int round = 0; round < 300; ++round) {
            const uint64_t occupied = round == 0   ? 0
                                      : round == 1 ? ~uint64_t{0}
                                                   : next_occupation(state, round);
            ASSERT_EQ(rook_attacks(sb, occupied), walked(NORTH, sb, occupied))
                << "rook " << sb << " " << occupied;
            ASSERT_EQ(bishop_attacks(sb, occupied), walked(NORTH_EAST, sb, occupied))
                << "bishop " << sb << " " << occupied;
            // The stored sizes less the squares in a part of the occupied ones.
            const uint64_t own = occupied & next_occupation(state, round + 1);
            ASSERT_EQ(rook_reach_count(sb, occupied, own),
                      count_set_squares(walked(NORTH, sb, occupied) & ~own));
            ASSERT_EQ(bishop_reach_count(sb, occupied, own),
                      count_set_squares(walked(NORTH_EAST, sb, occupied) & ~own));
        }
    }
}

TEST(SliderAttacksTest, CountSetSquares) {
    const struct {
        uint64_t set;
        int count;
    } cases[] = {{0, 0},
                 {1, 1},
                 {uint64_t{1} << 63, 1},
                 {~uint64_t{0}, 64},
                 {0x8100000000000081ull, 4},
                 {0x5555555555555555ull, 32},
                 {0xFFull << 28, 8}};
    for (const auto &c : cases) EXPECT_EQ(count_set_squares(c.set), c.count) << c.set;
}

namespace movegen_test {
namespace {

struct MobilityCase {
    const char *name;
    const char *diagram;
    bool white;
    bool rook; // rook lines, else bishop lines
    int from;
    int count;
};

void PrintTo(const MobilityCase &c, std::ostream *os) { *os << c.name; }

const MobilityCase mobility_cases[] = {
    {"rook: own pawn ends, knight counts", "8/8/8/8/8/8/P7/R1n5", true, true, sq("a1"), 2},
    {"rook on an empty board", "8/8/8/8/3R4/8/8/8", true, true, sq("d4"), 14},
    {"bishop in the corner", "8/8/8/8/8/8/8/B7", true, false, sq("a1"), 7},
    {"bishop boxed in by own pawns", "8/8/8/2P1P3/3B4/2P1P3/8/8", true, false, sq("d4"), 0},
    {"bishop next to four enemies", "8/8/8/2p1p3/3B4/2p1p3/8/8", true, false, sq("d4"), 4},
    {"black rook: own pawn ends, knight counts", "r1N5/p7/8/8/8/8/8/8", false, true, sq("a8"), 2},
    {"black bishop counts white, not black", "8/8/8/2P1p3/3b4/8/8/8", false, false, sq("d4"), 7},
    {"black bishop in the corner", "7b/8/8/8/8/8/8/8", false, false, sq("h8"), 7},
};

class MovegenMobility : public MovegenFixture,
                        public ::testing::WithParamInterface<MobilityCase> {};

// The evaluation's mobility: the squares of the slider table's lines from the piece that do
// not hold one of its own pieces, on the board's sets.
TEST_P(MovegenMobility, SquaresReachedOnTheBoardSets) {
    const MobilityCase &c = GetParam();
    set_up_diagram(pos, c.diagram);
    const uint64_t occupied = pos.white_squares | pos.black_squares;
    const uint64_t own = c.white ? pos.white_squares : pos.black_squares;
    const int sb = bit_index(c.from);
    const uint64_t reached = c.rook ? rook_attacks(sb, occupied) : bishop_attacks(sb, occupied);
    EXPECT_EQ(count_set_squares(reached & ~own), c.count);
    EXPECT_EQ(c.rook ? rook_reach_count(sb, occupied, own) : bishop_reach_count(sb, occupied, own),
              c.count);
}

INSTANTIATE_TEST_SUITE_P(Movegen, MovegenMobility, ::testing::ValuesIn(mobility_cases),
                         test_support::CaseName());

} // namespace
} // namespace movegen_test
