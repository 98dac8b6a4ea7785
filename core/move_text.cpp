// Move texts on the real board: a Move as text, and typed or book lines read as Moves.
#include "core/move_text.h"

#include <cstdio>
#include <cstring>

#include "core/board.h"
#include "core/engine_position.h"
#include "core/game_moves.h"
#include "core/notation.h"

namespace {

// Writes one square's two digits as its name on the real board; false for an unknown colour.
bool name_square(BoardState &pos, char tens, char units, char *name) {
    int r = tens - '0', c = units - '0';
    if (pos.computer_colour == 1) {
        name[0] = static_cast<char>('a' + c - 1);
        name[1] = static_cast<char>('0' + r - 1);
    } else if (pos.computer_colour == 2) {
        name[0] = static_cast<char>('a' + 8 - c);
        name[1] = static_cast<char>('0' + 10 - r);
    } else {
        return false;
    }
    return true;
}

bool starts_with(const char *text, const char *word) {
    return std::strncmp(text, word, std::strlen(word)) == 0;
}

bool equals(const char *text, const char *word) { return std::strcmp(text, word) == 0; }

// Castling answers with the human's code for the colour the program plays.
Move castling(BoardState &pos, int code_as_black, int code_as_white) {
    int code = pos.computer_colour == 2 ? code_as_white : code_as_black;
    return {code, code};
}

// The promotion piece named by the letter after the squares, as the human's (Black's) piece
// code; a queen for anything else.
int promotion_for(char letter) {
    const PieceKind kind = promotion_of_letter(letter);
    return kind == PieceKind::None ? BLACK_QUEEN : code_of_kind(Side::Black, kind);
}

// The engine square of two typed characters, unchecked; the board is turned unless the
// program plays White.
int typed_square(BoardState &pos, unsigned char file, unsigned char rank) {
    return real_square(square_of(file, rank), pos.computer_colour == 1 ? 1 : 2);
}

} // namespace

const char *move_to_text(BoardState &pos, int from, int to) {
    // 1. No move.
    if (from == 0) return "?";
    // 2. The human's castling codes.
    if (from >= 1 && from <= 4) {
        std::strcpy(pos.move_text, from % 2 == 1 ? "O-O" : "O-O-O");
        return pos.move_text;
    }
    // 3. The program's castling codes; any other value above 128 keeps the previous text.
    if (from > 128) {
        if (from <= 132) std::strcpy(pos.move_text, from % 2 == 1 ? "O-O" : "O-O-O");
        return pos.move_text;
    }
    // 4. Two squares of two decimal digits each, named pairwise on the real board. A square
    // without exactly two digits has no name.
    if (from < 10 || from > 99 || to < 10 || to > 99) return "?";
    std::snprintf(pos.square_digits, sizeof pos.square_digits, "%d%d", from, to);
    char name[4];
    if (!name_square(pos, pos.square_digits[0], pos.square_digits[1], name) ||
        !name_square(pos, pos.square_digits[2], pos.square_digits[3], name + 2))
        return pos.move_text;
    std::memcpy(pos.move_text, name, sizeof name);
    pos.move_text[4] = '\0';
    return pos.move_text;
}

Move parse_move_text(BoardState &pos, const char *text) {
    if (text == nullptr) text = "";
    // 1. Leading spaces are skipped.
    while (*text == ' ') ++text;

    // 2. The front end's command words (exit and quit may end the program here).
    if (pos.front_end->move_text_command(text)) return {0, 0};

    // 3. Long castling is tested first, so "ooo" is never read as short castling.
    if (starts_with(text, "ooo") || starts_with(text, "OOO") || starts_with(text, "o-o-o") ||
        starts_with(text, "O-O-O"))
        return castling(pos, CASTLE_E8_C8, CASTLE_D8_F8);

    // 4. Short castling: "oo" and "OO" take anything after them, "o-o" and "O-O" nothing.
    if (starts_with(text, "oo") || starts_with(text, "OO") || equals(text, "o-o") ||
        equals(text, "O-O"))
        return castling(pos, CASTLE_E8_G8, CASTLE_D8_B8);

    // 5. Coordinates from the first four characters, unchecked: the legality test refuses
    // what names no listed move. A shorter line names no squares at all.
    pos.promotion_piece = BLACK_QUEEN;
    if (std::strlen(text) < 4) return UNREADABLE_MOVE;
    const auto *c = reinterpret_cast<const unsigned char *>(text);
    const Move move{typed_square(pos, c[0], c[1]), typed_square(pos, c[2], c[3])};

    // 6. The promotion letter, if any.
    pos.promotion_piece = promotion_for(text[4]);
    return move;
}
