// The game record: the move texts of both sides, written to "chess.txt" at the end.
#include "ui/record.h"

#include <cstdio>
#include <cstring>

#include "core/board.h"
#include "core/print.h"
#include "core/version.h"
#include "platform/files.h"
#include "ui/game_end.h"

char computer_move_text[LAST_GAME_MOVE + 1][RECORD_TEXT_SIZE];
char human_move_text[LAST_GAME_MOVE + 2][RECORD_TEXT_SIZE];

namespace {

constexpr const char *RECORD_FILE_NAME = "chess.txt";
constexpr int COMPUTER_ENTRIES = sizeof computer_move_text / RECORD_TEXT_SIZE;
constexpr int HUMAN_ENTRIES = sizeof human_move_text / RECORD_TEXT_SIZE;
// Highest move number with room in both arrays.
constexpr int LAST_RECORDED_MOVE = COMPUTER_ENTRIES - 1;

// Copies at most RECORD_TEXT_SIZE - 1 characters of text into the entry, terminated.
void store(char (&entry)[RECORD_TEXT_SIZE], const char *text) {
    if (text == nullptr) text = "";
    std::size_t n = std::strlen(text);
    if (n > RECORD_TEXT_SIZE - 1) n = RECORD_TEXT_SIZE - 1;
    std::memcpy(entry, text, n);
    entry[n] = '\0';
}

} // namespace

void reset_record_state() {
    std::memset(computer_move_text, 0, sizeof computer_move_text);
    std::memset(human_move_text, 0, sizeof human_move_text);
}

void store_computer_move_text(int n, const char *text) {
    if (n >= 0 && n < COMPUTER_ENTRIES) store(computer_move_text[n], text);
}

void store_human_move_text(int n, const char *text) {
    if (n >= 0 && n < HUMAN_ENTRIES) store(human_move_text[n], text);
}

void write_record_file(Engine &pos) {
    print(pos, "Writing moves to file \"chess.txt\"\n");
    std::FILE *file = open_regular_for_writing(RECORD_FILE_NAME);
    if (file == nullptr) {
        print_error("Couldn't open file \"chess.txt\" for writing!\n");
        return;
    }

    // The tag lines; the program's name stands at the colour it plays.
    int error = 0; // the first write error
    bool program_white = pos.computer_colour == 1;
    write_formatted(file, error, "[Event \"\"]\n[Site  \"\"]\n[Date \"\"]\n");
    if (program_white)
        write_formatted(file, error, "[White \"Corvida v%s\"]\n[Black \"\"]\n", CORVIDA_VERSION);
    else
        write_formatted(file, error, "[White \"\"]\n[Black \"Corvida v%s\"]\n", CORVIDA_VERSION);
    write_formatted(file, error, "[Result \"\"]\n");

    // One line per move number, White's text first; the bound stays inside both arrays.
    int last = pos.move_number < LAST_RECORDED_MOVE ? pos.move_number : LAST_RECORDED_MOVE;
    for (int i = 1; i <= last; ++i) {
        const char *white = program_white ? computer_move_text[i] : human_move_text[i];
        const char *black = program_white ? human_move_text[i] : computer_move_text[i];
        write_formatted(file, error, "%d. %s %s\n", i, white, black);
    }

    int closing = close_written_file(file);
    if (error == 0) error = closing;
    if (error != 0) report_write_error(RECORD_FILE_NAME, error);
}
