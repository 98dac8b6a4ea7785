// Sets of playing squares in 64 bits: the bit of each square, the board read into such sets,
// and the lines and steps of the pieces as sets. They let a generator or the evaluation pass
// over a piece or a line that has nothing to find without stepping along it square by square.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/board.h"

// The playing squares as the bits of a 64-bit set: the square on file f and rank r (both
// 1..8) is bit 8 * (r - 1) + f - 1, so a1 is bit 0, h1 bit 7 and h8 bit 63.
struct SquareBits {
    uint64_t of_square[128]; // by square 0..127: the square's bit, 0 off the playing area
    int square_of[64];       // by bit: its playing square
};
constexpr SquareBits make_square_bits() {
    SquareBits t{};
    for (int i = 0; i < 64; ++i) {
        const int s = 21 + 10 * (i / 8) + i % 8;
        t.square_of[i] = s;
        t.of_square[s] = uint64_t{1} << i;
    }
    return t;
}
inline constexpr SquareBits SQUARE_BITS = make_square_bits();

// The bit of square s (any int); 0 for a square off the playing area.
inline uint64_t square_bit(int s) {
    return static_cast<unsigned>(s) < 128u ? SQUARE_BITS.of_square[s] : 0;
}
// The bit index 0..63 of a playing square.
inline int bit_index(int s) { return std::countr_zero(SQUARE_BITS.of_square[s]); }
// The square of the lowest bit of a set that is not empty.
inline int lowest_square(uint64_t set) { return SQUARE_BITS.square_of[std::countr_zero(set)]; }
// The square of the highest bit of a set that is not empty.
inline int highest_square(uint64_t set) {
    return SQUARE_BITS.square_of[63 - std::countl_zero(set)];
}
// Calls visit(bit index) for every square of the set, lowest bit first.
template <class Visit> inline void for_each_bit(uint64_t set, Visit &&visit) {
    for (; set != 0; set &= set - 1) visit(std::countr_zero(set));
}
// Calls visit(square) for every square of the set, lowest bit first.
template <class Visit> inline void for_each_square(uint64_t set, Visit &&visit) {
    for (; set != 0; set &= set - 1) visit(lowest_square(set));
}

// The codes on the 64 playing squares, read from the board at once (codes 0 to 255), and the
// sets of squares whose code is a given one or carries a given bit.
class BoardSquares {
  public:
    BoardSquares() {
#if defined(__SSE2__)
        for (int k = 0; k < 4; ++k) {
            const int *r = board + 21 + 20 * k; // the first of two ranks, the next 10 squares on
            const __m128i low = _mm_packs_epi32(load(r), load(r + 4));
            const __m128i high = _mm_packs_epi32(load(r + 10), load(r + 14));
            rows[k] = _mm_packus_epi16(low, high);
        }
#else
        for (int i = 0; i < 64; ++i) code[i] = board[SQUARE_BITS.square_of[i]];
#endif
    }
    // Squares holding anything.
    uint64_t occupied() const { return ~holding(0); }
    // Squares whose code is code.
    uint64_t holding(int c) const {
#if defined(__SSE2__)
        const __m128i wanted = _mm_set1_epi8(static_cast<char>(c));
        return gather([&](__m128i row) { return _mm_cmpeq_epi8(row, wanted); });
#else
        uint64_t set = 0;
        for (int i = 0; i < 64; ++i) set |= uint64_t{code[i] == c} << i;
        return set;
#endif
    }
    // Squares whose code carries Bit (a power of two below 256).
    template <int Bit> uint64_t with_bit() const {
        static_assert(Bit > 0 && Bit < 256 && (Bit & (Bit - 1)) == 0, "one bit of a byte");
#if defined(__SSE2__)
        // Shifted up to each byte's top bit, which the mask gathers: a 16-bit shift moves the
        // low byte's bits into the high byte only below its top bit.
        constexpr int shift = 7 - std::countr_zero(static_cast<unsigned>(Bit));
        return gather([](__m128i row) { return _mm_slli_epi16(row, shift); });
#else
        constexpr int bit = Bit;
        uint64_t set = 0;
        for (int i = 0; i < 64; ++i) set |= uint64_t{(code[i] & bit) != 0} << i;
        return set;
#endif
    }

  private:
#if defined(__SSE2__)
    __m128i rows[4]; // ranks 1-2, 3-4, 5-6, 7-8: byte 8 * (rank - 1) + file - 1 of the pair
    static __m128i load(const int *p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    }
    // The set of squares whose bytes pass test (a byte of all ones where a square does).
    template <class Test> uint64_t gather(Test &&test) const {
        uint64_t set = 0;
        for (int k = 0; k < 4; ++k)
            set |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(test(rows[k]))))
                   << (16 * k);
        return set;
    }
#else
    int code[64]; // by bit index
#endif
};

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

// The nearest square of a line (direction, from) that is in set, or 0 when none is.
inline int nearest_on_line(int direction, int from_bit, uint64_t set) {
    const uint64_t on_line = STEP_SETS.line[direction][from_bit] & set;
    if (on_line == 0) return 0;
    return rises(direction) ? lowest_square(on_line) : highest_square(on_line);
}
