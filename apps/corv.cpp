// corv: the tournament build, with an operator delay and three stages of thinking time.
#include <memory>

#include "book/engine.h"
#include "ui/console_book.h"
#include "ui/game.h"

namespace {

// Under the banner: what this program is for and what its first questions ask.
constexpr const char FIRST_SCREEN_NOTE[] =
    "corv is the tournament build: about three minutes per move, less from move 41\n"
    "and again from move 71. Press n to start from the usual position (y lets you set\n"
    "up a position first), then give the operator delay: the seconds you need to pass\n"
    "each move to and from the board (5 to 30), which it takes off its own time.\n"
    "Moves are typed as e2e4, Nf3 or O-O; help shows how, exit saves the game to\n"
    "chess.txt and chess.pgn and ends it.\n"
    "In a set-up the move number decides who moves first, whatever you answer to\n"
    "\"Computer to move first?\": the program begins on an even number when it plays\n"
    "White, on an odd one when it plays Black.\n\n";

} // namespace

int main(int argc, char **argv) {
    // The program's one engine, on the heap: its caches are megabytes.
    const auto engine = std::make_unique_for_overwrite<Engine>();
    Engine &pos = *engine;
    first_screen_note = FIRST_SCREEN_NOTE;
    book_beside_program = true;
    run_program(pos, argc, argv, TimeControl::Tournament);
}
