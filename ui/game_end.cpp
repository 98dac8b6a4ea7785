// Ending the game: the files of the game are written here and nowhere else.
#include "ui/game_end.h"

#include <cstring>

#include "core/print.h"
#include "platform/program_end.h"
#include "platform/signals.h"
#include "ui/pgn.h"
#include "ui/record.h"

void end_game_and_save(Engine &pos) {
    // The files of the game, each written whole or reported on standard error: the record
    // chess.txt, and beside it the same game as standard PGN, chess.pgn.
    write_record_file(pos);
    write_pgn_file(pos);
    end_program(0);
}

void end_game_if_stop_requested(Engine &pos) {
    if (stop_requested()) end_game_and_save(pos);
}

void report_write_error(const char *file_name, int error) {
    print_error("Couldn't write file \"%s\": %s\n", file_name, std::strerror(error));
}
