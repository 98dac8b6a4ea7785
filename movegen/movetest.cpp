// Single-move tests for moves the search did not generate itself.
#include "movegen/expand.h"
#include "movegen/movegen.h"

namespace {

// Prepares a one-piece expansion of from into row ply; the cursor is left one past the end.
template <Side S> void begin_single(GeneratorState &pos, int from) {
    captures_king<S>(pos) = 0;
    move_end<S>(pos) = pos.ply * MOVE_ROW_SIZE;
    pos.gen_from = from;
}

} // namespace

template <Side S> bool move_is_valid(GeneratorState &pos, int from, int to) {
    if (!is_playing_square(from) || to < 0 || to >= BOARD_SIZE) return false;
    if (!(pos.board[from] & own_bit<S>) || (pos.board[to] & own_bit<S>)) return false;
    begin_single<S>(pos, from);
    // Full-width plies take the full routine, the capture search the capture routine.
    const bool known = pos.ply < pos.DMAX ? expand_piece<S, Family::Full>(pos, pos.board[from])
                                          : expand_piece<S, Family::Captures>(pos, pos.board[from]);
    if (!known) return false;
    for (int i = pos.ply * MOVE_ROW_SIZE; i < move_end<S>(pos); ++i)
        if (pos.move_from[i] == from && pos.move_to[i] == to) return true;
    return false;
}

template <Side S> bool quiet_move_is_valid(GeneratorState &pos, int from, int to) {
    if (!is_playing_square(from) || to < 0 || to >= BOARD_SIZE) return false;
    if (!(pos.board[from] & own_bit<S>) || pos.board[to] != 0) return false;
    begin_single<S>(pos, from);
    if (!expand_piece<S, Family::Quiet>(pos, pos.board[from])) return false;
    // Every entry starts on from, so the to-square decides.
    for (int i = pos.ply * MOVE_ROW_SIZE; i < move_end<S>(pos); ++i)
        if (pos.move_to[i] == to) return true;
    return false;
}

template bool move_is_valid<Side::White>(GeneratorState &pos, int from, int to);
template bool move_is_valid<Side::Black>(GeneratorState &pos, int from, int to);
template bool quiet_move_is_valid<Side::White>(GeneratorState &pos, int from, int to);
template bool quiet_move_is_valid<Side::Black>(GeneratorState &pos, int from, int to);
