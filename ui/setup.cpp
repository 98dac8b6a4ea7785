// The position set-up dialogue: every square of the real board, who moves first, the move
// number.
#include "ui/setup.h"

#include <cstring>

#include "core/board.h"
#include "core/board_sets.h"
#include "core/move_text.h"
#include "core/print.h"
#include "core/rules.h"
#include "platform/console.h"
#include "platform/program_end.h"
#include "platform/text.h"
#include "ui/input.h"
#include "ui/record.h"

namespace {

constexpr int ANSWER_BUFFER_SIZE = 8;
constexpr int HIGHEST_MOVE_NUMBER = LAST_GAME_MOVE - 1; // the record holds 512 program moves

// Internal piece code for a real colour letter ('w' or 'b') and a piece letter, or 0 for an
// unknown answer. The pieces of the program's colour get the internal White codes.
int answer_code(Engine &pos, char colour, char piece) {
    static constexpr char letters[] = "rnbqkp";
    // Indexed by the piece letter's position in letters.
    static constexpr int white_codes[6] = {WHITE_ROOK,  WHITE_KNIGHT, WHITE_BISHOP,
                                           WHITE_QUEEN, WHITE_KING,   WHITE_PAWN};
    static constexpr int black_codes[6] = {BLACK_ROOK,  BLACK_KNIGHT, BLACK_BISHOP,
                                           BLACK_QUEEN, BLACK_KING,   BLACK_PAWN};
    if (colour != 'w' && colour != 'b') return 0;
    const char *found = piece ? std::strchr(letters, piece) : nullptr;
    if (!found) return 0;
    int index = static_cast<int>(found - letters);
    bool programs_piece = (colour == 'w') == (pos.computer_colour == 1);
    return programs_piece ? white_codes[index] : black_codes[index];
}

// Reads keys until 'y' or 'n'. A line end typed right behind the answer ("\n" or "\r\n")
// is consumed with it, so that a script's "n\n" answers like a single key press.
int read_yes_no(Engine &pos) {
    int key;
    do {
        key = read_input_key(pos);
        if (key < 0) end_program(0);
    } while (key != 'y' && key != 'n');
    if (console->peek_key() == '\r') console->read_key();
    if (console->peek_key() == '\n') console->read_key();
    return key;
}

// Asks for one square until the answer is empty or two characters long.
void ask_square(Engine &pos, int square) {
    put_on_square(pos, square, 0);
    char answer[ANSWER_BUFFER_SIZE];
    for (;;) {
        print(pos, "Piece for square %s\b\b ? e.g. wr, bb, bk\n",
              move_to_text(pos, square, square));
        read_input_line(pos, answer, sizeof answer);
        std::size_t length = std::strlen(answer);
        if (length == 0) return;
        if (length == 2) {
            put_on_square(pos, square, answer_code(pos, answer[0], answer[1]));
            return;
        }
        print(pos, "eh?\n");
    }
}

} // namespace

bool set_up_position(Engine &pos) {
    print(pos, "Setup a position? (y/n)\n");
    if (read_yes_no(pos) == 'n') return false;
    print(pos,
          pos.computer_colour == 1 ? "computer is playing white\n" : "computer is playing black\n");

    // Real a1, b1, ..., h8: internal 21 upwards, or 98 downwards on the turned board.
    for (int i = 21; i <= 98; ++i) {
        int square = pos.computer_colour == 2 ? 119 - i : i;
        if (!is_playing_square(square) || pos.board[square] == OFF_BOARD) continue;
        ask_square(pos, square);
    }

    print(pos, "Computer to move first? (y/n)\n");
    int program_first = read_yes_no(pos) == 'y';
    // By the parity rule the program moves first on an even number when it plays White.
    pos.move_number = (program_first == (pos.computer_colour == 1)) ? 20 : 21;

    print(pos, "Enter move number\n");
    char answer[ANSWER_BUFFER_SIZE];
    read_input_line(pos, answer, sizeof answer);
    int entered = leading_integer(answer);
    // Into 0..511 with the parity of the number entered, which decides who moves first.
    if (entered < 0) entered = entered & 1;
    if (entered > HIGHEST_MOVE_NUMBER) entered = HIGHEST_MOVE_NUMBER - 1 + (entered & 1);
    pos.move_number = entered;
    return true;
}

const char *unplayable_position_reason(Engine &pos) {
    ChessPosition p;
    clear_position(p);
    read_engine_board(p, pos.board, pos.computer_colour);
    const bool human_first = (pos.computer_colour == 2) == (pos.move_number % 2 == 0);
    const bool white_first = human_first == (pos.computer_colour == 2);
    p.side_to_move = white_first ? Side::White : Side::Black;
    p.castling = ALL_CASTLING_RIGHTS;
    return settle_position(p);
}

void set_up_playable_position(Engine &pos) {
    // What the dialogue may change, as start-up left it.
    int saved_board[BOARD_SIZE];
    std::memcpy(saved_board, pos.board, sizeof saved_board);
    const int saved_move_number = pos.move_number;
    while (set_up_position(pos)) {
        const char *reason = unplayable_position_reason(pos);
        if (reason == nullptr) return;
        print(pos, "This position cannot be played: %s.\n", reason);
        for (int s = 0; s < BOARD_SIZE; ++s)
            if (is_playing_square(s)) put_on_square(pos, s, saved_board[s]);
        pos.move_number = saved_move_number;
    }
}
