// A position of the rules put on the engine's board, and moves between the engine's squares
// and castling codes and the real board's moves: the one translator of both front ends. The
// engine's colour (computer_colour: 1 White, 2 Black with the board turned) is the program's
// side; the UCI front end makes it the side to move, the console keeps it for the game.
#pragma once

#include "core/board.h"
#include "core/board_state.h"
#include "core/rules.h"

// The engine's colour for the position's side to move: 1 White, 2 Black.
constexpr int engine_colour_of(const ChessPosition &position) {
    return position.side_to_move == Side::White ? 1 : 2;
}

// Puts the position on the engine's board for its side to move: computer_colour, the 64
// playing squares (turned for Black), and castling_allowed and castling_wings from that
// side's rights. The board's frame must already stand (set_up_initial_position builds it);
// piece lists and keys are the search's to rebuild.
void load_engine_position(BoardState &pos, const ChessPosition &position);

// The real square of an engine square for the colour (119 - s on the turned board).
constexpr int real_square(int engine_square, int colour) {
    return colour == 2 ? 119 - engine_square : engine_square;
}

// The move of the real board that an engine move of the side to move stands for (the
// program's or its opponent's), with the engine's colour: a castling code of that side
// becomes the king's two-square move, and a pawn reaching its last rank promotes to the
// promotion kind (the engine itself always queens). Only squares and the promotion are set;
// find_legal_move checks the result and gives its flags. A move that names no playing
// squares, or a castling code of the other side, gives the empty move (from 0).
ChessMove real_move_of(const ChessPosition &position, Move engine_move, int colour,
                       PieceKind promotion = PieceKind::Queen);

// The engine move for a real move of the side to move, with the engine's colour: the king's
// two-square move becomes that side's castling code, other squares are turned for Black.
// The promotion piece is dropped (the engine always queens).
Move engine_move_of(const ChessPosition &position, ChessMove move, int colour);
// The same when the side to move is the engine's.
inline Move engine_move_of(const ChessPosition &position, ChessMove move) {
    return engine_move_of(position, move, engine_colour_of(position));
}
