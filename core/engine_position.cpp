// Loading a rules position onto the engine's board, and converting moves both ways.
#include "core/engine_position.h"

#include "core/board_sets.h"
#include "core/game_moves.h"

namespace {

// A castling code of either side as the king's squares on the real board, by colour.
struct CastlingOnBoard {
    int code;
    int colour;
    int king_from, king_to;
};
constexpr CastlingOnBoard CASTLINGS[8] = {
    {CASTLE_E1_G1, 1, 25, 27}, {CASTLE_E1_C1, 1, 25, 23}, // the program playing White
    {CASTLE_E8_G8, 1, 95, 97}, {CASTLE_E8_C8, 1, 95, 93}, // its opponent
    {CASTLE_D1_B1, 2, 95, 97}, {CASTLE_D1_F1, 2, 95, 93}, // the program playing Black
    {CASTLE_D8_B8, 2, 25, 27}, {CASTLE_D8_F8, 2, 25, 23}, // its opponent
};

// True for the castling codes of the program's side (129..132), which the board can never
// hold; the opponent's are 1..4.
constexpr bool is_program_code(int code) { return code > OFF_BOARD; }

// True when the side to move is the program's, for the engine's colour.
bool program_to_move(const ChessPosition &position, int colour) {
    return engine_colour_of(position) == colour;
}

// The rights of one colour as the engine's wings.
int wings_of(int rights, Side side) {
    const int short_right = side == Side::White ? WHITE_KING_SIDE : BLACK_KING_SIDE;
    const int long_right = side == Side::White ? WHITE_QUEEN_SIDE : BLACK_QUEEN_SIDE;
    return ((rights & short_right) ? CASTLE_SHORT_WING : 0) |
           ((rights & long_right) ? CASTLE_LONG_WING : 0);
}

} // namespace

void load_engine_position(BoardState &pos, const ChessPosition &position) {
    pos.computer_colour = engine_colour_of(position);
    write_engine_board(position, pos.computer_colour, pos.board);
    rebuild_board_sets(pos);
    pos.castling_wings = wings_of(position.castling, position.side_to_move);
    pos.castling_allowed = pos.castling_wings != 0;
}

ChessMove real_move_of(const ChessPosition &position, Move engine_move, int colour,
                       PieceKind promotion) {
    ChessMove move;
    const bool program = program_to_move(position, colour);
    for (const CastlingOnBoard &c : CASTLINGS) {
        if (c.code == engine_move.from && c.code == engine_move.to && c.colour == colour &&
            is_program_code(c.code) == program) {
            move.from = static_cast<uint8_t>(c.king_from);
            move.to = static_cast<uint8_t>(c.king_to);
            return move;
        }
    }
    if (!is_playing_square(engine_move.from) || !is_playing_square(engine_move.to)) return move;
    move.from = static_cast<uint8_t>(real_square(engine_move.from, colour));
    move.to = static_cast<uint8_t>(real_square(engine_move.to, colour));
    const int piece = position.board[move.from];
    const int last_rank_row =
        kind_of(piece) == PieceKind::Pawn ? (colour_of(piece) == Side::White ? 9 : 2) : 0;
    if (move.to / 10 == last_rank_row)
        move.promotion = static_cast<uint8_t>(code_of_kind(colour_of(piece), promotion));
    return move;
}

Move engine_move_of(const ChessPosition &position, ChessMove move, int colour) {
    if (!is_playing_square(move.from) || !is_playing_square(move.to)) return {0, 0};
    if (kind_of(position.board[move.from]) == PieceKind::King) {
        const bool program = program_to_move(position, colour);
        for (const CastlingOnBoard &c : CASTLINGS) {
            if (is_program_code(c.code) == program && c.colour == colour &&
                c.king_from == move.from && c.king_to == move.to)
                return {c.code, c.code};
        }
    }
    return {real_square(move.from, colour), real_square(move.to, colour)};
}
