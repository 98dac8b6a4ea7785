// Test positions written as diagrams of the internal board: rank 8 first, '/' between
// ranks, digits for runs of empty squares, upper case for White (the program).
#pragma once

#include <string>
#include <vector>

#include "core/board.h"
#include "tests/support/test_engine.h"

namespace test_support {

// Internal square of a name such as "e4": a1 = 21, h8 = 98.
constexpr int sq(const char *name) { return 10 * (name[1] - '1' + 2) + (name[0] - 'a' + 1); }

// Name of an internal playing square: 21 = "a1", 98 = "h8".
inline std::string square_name(int s) {
    return std::string{char('a' + s % 10 - 1), char('1' + s / 10 - 2)};
}

// The square on the same file of the rank turned top to bottom (a1 <-> a8); playing squares only.
constexpr int mirror_square(int s) { return (11 - s / 10) * 10 + s % 10; }

// Piece code of a diagram letter; 0 for any other character.
inline int code_of_letter(char c) {
    static const std::string letters = "RNBQKPprnbqk";
    static constexpr int codes[12] = {WHITE_ROOK,   WHITE_KNIGHT, WHITE_BISHOP, WHITE_QUEEN,
                                      WHITE_KING,   WHITE_PAWN,   BLACK_PAWN,   BLACK_ROOK,
                                      BLACK_KNIGHT, BLACK_BISHOP, BLACK_QUEEN,  BLACK_KING};
    const std::size_t i = letters.find(c);
    return i == std::string::npos ? 0 : codes[i];
}

// Empties the 64 playing squares; the frame around them stays as it is.
inline void clear_playing_squares(Engine &pos) {
    for (int s = 21; s <= 98; ++s)
        if (is_playing_square(s)) pos.board[s] = 0;
}

// Empties the playing squares and places the diagram's pieces; the frame, the castling
// entries and the piece lists are left as they are.
inline void put_diagram(Engine &pos, const std::string &diagram) {
    clear_playing_squares(pos);
    int rank = 8, file = 1;
    for (char c : diagram) {
        if (c == '/') {
            --rank;
            file = 1;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else {
            if (rank >= 1 && file <= 8) pos.board[10 * (rank + 1) + file] = code_of_letter(c);
            ++file;
        }
    }
}

// The frame of OFF_BOARD entries that set_up_initial_position leaves, with the diagram's
// pieces on it; the piece lists are not rebuilt here.
inline void place_diagram_pieces(Engine &pos, const std::string &diagram) {
    set_up_initial_position(pos);
    put_diagram(pos, diagram);
}

// The diagram turned top to bottom with the colours exchanged: the mirror position.
inline std::string mirrored(const std::string &diagram) {
    std::vector<std::string> ranks{""};
    for (char c : diagram) {
        if (c == '/')
            ranks.emplace_back();
        else if (c >= 'a' && c <= 'z')
            ranks.back() += char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            ranks.back() += char(c - 'A' + 'a');
        else
            ranks.back() += c;
    }
    std::string out;
    for (auto r = ranks.rbegin(); r != ranks.rend(); ++r) out += (out.empty() ? "" : "/") + *r;
    return out;
}

} // namespace test_support
