// Move entry: typed and book lines into moves of the internal board, and the human's moves.
#include "ui/move_entry.h"

#include <cstring>

#include "core/game_moves.h"
#include "core/print.h"
#include "movegen/movegen.h"
#include "movegen/movestack.h"
#include "search/search_state.h"
#include "ui/record.h"

Move human_move;
Move human_legal_moves[HUMAN_LEGAL_MOVES_SIZE];
int human_legal_count;

namespace {

bool starts_with(const char *text, const char *word) {
    return std::strncmp(text, word, std::strlen(word)) == 0;
}

bool equals(const char *text, const char *word) { return std::strcmp(text, word) == 0; }

// Castling answers with the human's code for the colour the program plays.
Move castling(int code_as_black, int code_as_white) {
    int code = computer_colour == 2 ? code_as_white : code_as_black;
    return {code, code};
}

// The promotion piece named by the letter after the squares; a queen for anything else.
int promotion_for(char letter) {
    switch (letter) {
    case 'r':
    case 'R': return BLACK_ROOK;
    case 'b':
    case 'B': return BLACK_BISHOP;
    case 'n':
    case 'N': return BLACK_KNIGHT;
    default: return BLACK_QUEEN;
    }
}

// A human castling code in both halves, or two playing squares.
bool names_human_squares(Move m) {
    if (m.from >= CASTLE_E8_G8 && m.from <= CASTLE_D8_F8) return m.to == m.from;
    return is_playing_square(m.from) && is_playing_square(m.to);
}

// Castling entries of the human: king and rook on their squares and the squares between empty.
struct HumanCastling {
    int code, king, rook;
    int empty[3]; // 0 ends the list
};
constexpr HumanCastling human_castlings[4] = {
    {CASTLE_E8_G8, 95, 98, {97, 96, 0}},
    {CASTLE_E8_C8, 95, 91, {92, 93, 94}},
    {CASTLE_D8_F8, 94, 98, {97, 96, 95}},
    {CASTLE_D8_B8, 94, 91, {92, 93, 0}},
};

bool castling_open(const HumanCastling &c) {
    if (board[c.king] != BLACK_KING || board[c.rook] != BLACK_ROOK) return false;
    for (int s : c.empty)
        if (s != 0 && board[s] != 0) return false;
    return true;
}

} // namespace

void reset_move_entry_state() {
    human_move = {0, 0};
    for (Move &m : human_legal_moves) m = {0, 0};
    human_legal_count = 0;
}

Move parse_move_text(const char *text) {
    if (text == nullptr) text = "";
    // 1. Leading spaces are skipped.
    while (*text == ' ') ++text;

    // 2. exit and quit, whatever follows them, write the record and end the program.
    if (starts_with(text, "exit") || starts_with(text, "quit")) write_game_record();

    // 3. help.
    if (starts_with(text, "help")) {
        print_always("\nEnter moves in algebraic notation, e.g e2e4\n");
        print_always("For kingside castling, enter O-O\n");
        print_always("For queenside castling, enter O-O-O\n\n");
        print_always("To quit game, enter exit. Corvida will then write the\n");
        print_always("current game into a file, \"chess.txt\", then exit\n");
        return {0, 0};
    }

    // 4. Long castling is tested first, so "ooo" is never read as short castling.
    if (starts_with(text, "ooo") || starts_with(text, "OOO") || starts_with(text, "o-o-o") ||
        starts_with(text, "O-O-O"))
        return castling(CASTLE_E8_C8, CASTLE_D8_F8);

    // 5. Short castling: "oo" and "OO" take anything after them, "o-o" and "O-O" nothing.
    if (starts_with(text, "oo") || starts_with(text, "OO") || equals(text, "o-o") ||
        equals(text, "O-O"))
        return castling(CASTLE_E8_G8, CASTLE_D8_B8);

    // 6. Coordinates from the first four characters, unchecked: the legality test refuses
    // what names no listed move. A shorter line names no squares at all.
    promotion_piece = BLACK_QUEEN;
    if (std::strlen(text) < 4) return UNREADABLE_MOVE;
    const auto *c = reinterpret_cast<const unsigned char *>(text);
    Move move;
    if (computer_colour == 1) {
        move.from = c[0] + 10 * c[1] - 566;
        move.to = c[2] + 10 * c[3] - 566;
    } else {
        move.from = 685 - c[0] - 10 * c[1];
        move.to = 685 - c[2] - 10 * c[3];
    }

    // 7. The promotion letter, if any.
    promotion_piece = promotion_for(text[4]);
    return move;
}

void build_human_legal_moves() {
    // 1., 2. Black's full list of the current position, in generation order.
    rebuild_piece_lists();
    generate_black_moves();
    human_legal_count = 0;
    int first = ply * MOVE_ROW_SIZE;
    for (int i = first; i <= black_move_end && i < first + MOVE_ROW_SIZE; ++i) {
        if (i < 0 || i >= MOVE_STACK_SIZE) break;
        human_legal_moves[human_legal_count++] = {move_from[i], move_to[i]};
    }

    // 3. The castlings whose squares allow them.
    for (const HumanCastling &c : human_castlings)
        if (castling_open(c)) human_legal_moves[human_legal_count++] = {c.code, c.code};
}

int is_legal_human_move() {
    if (human_move.from == 0 || !names_human_squares(human_move)) return 0;
    for (int i = 0; i < human_legal_count && i < HUMAN_LEGAL_MOVES_SIZE; ++i)
        if (human_legal_moves[i] == human_move) return 1;
    return 0;
}

bool is_take_back_word(const char *text) {
    if (text == nullptr) return false;
    return equals(text, "undo") || equals(text, "UNDO") || equals(text, "remove") ||
           equals(text, "REMOVE");
}
