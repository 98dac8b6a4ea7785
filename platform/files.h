// Text files in the current directory, opened so that only regular files are used: a
// FIFO, a device or a link to one is never waited on and never read or written.
#pragma once

#include <cstdio>

// Opens the file for reading when it is a regular file (a link to one included); a missing
// file, a directory, a FIFO or a device gives nullptr. The open never waits (O_NONBLOCK)
// and the type is checked on the opened descriptor.
std::FILE *open_regular_for_reading(const char *name);

// Opens the file for writing and empties it, as "w" does, when it is or becomes a regular
// file; otherwise (a directory, a FIFO, a device, no permission) nullptr. Never waits.
std::FILE *open_regular_for_writing(const char *name);

// Creates the file for writing only when nothing of that name exists, not even a link or a
// FIFO; nullptr otherwise.
std::FILE *create_new_file(const char *name);

// Closes a file opened for writing: 0 when every write reached the file and the close
// succeeded, else the error (an errno value). A nullptr file gives 0.
int close_written_file(std::FILE *file);

// fprintf to a file being written that keeps the first write error (an errno value) in
// first_error; after an error nothing more is written.
void write_formatted(std::FILE *file, int &first_error, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// A new temporary file in TMPDIR (or /tmp), open for writing and reading, whose name is
// removed at once, so that it vanishes with the program; the name it had, from prefix, is
// left in name. nullptr (with errno) when none can be made.
std::FILE *open_private_file(const char *prefix, char *name, int size);

// The path of a file of that name in the program's own directory; false when that directory
// is unknown or the path does not fit.
bool path_beside_program(const char *name, char *path, int size);
