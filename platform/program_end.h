// The one way the program ends, so that tests and fuzzers can catch an end.
#pragma once

// Thrown instead of ending the process while a test has set catch_program_end.
struct ProgramEnded {
    int status;
};

// When true, end_program throws ProgramEnded instead of leaving the process.
extern bool catch_program_end;

// Restores the terminal, flushes the output and ends the program with the status.
[[noreturn]] void end_program(int status);
