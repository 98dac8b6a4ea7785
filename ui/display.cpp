// The board picture and the text of a move on the real board.
#include "ui/display.h"

#include <cstdio>
#include <cstring>

#include "core/board.h"
#include "core/print.h"

namespace {

constexpr int TEXT_SIZE = 16;
char move_text[TEXT_SIZE];     // the text move_to_text returns; every call reuses it
char square_digits[TEXT_SIZE]; // the two squares as decimal digits (move_to_text)

// Two characters per board entry, indexed by the entry's value 0..22; "" shows nothing.
constexpr const char *entry_picture[23] = {". ", "",   "",   "",   "",   "",   "",   "",
                                           "",   "R ", "N ", "B ", "Q ", "K ", "P ", "",
                                           "",   "p ", "r ", "n ", "b ", "q ", "k "};

// The picture of one board entry: two spaces off the board, nothing for a non-piece value.
const char *picture_of(int entry) {
    if (entry == OFF_BOARD) return "  ";
    if (entry < 0 || entry > 22) return "";
    return entry_picture[entry];
}

// Writes one square's two digits as its name on the real board; false for an unknown colour.
bool name_square(char tens, char units, char *name) {
    int r = tens - '0', c = units - '0';
    if (computer_colour == 1) {
        name[0] = static_cast<char>('a' + c - 1);
        name[1] = static_cast<char>('0' + r - 1);
    } else if (computer_colour == 2) {
        name[0] = static_cast<char>('a' + 8 - c);
        name[1] = static_cast<char>('0' + 10 - r);
    } else {
        return false;
    }
    return true;
}

} // namespace

void reset_display_state() {
    std::memset(move_text, 0, sizeof move_text);
    std::memset(square_digits, 0, sizeof square_digits);
}

void print_board() {
    // Rows 10 (squares 100..109) down to 1 (10..19), columns 0..9: at most 200 characters.
    char picture[256];
    int n = 0;
    for (int row = 10; row >= 1; --row) {
        for (int column = 0; column <= 9; ++column) {
            for (const char *p = picture_of(board[row * 10 + column]); *p; ++p) picture[n++] = *p;
        }
        picture[n++] = '\n';
    }
    picture[n] = '\0';
    print("%s", picture);
}

const char *move_to_text(int from, int to) {
    // 1. No move.
    if (from == 0) return "?";
    // 2. The human's castling codes.
    if (from >= 1 && from <= 4) {
        std::strcpy(move_text, from % 2 == 1 ? "O-O" : "O-O-O");
        return move_text;
    }
    // 3. The program's castling codes; any other value above 128 keeps the previous text.
    if (from > 128) {
        if (from <= 132) std::strcpy(move_text, from % 2 == 1 ? "O-O" : "O-O-O");
        return move_text;
    }
    // 4. Two squares of two decimal digits each, named pairwise on the real board. A square
    // without exactly two digits has no name.
    if (from < 10 || from > 99 || to < 10 || to > 99) return "?";
    std::snprintf(square_digits, sizeof square_digits, "%d%d", from, to);
    char name[4];
    if (!name_square(square_digits[0], square_digits[1], name) ||
        !name_square(square_digits[2], square_digits[3], name + 2))
        return move_text;
    std::memcpy(move_text, name, sizeof name);
    move_text[4] = '\0';
    return move_text;
}
