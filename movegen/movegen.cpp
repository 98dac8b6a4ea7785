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

void generate_white_moves() { generate_side<Side::White, Family::Full>(); }
void generate_black_moves() { generate_side<Side::Black, Family::Full>(); }
void generate_white_captures() { generate_side<Side::White, Family::Captures>(); }
void generate_black_captures() { generate_side<Side::Black, Family::Captures>(); }

void generate_white_quiet() {
    generate_side<Side::White, Family::Quiet>();
    if (search_poll_hook != nullptr) search_poll_hook();
}
void generate_black_quiet() { generate_side<Side::Black, Family::Quiet>(); }

void reset_generator_state() { search_poll_hook = nullptr; }
