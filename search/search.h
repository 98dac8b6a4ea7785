// The full-width alpha-beta search, the capture search, and playing moves inside them.
#pragma once

#include <cstdint>

#include "core/side.h"

// What a move played inside the search needs to be taken back.
struct MoveUndo {
    int from, to;            // the move's squares, or one castling code in both
    int moving;              // code of the moving piece before the move (a pawn stays a pawn)
    int captured;            // code found on the to-square, 0 for none
    uint64_t saved_key;      // position key before the move
    uint64_t saved_pawn_key; // pawn key before the move
    int material;            // material before the move
    int material_offset;     // debug builds: material minus the board's material before the move
};

// Each routine is written once as a template on the side to move; the white_ and black_
// names are its two entry points for callers that are not templates themselves.

// Plays a move of the side on board, piece list and keys; returns the new material. White's
// form also plays a castling code (129..132 in both halves); material is then unchanged.
template <Side S> int make_search_move(int from, int to, int material, MoveUndo &undo);
// Takes the move back and restores both keys.
template <Side S> void unmake_search_move(const MoveUndo &undo);

// Full-width nodes, called with the side's own improving bound first: White's alpha and
// beta, Black's beta and alpha.
template <Side S> int search_node(int own_bound, int other_bound, int material);
// Capture-search nodes, entered from outside the capture search (a fresh node budget).
template <Side S> int quiesce_node(int own_bound, int other_bound, int material);
// Transposition-table look-ahead after a move, without searching it.
template <Side S> int lookahead_node(int own_bound, int other_bound);

inline int make_search_move_white(int from, int to, int material, MoveUndo &undo) {
    return make_search_move<Side::White>(from, to, material, undo);
}
inline int make_search_move_black(int from, int to, int material, MoveUndo &undo) {
    return make_search_move<Side::Black>(from, to, material, undo);
}
inline void unmake_search_move_white(const MoveUndo &undo) {
    unmake_search_move<Side::White>(undo);
}
inline void unmake_search_move_black(const MoveUndo &undo) {
    unmake_search_move<Side::Black>(undo);
}
inline int search_white(int alpha, int beta, int material) {
    return search_node<Side::White>(alpha, beta, material);
}
inline int search_black(int beta, int alpha, int material) {
    return search_node<Side::Black>(beta, alpha, material);
}
inline int quiesce_white(int alpha, int beta, int material) {
    return quiesce_node<Side::White>(alpha, beta, material);
}
inline int quiesce_black(int beta, int alpha, int material) {
    return quiesce_node<Side::Black>(beta, alpha, material);
}
inline int lookahead_white(int alpha, int beta) { return lookahead_node<Side::White>(alpha, beta); }
inline int lookahead_black(int beta, int alpha) { return lookahead_node<Side::Black>(beta, alpha); }

// The front end's answer to a capture search that used up its node budget (set-up positions
// with many pieces facing each other): the console polls there as the search would, so that
// time is kept in such searches too. Null: nothing.
extern void (*capture_search_overran_hook)(); // installed by the front end
// Puts the capture search's budget back and removes its hook.
void reset_capture_search_state();

// Puts the move at the head of row ply and copies row ply + 1 behind it.
void update_pv(int from, int to);

// Debug builds: recomputes lists, keys and material from scratch and compares them with
// the incremental ones; aborts with a message on a difference. No-op in release builds.
// This form checks the piece lists, the king squares and both keys.
void check_search_consistency(int material);
// The same, and also that material minus the board's material (by the current piece_value)
// equals material_offset, the difference fixed before the move. make_search_move and
// unmake_search_move run this after every move and take-back.
void check_search_consistency(int material, int material_offset);
