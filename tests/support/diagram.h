// Test positions written as diagrams of the internal board: rank 8 first, '/' between
// ranks, digits for runs of empty squares, upper case for White (the program).
#pragma once

#include <string>

#include "core/board.h"

namespace test_support {

// Internal square of a name such as "e4": a1 = 21, h8 = 98.
constexpr int sq(const char *name) { return 10 * (name[1] - '1' + 2) + (name[0] - 'a' + 1); }

// Piece code of a diagram letter; 0 for any other character.
inline int code_of_letter(char c) {
    static const std::string letters = "RNBQKPprnbqk";
    static constexpr int codes[12] = {WHITE_ROOK,   WHITE_KNIGHT, WHITE_BISHOP, WHITE_QUEEN,
                                      WHITE_KING,   WHITE_PAWN,   BLACK_PAWN,   BLACK_ROOK,
                                      BLACK_KNIGHT, BLACK_BISHOP, BLACK_QUEEN,  BLACK_KING};
    const std::size_t i = letters.find(c);
    return i == std::string::npos ? 0 : codes[i];
}

// Empties the playing squares of the frame set_up_initial_position left and places the
// diagram's pieces; the piece lists are not rebuilt here.
inline void place_diagram_pieces(const std::string &diagram) {
    set_up_initial_position(); // the frame of OFF_BOARD entries
    for (int s = 21; s <= 98; ++s)
        if (is_playing_square(s)) board[s] = 0;
    int rank = 8, file = 1;
    for (char c : diagram) {
        if (c == '/') {
            --rank;
            file = 1;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else {
            if (rank >= 1 && file <= 8) board[10 * (rank + 1) + file] = code_of_letter(c);
            ++file;
        }
    }
}

} // namespace test_support
