// corvsec: the build that thinks a fixed number of seconds per move.
#include <memory>

#include "book/engine.h"
#include "ui/console_book.h"
#include "ui/game.h"

namespace {

// Under the banner: what this program is for and what its first questions ask.
constexpr const char FIRST_SCREEN_NOTE[] =
    "corvsec thinks about as long per move as you tell it: a game at your pace.\n"
    "Press n to start from the usual position (y lets you set up a position first),\n"
    "then give the seconds it may think per move: 5 makes a quick game, more a\n"
    "stronger one. Moves are typed as e2e4, Nf3 or O-O; help shows how, exit saves the\n"
    "game to chess.txt and chess.pgn and ends it.\n"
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
    run_program(pos, argc, argv, TimeControl::SecondsPerMove);
}
