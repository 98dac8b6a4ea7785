// The board picture.
#pragma once

#include "book/engine.h"

// Prints the internal board, its frame as blanks, through the quiet-gated print.
void print_board(Engine &pos);
