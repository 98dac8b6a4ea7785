// The characters of move texts on the real board: squares by file letter and rank digit, and
// the letters of the promotion pieces. Every reader of a move text (SAN, coordinates, the
// console's lines, the protocol's moves) names squares and promotions through these.
#pragma once

#include "core/rules.h"

constexpr bool is_file(char c) { return c >= 'a' && c <= 'h'; }
constexpr bool is_rank(char c) { return c >= '1' && c <= '8'; }

// The square of a file letter and a rank digit ("e4" is 55). Plain arithmetic on the
// character codes, also for characters that name no square: callers that have not checked
// them get a number that is no playing square, or one that their legality test refuses.
constexpr int square_of(int file, int rank) { return 10 * (rank - '1' + 2) + (file - 'a' + 1); }

// The piece kind a promotion letter names, in either case (q, r, b, n); None for any other.
constexpr PieceKind promotion_of_letter(char c) {
    switch (c) {
    case 'N':
    case 'n': return PieceKind::Knight;
    case 'B':
    case 'b': return PieceKind::Bishop;
    case 'R':
    case 'r': return PieceKind::Rook;
    case 'Q':
    case 'q': return PieceKind::Queen;
    default: return PieceKind::None;
    }
}
