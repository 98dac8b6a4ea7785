// The program's print routines: quiet-gated, always, and the one standard-error message.
#pragma once

extern int quiet; // 1 while the program thinks on the human's time: diagnostics off (game loop)

// printf-style output to standard output, only while quiet is 0.
void print(const char *format, ...) __attribute__((format(printf, 1, 2)));
// printf-style output to standard output whatever quiet says.
void print_always(const char *format, ...) __attribute__((format(printf, 1, 2)));
// printf-style output to standard error.
void print_error(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Puts quiet back to 0.
void reset_print_state();
