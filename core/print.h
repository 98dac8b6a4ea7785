// The program's print routines: quiet-gated, always, and the one standard-error message.
#pragma once

#include "core/board_state.h"

// printf-style output to standard output, only while quiet is 0.
void print(BoardState &pos, const char *format, ...) __attribute__((format(printf, 2, 3)));
// printf-style output to standard output whatever quiet says.
void print_always(const char *format, ...) __attribute__((format(printf, 1, 2)));
// printf-style output to standard error.
void print_error(const char *format, ...) __attribute__((format(printf, 1, 2)));
