// Move texts of standard chess: writing SAN and coordinate moves, reading what people and
// programs type (SAN, long algebraic, UCI coordinates).
#pragma once

#include <string_view>

#include "core/rules.h"

// Room for any move text written here, with its terminating zero ("Qh4xe1=Q#" and less).
constexpr int SAN_TEXT_SIZE = 16;
// Longest move text the reader looks at, after trimming blanks; longer ones are unreadable.
constexpr int MOVE_TEXT_MAX_LENGTH = 16;

// Writes a legal move of the position in Standard Algebraic Notation: piece letter (none for
// a pawn), the from-file, from-rank or both when another piece of the kind could also go
// there (file first), 'x' for a capture (a pawn names its file), the target, "=Q" for a
// promotion, "O-O" and "O-O-O" for castling, and "+" for check or "#" for mate. Returns the
// length; a move that is not legal in the position writes "" and returns 0. The text is
// always terminated when size > 0 and cut when it does not fit.
int write_san(const ChessPosition &position, ChessMove move, char *text, int size);

// Writes a move as the coordinates of UCI: "e2e4", "e7e8q", castling as the king's move
// ("e1g1"); a move with from-square 0 is "0000". Returns the length (4 or 5).
int write_coordinate_move(ChessMove move, char *text, int size);

// What reading a move text found.
enum class MoveReading {
    Legal,      // exactly one legal move matches; it is returned
    Ambiguous,  // more than one legal move matches (as "Nd7" with knights on b8 and f6)
    Illegal,    // a well-formed move text that no legal move matches
    Unreadable, // not a move text
};

// Reads a move as a person or a program types it, and returns only legal moves:
// - SAN, with capital piece letters and lower-case files: "Nf3", "exd5", "Qxe7+", "e8=Q",
//   "e8Q", "Nbd7", "R1e2", "Qh4xe1", "Ng1-f3"; a capture's 'x' may be left out or added;
//   a pawn move without a from-file goes straight ahead. A lower-case 'b' is always a file.
// - castling: "O-O", "O-O-O", also written with zeros or lower-case o's.
// - coordinates, in either case, with an optional '-' or 'x' between the squares and an
//   optional promotion letter (with or without '='): "e2e4", "E2E4", "e2-e4", "e7xd8=N",
//   "e7e8q", and castling as the king's two-square move "e1g1".
// Blanks around the text and trailing marks from "+#!?" are ignored, as is a trailing
// "e.p.". A promotion with no piece named becomes a queen. When the text reads both as SAN
// and as coordinates, the moves of both readings count (so "B1c3" with a bishop on e1 and a
// knight on b1 is ambiguous). On Legal, move is the legal move (with its flags).
MoveReading read_move_text(const ChessPosition &position, std::string_view text, ChessMove &move);
