// The slider attack tables against a walk along the board's lines.
#include "movegen/slider_attacks.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "movegen/square_sets.h"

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
