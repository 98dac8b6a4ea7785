// The book's source and its compiled files for the front end.
#include "uci/book_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "book/book.h"
#include "core/board.h"
#include "platform/files.h"
#include "uci/input.h"
#include "uci/options.h"
#include "uci/output.h"

namespace {

// The compiled books, one per colour, in temporary files that were removed from their
// directory at once: they live while they are open and vanish with the program. The
// lookups open them again through /proc/self/fd.
std::FILE *compiled[2] = {nullptr, nullptr};
int compiled_generation = -1; // book_file_generation the files (or the failure) belong to
bool compiled_ok = false;     // the files of that generation are ready

// How a compilation ended.
using Compiled = BookReplay;
// Room for a compiled file's temporary name.
constexpr int SCRATCH_NAME_SIZE = 600;

void close_compiled() {
    for (std::FILE *&file : compiled) {
        if (file) std::fclose(file);
        file = nullptr;
    }
}

// Opens the source for reading: only a regular file of a sane size, and never blocking
// on a FIFO or a device.
std::FILE *open_source(const char *path) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > MAX_BOOK_SOURCE_BYTES) {
        ::close(fd);
        return nullptr;
    }
    std::FILE *file = fdopen(fd, "r");
    if (!file) ::close(fd);
    return file;
}

// Compiles the source for both colours.
Compiled compile_both(Engine &pos, std::FILE *source) {
    for (int colour = 1; colour <= 2; ++colour) {
        char name[SCRATCH_NAME_SIZE];
        std::FILE *out = open_private_file("corvuci-book", name, sizeof name);
        if (!out) return Compiled::Failed;
        compiled[colour - 1] = out;
        std::rewind(source);
        pos.computer_colour = colour;
        set_up_initial_position(pos);
        const Compiled result = compile_book_source(pos, source, out, main_thread_wanted);
        if (result != Compiled::Whole) return result;
        if (std::fflush(out) != 0) return Compiled::Failed;
        // The lookups must be able to open it by name.
        char path[BOOK_PATH_SIZE];
        std::snprintf(path, sizeof path, "/proc/self/fd/%d", fileno(out));
        std::FILE *check = std::fopen(path, "r");
        if (!check) return Compiled::Failed;
        std::fclose(check);
    }
    return Compiled::Whole;
}

// The engine's lookups read the compiled files (a new game resets their names).
void point_lookups_at_compiled_files(Engine &pos) {
    for (int i = 0; i < 2; ++i)
        std::snprintf(pos.compiled_book_path[i], BOOK_PATH_SIZE, "/proc/self/fd/%d",
                      fileno(compiled[i]));
}

} // namespace

bool book_source_path(const char *name, char *path, int size) {
    if (name[0] != '/' && path_beside_program(name, path, size)) return true;
    return std::snprintf(path, static_cast<std::size_t>(size), "%s", name) < size;
}

bool prepare_book(Engine &pos) {
    if (book_file[0] == '\0') return false;
    // 1. Compiled once per BookFile value; a failure is reported once, a compilation that
    // gave way is begun again by the next call.
    if (compiled_generation != book_file_generation) {
        close_compiled();
        compiled_ok = false;
        char path[BOOK_PATH_SIZE];
        std::FILE *source = nullptr;
        if (book_source_path(book_file, path, sizeof path)) source = open_source(path);
        const Compiled result = source != nullptr ? compile_both(pos, source) : Compiled::Failed;
        if (source) std::fclose(source);
        if (result == Compiled::GaveWay) {
            close_compiled();
            send("info string book %.200s not compiled yet: searching without it until it is",
                 book_file);
            return false;
        }
        compiled_generation = book_file_generation;
        compiled_ok = result == Compiled::Whole;
        if (!compiled_ok) {
            close_compiled();
            send("info string book %.200s cannot be read: playing without a book", book_file);
        }
    }
    if (!compiled_ok) return false;
    point_lookups_at_compiled_files(pos);
    return true;
}

void prepare_wanted_book(Engine &pos) {
    if (own_book) prepare_book(pos);
}

bool use_ready_book(Engine &pos) {
    if (book_file[0] == '\0' || compiled_generation != book_file_generation || !compiled_ok)
        return false;
    point_lookups_at_compiled_files(pos);
    return true;
}

void reset_book_file_state() {
    close_compiled();
    compiled_generation = -1;
    compiled_ok = false;
}
