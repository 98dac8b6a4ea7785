// corvsec: the build that thinks a fixed number of seconds per move.
#include "ui/game.h"

int main(int argc, char **argv) { run_program(argc, argv, TimeControl::SecondsPerMove); }
