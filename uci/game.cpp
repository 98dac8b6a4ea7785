// Setting up the GUI's game and handing it to the engine.
#include "uci/game.h"

#include <cstring>

#include "core/board.h"
#include "core/engine_position.h"
#include "core/fen.h"
#include "core/history.h"
#include "core/notation.h"
#include "core/san.h"
#include "uci/output.h"

ChessPosition game_position;
ChessPosition game_history[GAME_POSITIONS_KEPT];
int game_plies = 0;
bool game_refused = false;

namespace {

// Longest part of a GUI's word that an info string repeats.
constexpr int WORD_SHOWN = 32;

// The moves after the start, played one by one; the first fault ends them.
void play_moves(Tokens &words) {
    for (std::string_view word = words.next(); !word.empty(); word = words.next()) {
        ChessMove move;
        const MoveText reading = read_protocol_move(game_position, word, move);
        if (reading != MoveText::Legal) {
            send("info string %s move %.*s: go answers 0000 until a position is accepted",
                 reading == MoveText::Malformed ? "malformed" : "illegal",
                 static_cast<int>(word.size() < WORD_SHOWN ? word.size() : WORD_SHOWN),
                 word.data());
            game_refused = true;
            return;
        }
        game_history[game_plies % GAME_POSITIONS_KEPT] = game_position;
        play_move(game_position, move);
        ++game_plies;
    }
}

} // namespace

MoveText read_protocol_move(const ChessPosition &position, std::string_view text, ChessMove &move) {
    if (text.size() != 4 && text.size() != 5) return MoveText::Malformed;
    if (!is_file(text[0]) || !is_rank(text[1]) || !is_file(text[2]) || !is_rank(text[3]))
        return MoveText::Malformed;
    ChessMove wanted;
    wanted.from = static_cast<uint8_t>(square_of(text[0], text[1]));
    wanted.to = static_cast<uint8_t>(square_of(text[2], text[3]));
    if (text.size() == 5) {
        const int code = code_of_kind(position.side_to_move, promotion_of_letter(text[4]));
        if (code == 0) return MoveText::Malformed;
        wanted.promotion = static_cast<uint8_t>(code);
    }
    return find_legal_move(position, wanted, &move) ? MoveText::Legal : MoveText::Illegal;
}

MoveName move_name(ChessMove move) {
    MoveName name;
    write_coordinate_move(move, name.text, sizeof name.text);
    return name;
}

void set_up_game(Tokens &words) {
    // 1. The start: the initial position or a FEN, whose fields run up to "moves".
    ChessPosition start;
    const std::string_view kind = words.next();
    if (kind == "startpos") {
        set_start_position(start);
    } else if (kind == "fen") {
        char fen[FEN_MAX_LENGTH + 2];
        std::size_t length = 0;
        bool too_long = false;
        while (!words.at_end() && words.peek() != "moves") {
            const std::string_view field = words.next();
            if (length + field.size() + 1 > FEN_MAX_LENGTH) too_long = true;
            if (too_long) continue;
            if (length > 0) fen[length++] = ' ';
            std::memcpy(fen + length, field.data(), field.size());
            length += field.size();
        }
        const char *why =
            too_long ? "longer than a FEN can be" : read_fen(std::string_view(fen, length), start);
        if (why != nullptr) {
            send("info string FEN refused (%s): go answers 0000 until a position is accepted", why);
            game_refused = true;
            return;
        }
    } else {
        send("info string position needs startpos or fen: go answers 0000 until a position is "
             "accepted");
        game_refused = true;
        return;
    }
    game_position = start;
    game_plies = 0;
    game_refused = false;
    // 2. The moves, after "moves"; unknown words before it are skipped.
    while (!words.at_end() && words.peek() != "moves") words.next();
    if (words.next() == "moves") play_moves(words);
}

void load_game_for_search(Engine &pos) {
    const int colour = engine_colour_of(game_position);
    clear_position_history(pos);
    // The positions after the side's own earlier moves, oldest first: 1, 3, 5, ... plies
    // back, as far as the game and the kept positions reach.
    int back = game_plies < GAME_POSITIONS_KEPT - 1 ? game_plies : GAME_POSITIONS_KEPT - 1;
    if (back % 2 == 0) --back;
    for (; back >= 1; back -= 2) {
        write_engine_board(game_history[(game_plies - back) % GAME_POSITIONS_KEPT], colour,
                           pos.board);
        record_position(pos);
    }
    load_engine_position(pos, game_position);
}

void reset_uci_game_state() {
    set_start_position(game_position);
    for (ChessPosition &p : game_history) p = game_position;
    game_plies = 0;
    game_refused = false;
}
