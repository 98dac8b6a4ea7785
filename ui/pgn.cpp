// The game as standard PGN, written from the referee's moves.
#include "ui/pgn.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/fen.h"
#include "core/print.h"
#include "core/san.h"
#include "core/version.h"
#include "platform/calendar.h"
#include "platform/files.h"
#include "ui/game_end.h"
#include "ui/referee.h"

namespace {

constexpr const char *PGN_FILE_NAME = "chess.pgn";
constexpr const char *PROGRAM_NAME = "Corvida " CORVIDA_VERSION;
constexpr const char *UNKNOWN = "?"; // the human's name, and the site

// Collects the moves' text in lines of at most PGN_LINE_LENGTH characters.
class MoveLines {
  public:
    MoveLines(std::FILE *out, int &first_error) : file(out), error(first_error) {}
    void add(const char *token) {
        const int n = static_cast<int>(std::strlen(token));
        if (length > 0 && length + 1 + n > PGN_LINE_LENGTH) finish_line();
        if (length > 0) line[length++] = ' ';
        if (length + n > PGN_LINE_LENGTH) return; // no token is that long
        std::memcpy(line + length, token, static_cast<std::size_t>(n));
        length += n;
    }
    void finish_line() {
        line[length] = '\0';
        write_formatted(file, error, "%s\n", line);
        length = 0;
    }

  private:
    std::FILE *file;
    int &error;
    char line[PGN_LINE_LENGTH + 1];
    int length = 0;
};

// Today's date as PGN writes it, YYYY.MM.DD; "????.??.??" when the calendar gives none.
void format_date(char *text, int size) {
    std::time_t now = static_cast<std::time_t>(calendar_seconds());
    std::tm parts;
    if (localtime_r(&now, &parts) == nullptr) {
        std::snprintf(text, static_cast<std::size_t>(size), "????.??.??");
        return;
    }
    std::snprintf(text, static_cast<std::size_t>(size), "%04d.%02d.%02d", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday);
}

void write_tags(Engine &pos, std::FILE *file, int &error, const char *result) {
    char date[32];
    format_date(date, sizeof date);
    const bool program_white = program_side(pos) == Side::White;
    write_formatted(file, error, "[Event \"Casual game\"]\n[Site \"%s\"]\n[Date \"%s\"]\n", UNKNOWN,
                    date);
    write_formatted(file, error, "[Round \"-\"]\n[White \"%s\"]\n[Black \"%s\"]\n",
                    program_white ? PROGRAM_NAME : UNKNOWN, program_white ? UNKNOWN : PROGRAM_NAME);
    write_formatted(file, error, "[Result \"%s\"]\n", result);
    // A game that did not begin at the initial position names the one it began from.
    char fen[FEN_TEXT_SIZE];
    write_fen(referee_start, fen, sizeof fen);
    if (std::strcmp(fen, START_FEN) != 0)
        write_formatted(file, error, "[SetUp \"1\"]\n[FEN \"%s\"]\n", fen);
    write_formatted(file, error, "\n");
}

// The moves in SAN, numbered, then the result.
void write_moves(std::FILE *file, int &error, const char *result) {
    MoveLines lines(file, error);
    ChessPosition position = referee_start;
    for (int i = 0; i < referee_ply_count; ++i) {
        char number[16];
        if (position.side_to_move == Side::White)
            std::snprintf(number, sizeof number, "%d.", position.fullmove_number);
        else if (i == 0)
            std::snprintf(number, sizeof number, "%d...", position.fullmove_number);
        else
            number[0] = '\0';
        if (number[0] != '\0') lines.add(number);
        char san[SAN_TEXT_SIZE];
        if (write_san(position, referee_moves[i], san, sizeof san) == 0) break; // never so
        lines.add(san);
        play_move(position, referee_moves[i]);
    }
    lines.add(result);
    lines.finish_line();
}

// A game file that could not be written must not be taken for this game's: an older regular
// file of that name goes. Anything else of that name (a directory, a FIFO) is left alone.
void remove_older_file(const char *name) {
    struct stat status;
    if (lstat(name, &status) == 0 && S_ISREG(status.st_mode)) unlink(name);
}

} // namespace

void write_pgn_file(Engine &pos) {
    // No game to write: one that ended before its position was settled (at the start-up
    // questions) silently, one that began outside the rules with a message. Either way the
    // chess.txt just written is this game's, and an older chess.pgn beside it goes.
    if (!referee_holds_game) {
        if (referee_started)
            print_error("Couldn't write file \"%s\": the game did not begin from a legal "
                        "position\n",
                        PGN_FILE_NAME);
        remove_older_file(PGN_FILE_NAME);
        return;
    }
    std::FILE *file = open_regular_for_writing(PGN_FILE_NAME);
    if (file == nullptr) {
        print_error("Couldn't open file \"%s\" for writing!\n", PGN_FILE_NAME);
        remove_older_file(PGN_FILE_NAME);
        return;
    }
    int error = 0; // the first write error
    const char *result = game_result_pgn(game_is_over() ? game_result : GameResult::InPlay);
    write_tags(pos, file, error, result);
    write_moves(file, error, result);
    int closing = close_written_file(file);
    if (error == 0) error = closing;
    if (error != 0) report_write_error(PGN_FILE_NAME, error);
}
