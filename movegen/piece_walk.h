// Walking a side's piece list: each distinct square once.
#pragma once

#include <cstdint>

#include "core/piece_list.h"
#include "core/side.h"
#include "movegen/generator_state.h"

// A set of list squares (21..98) as one flag byte per square on the walk's stack frame;
// clearing the 128 flags takes a few wide stores, and each test and insert one load.
struct SquareSet {
    uint8_t flags[128] = {}; // 1 for a square in the set, by square
    // Adds s; false when it was in the set already.
    bool insert(int s) {
        uint8_t &flag = flags[s & 127];
        if (flag) return false;
        flag = 1;
        return true;
    }
};

// Calls handle(square) once for every distinct square of the side's list, in list order,
// until it returns false. The squares already handled are kept in a local SquareSet, so
// nothing needs clearing afterwards.
template <Side S, class Handle> inline void walk_pieces(GeneratorState &pos, Handle &&handle) {
    const int *list = pieces<S>(pos);
    const int n = listed_count<S>(pos);
    SquareSet done;
    for (int i = 0; i < n; ++i) {
        const int s = list[i];
        if (!is_list_square(s) || !done.insert(s)) continue;
        if (!handle(s)) break;
    }
}
