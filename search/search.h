// The full-width alpha-beta search, the capture search, and playing moves inside them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/board.h"
#include "core/board_sets.h"
#include "core/game_moves.h"
#include "core/material.h"
#include "core/piece_list.h"
#include "core/side.h"
#include "search/keys.h"
#include "search/score.h"
#include "search/search_thread.h"

// What a move played inside the search needs to be taken back.
struct MoveUndo {
    int from, to;            // the move's squares, or one castling code in both
    int moving;              // code of the moving piece before the move (a pawn stays a pawn)
    int captured;            // code found on the to-square, 0 for none
    uint64_t saved_key;      // position key before the move
    uint64_t saved_pawn_key; // pawn key before the move
    int material;            // material before the move
    int material_offset;     // debug builds: material minus the board's material before the move
    uint64_t enemy_squares;  // the other side's colour set before the move
};

// Each routine is written once as a template on the side to move; the white_ and black_
// names are its two entry points for callers that are not templates themselves.

// Plays a move of the side on board, piece list, the board's sets and keys; returns the new
// material. White's form also plays a castling code (129..132 in both halves); material is
// then unchanged.
template <Side S>
int make_search_move(SearchThread &pos, int from, int to, int material, MoveUndo &undo);
// Takes the move back, on the board's sets too, and restores both keys.
template <Side S> void unmake_search_move(SearchThread &pos, const MoveUndo &undo);

// Full-width nodes, called with the side's own improving bound first: White's alpha and
// beta, Black's beta and alpha.
template <Side S> int search_node(SearchThread &pos, int own_bound, int other_bound, int material);
// Capture-search nodes, entered from outside the capture search (a fresh count to its polls).
template <Side S> int quiesce_node(SearchThread &pos, int own_bound, int other_bound, int material);
// Transposition-table look-ahead after a move, without searching it.
template <Side S> int lookahead_node(SearchThread &pos, int own_bound, int other_bound);

inline int make_search_move_white(SearchThread &pos, int from, int to, int material,
                                  MoveUndo &undo) {
    return make_search_move<Side::White>(pos, from, to, material, undo);
}
inline int make_search_move_black(SearchThread &pos, int from, int to, int material,
                                  MoveUndo &undo) {
    return make_search_move<Side::Black>(pos, from, to, material, undo);
}
inline void unmake_search_move_white(SearchThread &pos, const MoveUndo &undo) {
    unmake_search_move<Side::White>(pos, undo);
}
inline void unmake_search_move_black(SearchThread &pos, const MoveUndo &undo) {
    unmake_search_move<Side::Black>(pos, undo);
}
inline int search_white(SearchThread &pos, int alpha, int beta, int material) {
    return search_node<Side::White>(pos, alpha, beta, material);
}
inline int search_black(SearchThread &pos, int beta, int alpha, int material) {
    return search_node<Side::Black>(pos, beta, alpha, material);
}
inline int quiesce_white(SearchThread &pos, int alpha, int beta, int material) {
    return quiesce_node<Side::White>(pos, alpha, beta, material);
}
inline int quiesce_black(SearchThread &pos, int beta, int alpha, int material) {
    return quiesce_node<Side::Black>(pos, beta, alpha, material);
}
inline int lookahead_white(SearchThread &pos, int alpha, int beta) {
    return lookahead_node<Side::White>(pos, alpha, beta);
}
inline int lookahead_black(SearchThread &pos, int beta, int alpha) {
    return lookahead_node<Side::Black>(pos, beta, alpha);
}

// The material after the side plays from-to, read from the board without playing the move:
// what make_search_move returns for it.
template <Side S> inline int material_after_move(SearchThread &pos, int from, int to, int material);
// What playing from-to and taking it back leaves changed: the piece list's entries and the king
// square, as the two list updates of make_search_move and unmake_search_move leave them (a
// stale entry of the to-square ahead of the mover's takes the from-square).
template <Side S> inline void play_and_take_back_in_list(SearchThread &pos, int from, int to);

// Puts the move at the head of row ply and copies row ply + 1 behind it.
void update_pv(SearchThread &pos, int from, int to);

// Debug builds: recomputes lists, keys and material from scratch and compares them with
// the incremental ones; aborts with a message on a difference. No-op in release builds.
// This form checks the piece lists, the king squares and both keys.
void check_search_consistency(SearchThread &pos, int material);
// The same, and also that material minus the board's material (by the current piece_value)
// equals material_offset, the difference fixed before the move. make_search_move and
// unmake_search_move run this after every move and take-back.
void check_search_consistency(SearchThread &pos, int material, int material_offset);
#ifndef NDEBUG
// Debug builds: material of the board by the current piece_value, White minus Black.
int board_material(SearchThread &pos);
#endif

