// Single-move tests for moves the search did not generate itself.
#include "movegen/expand.h"
#include "movegen/movegen.h"

namespace {

// Prepares a one-piece expansion of from into row ply; the cursor is left one past the end.
template <Side S> void begin_single(int from) {
    captures_king<S>() = 0;
    move_end<S>() = ply * MOVE_ROW_SIZE;
    gen_from = from;
}

} // namespace

template <Side S> bool move_is_valid(int from, int to) {
    if (!is_playing_square(from) || to < 0 || to >= BOARD_SIZE) return false;
    if (!(board[from] & own_bit<S>) || (board[to] & own_bit<S>)) return false;
    begin_single<S>(from);
    // Full-width plies take the full routine, the capture search the capture routine.
    const bool known = ply < DMAX ? expand_piece<S, Family::Full>(board[from])
                                  : expand_piece<S, Family::Captures>(board[from]);
    if (!known) return false;
    for (int i = ply * MOVE_ROW_SIZE; i < move_end<S>(); ++i)
        if (move_from[i] == from && move_to[i] == to) return true;
    return false;
}

template <Side S> bool quiet_move_is_valid(int from, int to) {
    if (!is_playing_square(from) || to < 0 || to >= BOARD_SIZE) return false;
    if (!(board[from] & own_bit<S>) || board[to] != 0) return false;
    begin_single<S>(from);
    if (!expand_piece<S, Family::Quiet>(board[from])) return false;
    // Every entry starts on from, so the to-square decides.
    for (int i = ply * MOVE_ROW_SIZE; i < move_end<S>(); ++i)
        if (move_to[i] == to) return true;
    return false;
}

template bool move_is_valid<Side::White>(int from, int to);
template bool move_is_valid<Side::Black>(int from, int to);
template bool quiet_move_is_valid<Side::White>(int from, int to);
template bool quiet_move_is_valid<Side::Black>(int from, int to);
