// Sets of playing squares in 64 bits: walks over the squares of a set, and the lines and
// steps of the pieces as sets. They let a generator or the evaluation pass
// over a piece or a line that has nothing to find without stepping along it square by square.
#pragma once

#include <cstdint>

#include "core/board.h"
#include "core/board_sets.h"
#include "movegen/generator_state.h"

// The index of the lowest (highest) bit of a set that is not empty: the bit scan alone,
// without the test for an empty set that std::countr_zero adds. 63 - clz is written as a
// xor, which the compiler folds into the reverse scan.
inline int lowest_bit(uint64_t set) { return __builtin_ctzll(set); }
inline int highest_bit(uint64_t set) { return __builtin_clzll(set) ^ 63; }
// The bit index 0..63 of a playing square, NO_BIT_INDEX for another square of 0..127.
inline int bit_index(int s) { return SQUARE_BITS.bit_of[s]; }
// The square of the lowest bit of a set that is not empty.
inline int lowest_square(uint64_t set) { return SQUARE_BITS.square_of[lowest_bit(set)]; }
// The square of the highest bit of a set that is not empty.
inline int highest_square(uint64_t set) { return SQUARE_BITS.square_of[highest_bit(set)]; }
// Calls visit(bit index) for every square of the set, lowest bit first.
template <class Visit> inline void for_each_bit(uint64_t set, Visit &&visit) {
    for (; set != 0; set &= set - 1) visit(lowest_bit(set));
}

// The eight line directions of the board, in the order of the queen's steps.
enum Direction { NORTH, EAST, WEST, SOUTH, NORTH_EAST, SOUTH_EAST, SOUTH_WEST, NORTH_WEST };
constexpr int DIRECTIONS = 8;
// The board step of each direction.
inline constexpr int direction_step[DIRECTIONS] = {10, 1, -1, -10, 11, -9, -11, 9};
// True for the directions that go to higher bits: their nearest square is the lowest bit.
constexpr bool rises(int direction) { return direction_step[direction] > 0; }

// Set tables by bit index of the starting square: the squares of each line up to the board's
// edge, and the squares a knight or king steps to.
struct StepSets {
    uint64_t line[DIRECTIONS][64];  // [direction][from]: from's line up to the edge
    uint64_t knight[64];            // [from]: the knight's squares
    uint64_t king[64];              // [from]: the king's squares
    uint64_t straight[64];          // [from]: its four straight lines
    uint64_t diagonal[64];          // [from]: its four diagonal lines
    uint8_t length[DIRECTIONS][64]; // [direction][from]: the squares on from's line
    uint8_t distance[64][64];       // [a][b]: king steps from a to b (the larger of the file
                                    // and rank distances)
};
constexpr StepSets make_step_sets() {
    StepSets t{};
    constexpr int jumps[8] = {8, -8, 12, -12, 19, -19, 21, -21};
    for (int b = 0; b < 64; ++b) {
        const int s = SQUARE_BITS.square_of[b];
        for (int d = 0; d < DIRECTIONS; ++d) {
            const int step = direction_step[d];
            for (int q = s + step; q >= 0 && q < 128 && SQUARE_BITS.of_square[q]; q += step) {
                t.line[d][b] |= SQUARE_BITS.of_square[q];
                ++t.length[d][b];
            }
            (d <= SOUTH ? t.straight : t.diagonal)[b] |= t.line[d][b];
            const int q = s + step;
            if (q >= 0 && q < 128) t.king[b] |= SQUARE_BITS.of_square[q];
        }
        for (int c = 0; c < 64; ++c) {
            const int files = b % 8 - c % 8, ranks = b / 8 - c / 8;
            const int f = files < 0 ? -files : files, r = ranks < 0 ? -ranks : ranks;
            t.distance[b][c] = static_cast<uint8_t>(f > r ? f : r);
        }
        for (int step : jumps) {
            const int q = s + step;
            if (q >= 0 && q < 128) t.knight[b] |= SQUARE_BITS.of_square[q];
        }
    }
    return t;
}
inline constexpr StepSets STEP_SETS = make_step_sets();
