// The board picture.
#pragma once

// Prints the internal board, its frame as blanks, through the quiet-gated print.
void print_board();
