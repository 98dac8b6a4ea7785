// The six whole-side generators: every move, captures with last-rank pushes, quiet moves.
#include "movegen/movegen.h"

#include "movegen/expand.h"
#include "movegen/piece_walk.h"

void (*search_poll_hook)() = nullptr;

namespace {

// Expands every listed piece of the side into row ply, each square once, and closes the
// list so that the side's cursor holds its last entry. The full and capture families stop
// after the piece that found a capture of the enemy king.
template <Side S, Family F> void generate_side() {
    captures_king<S>() = 0;
    move_end<S>() = ply * MOVE_ROW_SIZE;
    walk_pieces<S>([](int s) {
        gen_from = s;
        expand_piece<S, F>(board[s]);
        if constexpr (F == Family::Quiet)
            return true;
        else
            return captures_king<S>() == 0;
    });
    --move_end<S>();
}

} // namespace

template <Side S> void generate_moves() { generate_side<S, Family::Full>(); }
template <Side S> void generate_captures() { generate_side<S, Family::Captures>(); }
template <Side S> void generate_quiet() {
    generate_side<S, Family::Quiet>();
    if constexpr (S == Side::White)
        if (search_poll_hook != nullptr) search_poll_hook();
}

template void generate_moves<Side::White>();
template void generate_moves<Side::Black>();
template void generate_captures<Side::White>();
template void generate_captures<Side::Black>();
template void generate_quiet<Side::White>();
template void generate_quiet<Side::Black>();

void reset_generator_state() { search_poll_hook = nullptr; }
