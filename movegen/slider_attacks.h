// The squares a rook-like or bishop-like piece attacks from a square, whatever stands on the
// board: one table look-up each, by the occupied squares that can block it (multiplied by a
// number that packs them into an index without collisions).
#pragma once

#include <cstdint>

// One square's entry: the squares whose occupation decides its attacks (the lines without
// their last square), the multiplier, the shift to the index, its part of the table and its
// part of the table of the attack sets' sizes.
struct SliderEntry {
    uint64_t blockers;
    uint64_t multiplier;
    const uint64_t *attacks;
    const uint8_t *counts; // by index: the number of squares in attacks[index]
    unsigned shift;
    unsigned index(uint64_t occupied) const {
        return static_cast<unsigned>(((occupied & blockers) * multiplier) >> shift);
    }
};
// By bit index of the square (a1 = 0); filled before main starts.
extern SliderEntry rook_entries[64];
extern SliderEntry bishop_entries[64];

// The squares a rook on the square of bit sb attacks when occupied holds the pieces: each line
// up to and with its first occupied square.
inline uint64_t rook_attacks(int sb, uint64_t occupied) {
    const SliderEntry &e = rook_entries[sb];
    return e.attacks[e.index(occupied)];
}
// The same for a bishop.
inline uint64_t bishop_attacks(int sb, uint64_t occupied) {
    const SliderEntry &e = bishop_entries[sb];
    return e.attacks[e.index(occupied)];
}

// The number of squares of the entry's attacks that are not in own: the stored size of the
// set less its few squares in own (only first occupied squares of lines can be).
inline int reached_outside(const SliderEntry &e, uint64_t occupied, uint64_t own) {
    const unsigned i = e.index(occupied);
    int n = e.counts[i];
    for (uint64_t mine = e.attacks[i] & own; mine != 0; mine &= mine - 1) --n;
    return n;
}
// The squares a rook on the square of bit sb attacks that are not in own; likewise a bishop.
inline int rook_reach_count(int sb, uint64_t occupied, uint64_t own) {
    return reached_outside(rook_entries[sb], occupied, own);
}
inline int bishop_reach_count(int sb, uint64_t occupied, uint64_t own) {
    return reached_outside(bishop_entries[sb], occupied, own);
}

// Number of squares in a set, without the processor's population count (not in the portable
// instruction set): the bits summed in pairs, nibbles, then bytes.
inline int count_set_squares(uint64_t set) {
    set -= (set >> 1) & 0x5555555555555555ull;
    set = (set & 0x3333333333333333ull) + ((set >> 2) & 0x3333333333333333ull);
    set = (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((set * 0x0101010101010101ull) >> 56);
}
