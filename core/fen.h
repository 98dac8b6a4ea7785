// Forsyth-Edwards Notation: reading a position from a FEN text and writing one.
#pragma once

#include <string_view>

#include "core/rules.h"

// Room for any FEN this program writes, with its terminating zero.
constexpr int FEN_TEXT_SIZE = 112;
// Longest text the reader looks at; a longer one is refused.
constexpr int FEN_MAX_LENGTH = 256;

// Reads a FEN: placement, side to move, castling, en-passant square and the two clocks,
// separated by spaces or tabs (any number, before and after too). The clocks may be left
// out (0 and 1); a full-move number of 0 is read as 1. On success fills position, returns
// nullptr; otherwise returns the reason and leaves position as it was. Refused: malformed
// fields, anything after the full-move number, and what settle_position refuses. Silently
// dropped: castling rights whose king and rook are not on their squares, and an
// en-passant square that no double push of the side that just moved can have left.
const char *read_fen(std::string_view text, ChessPosition &position);

// Writes the position's FEN into text (size bytes, always terminated when size > 0) and
// returns its full length; the text is cut when it does not fit.
int write_fen(const ChessPosition &position, char *text, int size);

// The initial position's FEN.
constexpr const char *START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
