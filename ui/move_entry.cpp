// Move entry: the console's command words and the human's acceptable moves.
#include "ui/move_entry.h"

#include <cstdio>
#include <cstring>

#include "core/game_moves.h"
#include "core/print.h"
#include "movegen/movegen.h"
#include "movegen/movestack.h"
#include "search/search_state.h"
#include "ui/game_end.h"
#include "ui/referee.h"

Move human_move;
Move human_legal_moves[HUMAN_LEGAL_MOVES_SIZE];
int human_legal_count;

namespace {

bool starts_with(const char *text, const char *word) {
    return std::strncmp(text, word, std::strlen(word)) == 0;
}

bool equals(const char *text, const char *word) { return std::strcmp(text, word) == 0; }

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

bool castling_open(Engine &pos, const HumanCastling &c) {
    if (pos.board[c.king] != BLACK_KING || pos.board[c.rook] != BLACK_ROOK) return false;
    for (int s : c.empty)
        if (s != 0 && pos.board[s] != 0) return false;
    return true;
}

} // namespace

void reset_move_entry_state() {
    human_move = {0, 0};
    for (Move &m : human_legal_moves) m = {0, 0};
    human_legal_count = 0;
}

bool handle_command(Engine &pos, const char *text) {
    // exit and quit, whatever follows them, write the record and end the program.
    if (starts_with(text, "exit") || starts_with(text, "quit")) end_game_and_save(pos);
    if (!starts_with(text, "help")) return false;
    print_always("\nEnter moves in algebraic notation, e.g e2e4\n");
    print_always("For kingside castling, enter O-O\n");
    print_always("For queenside castling, enter O-O-O\n\n");
    print_always("To quit game, enter exit. Corvida will then write the\n");
    print_always("current game into the files \"chess.txt\" and \"chess.pgn\", then exit\n");
    print_always("To take back your last move and my reply, enter undo or remove\n");
    print_always("To promote to another piece than a queen, add its letter (r, b, n): e7e8n\n");
    print_always("Standard notation works too: Nf3, exd5, Qxe7+, e8=Q, 0-0, e2-e4\n");
    return true;
}

void build_human_legal_moves(Engine &pos) {
    // 1. Black's full list of the current position, in generation order.
    rebuild_piece_lists(pos);
    generate_black_moves(pos);
    human_legal_count = 0;
    int first = pos.ply * MOVE_ROW_SIZE;
    for (int i = first; i <= pos.black_move_end && i < first + MOVE_ROW_SIZE; ++i) {
        if (i < 0 || i >= MOVE_STACK_SIZE) break;
        human_legal_moves[human_legal_count++] = {pos.move_from[i], pos.move_to[i]};
    }

    // 2. The castlings whose squares allow them.
    for (const HumanCastling &c : human_castlings)
        if (castling_open(pos, c)) human_legal_moves[human_legal_count++] = {c.code, c.code};

    // 3. With the referee: only the moves it finds legal stay, and its captures en passant,
    // which the engine never generates, are added.
    if (!referee_holds_game) return;
    int kept = 0;
    for (int i = 0; i < human_legal_count; ++i)
        if (referee_allows_human(pos, human_legal_moves[i]))
            human_legal_moves[kept++] = human_legal_moves[i];
    human_legal_count = kept;
    for (int i = 0; i < referee_legal.count && human_legal_count < HUMAN_LEGAL_MOVES_SIZE; ++i) {
        const ChessMove &m = referee_legal.moves[i];
        if (m.flags & MOVE_EN_PASSANT) human_legal_moves[human_legal_count++] = engine_move(pos, m);
    }
}

bool is_legal_human_move() { return is_listed_human_move(human_move); }

bool is_listed_human_move(Move move) {
    if (move.from == 0 || !names_human_squares(move)) return false;
    for (int i = 0; i < human_legal_count && i < HUMAN_LEGAL_MOVES_SIZE; ++i)
        if (human_legal_moves[i] == move) return true;
    return false;
}

Move read_human_move(Engine &pos, const char *text) {
    // 1. The console's own reading, commands included, comes first.
    human_move = parse_move_text(pos, text);
    if (is_legal_human_move()) return human_move;
    // 2. Otherwise the move as people type it: SAN, long algebraic, capitals.
    Move typed;
    if (referee_reads_human_move(pos, text, typed)) human_move = typed;
    return human_move;
}

const char *human_move_record_text(Engine &pos, Move move, char (&text)[RECORD_TEXT_SIZE]) {
    std::snprintf(text, sizeof text, "%s", move_to_text(pos, move.from, move.to));
    ChessMove real;
    if (!referee_human_move(pos, move, real) || real.promotion == 0) return text;
    char letter = 0;
    switch (kind_of(real.promotion)) {
    case PieceKind::Rook: letter = 'r'; break;
    case PieceKind::Bishop: letter = 'b'; break;
    case PieceKind::Knight: letter = 'n'; break;
    default: break; // a queen, the promotion without a letter
    }
    const std::size_t length = std::strlen(text);
    if (letter != 0 && length + 1 < sizeof text) {
        text[length] = letter;
        text[length + 1] = '\0';
    }
    return text;
}

bool is_take_back_word(const char *text) {
    if (text == nullptr) return false;
    return equals(text, "undo") || equals(text, "UNDO") || equals(text, "remove") ||
           equals(text, "REMOVE");
}
