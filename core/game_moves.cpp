// Playing the game's moves on the board: the program's, the human's, and castling.
#include "core/game_moves.h"

#include "core/board.h"
#include "core/board_sets.h"
#include "core/piece_list.h"

namespace {

// The king's and the rook's squares of one castling.
struct CastlingSquares {
    int king_from, king_to, rook_from, rook_to;
};

// Indexed by code - 1 for the human's codes 1..4 (Black pieces).
constexpr CastlingSquares human_castlings[4] = {
    {95, 97, 98, 96}, // CASTLE_E8_G8
    {95, 93, 91, 94}, // CASTLE_E8_C8
    {94, 92, 91, 93}, // CASTLE_D8_B8
    {94, 96, 98, 95}, // CASTLE_D8_F8
};

// Indexed by code - 129 for the program's codes 129..132 (White pieces).
constexpr CastlingSquares program_castlings[4] = {
    {25, 27, 28, 26}, // CASTLE_E1_G1
    {25, 23, 21, 24}, // CASTLE_E1_C1
    {24, 22, 21, 23}, // CASTLE_D1_B1
    {24, 26, 28, 25}, // CASTLE_D1_F1
};

constexpr bool is_human_castling(int code) { return code >= CASTLE_E8_G8 && code <= CASTLE_D8_F8; }
constexpr bool is_program_castling(int code) {
    return code >= CASTLE_E1_G1 && code <= CASTLE_D1_F1;
}

// A move is played only when it names castling or two playing squares, so that nothing
// outside the playing area is ever written, whatever a book line or a search handed over.
constexpr bool is_castling_half(int s, bool human_codes) {
    return is_program_castling(s) || (human_codes && is_human_castling(s));
}
constexpr bool is_playable(int from, int to, bool human_codes) {
    if (is_castling_half(from, human_codes))
        return is_castling_half(to, human_codes) || is_playing_square(to);
    return is_playing_square(from) && is_playing_square(to);
}

} // namespace

void make_castling(BoardState &pos, int code) {
    if (!is_program_castling(code)) return;
    const CastlingSquares &c = program_castlings[code - CASTLE_E1_G1];
    move_white_piece(pos, c.king_from, c.king_to);
    move_white_piece(pos, c.rook_from, c.rook_to);
    put_on_square(pos, c.king_from, 0);
    put_on_square(pos, c.rook_from, 0);
    put_on_square(pos, c.king_to, WHITE_KING);
    put_on_square(pos, c.rook_to, WHITE_ROOK);
}

void unmake_castling(BoardState &pos, int code) {
    if (!is_program_castling(code)) return;
    const CastlingSquares &c = program_castlings[code - CASTLE_E1_G1];
    move_white_piece(pos, c.king_to, c.king_from);
    move_white_piece(pos, c.rook_to, c.rook_from);
    put_on_square(pos, c.king_to, 0);
    put_on_square(pos, c.rook_to, 0);
    put_on_square(pos, c.rook_from, WHITE_ROOK);
    put_on_square(pos, c.king_from, WHITE_KING);
}

void play_program_move(BoardState &pos, int from, int to) {
    if (!is_playable(from, to, false)) return;
    // 1. A castling code: the king and the rook move, and the right to castle is gone.
    if (is_program_castling(from)) {
        make_castling(pos, from);
        pos.castling_allowed = 0;
        return;
    }
    // 2. An ordinary move; a king move gives up castling, a pawn on the last rank queens.
    if (pos.board[from] == WHITE_KING) pos.castling_allowed = 0;
    int piece = pos.board[from];
    put_on_square(pos, from, 0);
    if (piece == WHITE_PAWN && to > 90) piece = WHITE_QUEEN;
    put_on_square(pos, to, piece);
}

void play_human_move(BoardState &pos, int from, int to) {
    if (!is_playable(from, to, true)) return;
    // The human's castling writes its four squares and their sets, nothing else (no list, no
    // king square).
    if (is_human_castling(from)) {
        const CastlingSquares &c = human_castlings[from - CASTLE_E8_G8];
        put_on_square(pos, c.king_from, 0);
        put_on_square(pos, c.rook_from, 0);
        put_on_square(pos, c.king_to, BLACK_KING);
        put_on_square(pos, c.rook_to, BLACK_ROOK);
        return;
    }
    // The program's castling, as the book replays it.
    if (is_program_castling(from)) {
        make_castling(pos, from);
        pos.castling_allowed = 0;
        return;
    }
    // An ordinary move; a pawn is promoted before it moves, so the new piece arrives.
    int piece = pos.board[from];
    if (piece == BLACK_PAWN && to <= 28) piece = pos.promotion_piece;
    if (piece == WHITE_PAWN && to > 90) piece = WHITE_QUEEN;
    put_on_square(pos, to, piece);
    put_on_square(pos, from, 0);
}
