// The squares a rook-like or bishop-like piece attacks from a square, whatever stands on the
// board: one table look-up each, by the occupied squares that can block it (multiplied by a
// number that packs them into an index without collisions).
#pragma once

#include <cstdint>

// One square's entry: the squares whose occupation decides its attacks (the lines without
// their last square), the multiplier, the shift to the index and its part of the table.
struct SliderEntry {
    uint64_t blockers;
    uint64_t multiplier;
    const uint64_t *attacks;
    unsigned shift;
};
// By bit index of the square (a1 = 0); filled before main starts.
extern SliderEntry rook_entries[64];
extern SliderEntry bishop_entries[64];

// The squares a rook on the square of bit sb attacks when occupied holds the pieces: each line
// up to and with its first occupied square.
inline uint64_t rook_attacks(int sb, uint64_t occupied) {
    const SliderEntry &e = rook_entries[sb];
    return e.attacks[((occupied & e.blockers) * e.multiplier) >> e.shift];
}
// The same for a bishop.
inline uint64_t bishop_attacks(int sb, uint64_t occupied) {
    const SliderEntry &e = bishop_entries[sb];
    return e.attacks[((occupied & e.blockers) * e.multiplier) >> e.shift];
}

// Number of squares in a set, without the processor's population count (not in the portable
// instruction set): the bits summed in pairs, nibbles, then bytes.
inline int count_set_squares(uint64_t set) {
    set -= (set >> 1) & 0x5555555555555555ull;
    set = (set & 0x3333333333333333ull) + ((set >> 2) & 0x3333333333333333ull);
    set = (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((set * 0x0101010101010101ull) >> 56);
}