// Playing a move inside the search and taking it back; defined here so that the full-width
// and the capture search play their moves without a call.
template <Side S>
inline int make_search_move(SearchThread &pos, int from, int to, int material, MoveUndo &undo) {
    undo.from = from;
    undo.to = to;
    undo.saved_key = pos.position_key;
    undo.saved_pawn_key = pos.pawn_key;
    undo.material = material;
    undo.enemy_squares = side_squares<other<S>>(pos);
#ifndef NDEBUG
    undo.material_offset = material - board_material(pos);
#endif
    if constexpr (S == Side::White) {
        // Castling: king and rook move, the keys are recomputed, material stays.
        if (from > 128) {
            undo.moving = undo.captured = 0;
            make_castling(pos, from);
            compute_keys(pos);
#ifndef NDEBUG
            check_search_consistency(pos, material, undo.material_offset);
#endif
            return material;
        }
    }
    constexpr int pawn = pawn_code<S>, queen = queen_code<S>;
    constexpr int enemy_pawn = pawn_code<other<S>>;
    // 1. The moving and the captured piece.
    // As indexes of 64 bits: each serves several tables.
    const std::ptrdiff_t moving = pos.board[from];
    const std::ptrdiff_t captured = pos.board[to];
    undo.moving = static_cast<int>(moving);
    undo.captured = static_cast<int>(captured);
    // 2. The piece list (and the king square).
    move_piece<S>(pos, from, to);
    // 3. The board.
    pos.board[from] = 0;
    pos.board[to] = moving;
    // 4. The position key: the mover leaves from, the captured piece leaves to.
    pos.position_key ^= key_table[moving][from] ^ key_table[captured][to] ^ key_table[moving][to];
    // 5. A captured pawn leaves the pawn key.
    if (captured == enemy_pawn) pos.pawn_key ^= key_table[enemy_pawn][to];
    // 6. A pawn moves in the pawn key, and promotes to a queen on the last rank.
    if (moving == pawn) {
        pos.pawn_key ^= key_table[pawn][from] ^ key_table[pawn][to];
        const bool promotes = S == Side::White ? to > 90 : to < 31;
        if (promotes) {
            pos.board[to] = queen;
            material += sign<S> * (pos.piece_value[queen] - pos.piece_value[pawn]);
            pos.position_key ^= key_table[pawn][to] ^ key_table[queen][to];
            pos.pawn_key ^= key_table[pawn][to];
        }
    }
    // 7. The board's sets: the mover leaves from, the captured piece leaves to, and what
    // stands there now arrives.
    const uint64_t from_bit = SQUARE_BITS.of_square[from], to_bit = SQUARE_BITS.of_square[to];
    pos.code_squares[0] ^= from_bit;
    pos.code_squares[moving] ^= from_bit;
    pos.code_squares[captured] ^= to_bit;
    pos.code_squares[pos.board[to]] ^= to_bit;
    side_squares<other<S>>(pos) &= ~to_bit;
    side_squares<S>(pos) ^= from_bit | to_bit;
    // 8. The captured piece's value.
    material += sign<S> * pos.piece_value[captured];
#ifndef NDEBUG
    check_search_consistency(pos, material, undo.material_offset);
#endif
    return material;
}

template <Side S> inline void unmake_search_move(SearchThread &pos, const MoveUndo &undo) {
    if (S == Side::White && undo.from > 128) {
        unmake_castling(pos, undo.from);
    } else {
        move_piece<S>(pos, undo.to, undo.from);
        const uint64_t from_bit = SQUARE_BITS.of_square[undo.from];
        const uint64_t to_bit = SQUARE_BITS.of_square[undo.to];
        pos.code_squares[pos.board[undo.to]] ^= to_bit;
        pos.code_squares[undo.captured] ^= to_bit;
        pos.code_squares[undo.moving] ^= from_bit;
        pos.code_squares[0] ^= from_bit;
        side_squares<S>(pos) ^= from_bit | to_bit;
        side_squares<other<S>>(pos) = undo.enemy_squares;
        pos.board[undo.to] = undo.captured;
        pos.board[undo.from] = undo.moving;
    }
    pos.position_key = undo.saved_key;
    pos.pawn_key = undo.saved_pawn_key;
#ifndef NDEBUG
    check_search_consistency(pos, undo.material, undo.material_offset);
#endif
}

template <Side S>
inline int material_after_move(SearchThread &pos, int from, int to, int material) {
    if constexpr (S == Side::White)
        if (from > 128) return material; // castling
    constexpr int pawn = pawn_code<S>, queen = queen_code<S>;
    const bool promotes = S == Side::White ? to > 90 : to < 31;
    if (pos.board[from] == pawn && promotes)
        material += sign<S> * (pos.piece_value[queen] - pos.piece_value[pawn]);
    return material + sign<S> * pos.piece_value[pos.board[to]];
}

template <Side S> inline void play_and_take_back_in_list(SearchThread &pos, int from, int to) {
    if constexpr (S == Side::White)
        if (from > 128) return; // castling: its take-back restores both pieces' entries
    move_piece_and_back<S>(pos, from, to);
}
