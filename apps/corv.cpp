// corv: the tournament build, with an operator delay and three stages of thinking time.
#include "ui/game.h"

int main(int argc, char **argv) { run_program(argc, argv, TimeControl::Tournament); }
