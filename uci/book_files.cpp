// The book's source and its compiled files for the front end.
#include "uci/book_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "book/book.h"
#include "core/board.h"
#include "uci/options.h"
#include "uci/output.h"

namespace {

// The compiled books, one per colour, in temporary files that were removed from their
// directory at once: they live while they are open and vanish with the program. The
// lookups open them again through /proc/self/fd.
std::FILE *compiled[2] = {nullptr, nullptr};
int compiled_generation = -1; // book_file_generation the files (or the failure) belong to
bool compiled_ok = false;     // the files of that generation are ready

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

// A new temporary file, already unlinked, open for writing and reading.
std::FILE *open_scratch_file() {
    const char *dir = std::getenv("TMPDIR");
    if (dir == nullptr || dir[0] != '/' || std::strlen(dir) > 512) dir = "/tmp";
    char name[600];
    std::snprintf(name, sizeof name, "%s/corvuci-book-XXXXXX", dir);
    const int fd = mkstemp(name);
    if (fd < 0) return nullptr;
    ::unlink(name);
    std::FILE *file = fdopen(fd, "w+");
    if (!file) ::close(fd);
    return file;
}

// Compiles the source for both colours; false when any step fails.
bool compile_both(std::FILE *source) {
    for (int colour = 1; colour <= 2; ++colour) {
        std::FILE *out = open_scratch_file();
        if (!out) return false;
        compiled[colour - 1] = out;
        std::rewind(source);
        computer_colour = colour;
        set_up_initial_position();
        if (!compile_book_source(source, out)) return false;
        if (std::fflush(out) != 0 || std::ferror(source)) return false;
        // The lookups must be able to open it by name.
        char path[BOOK_PATH_SIZE];
        std::snprintf(path, sizeof path, "/proc/self/fd/%d", fileno(out));
        std::FILE *check = std::fopen(path, "r");
        if (!check) return false;
        std::fclose(check);
    }
    return true;
}

} // namespace

bool book_source_path(const char *name, char *path, int size) {
    if (name[0] == '/') return std::snprintf(path, size, "%s", name) < size;
    char program[BOOK_PATH_SIZE];
    const ssize_t n = ::readlink("/proc/self/exe", program, sizeof program - 1);
    char *slash = nullptr;
    if (n > 0) {
        program[n] = '\0';
        slash = std::strrchr(program, '/');
    }
    if (slash == nullptr) return std::snprintf(path, size, "%s", name) < size;
    *slash = '\0';
    return std::snprintf(path, size, "%s/%s", program, name) < size;
}

bool prepare_book() {
    if (book_file[0] == '\0') return false;
    // 1. Compiled once per BookFile value; a failure is reported once.
    if (compiled_generation != book_file_generation) {
        compiled_generation = book_file_generation;
        close_compiled();
        char path[BOOK_PATH_SIZE];
        std::FILE *source = nullptr;
        if (book_source_path(book_file, path, sizeof path)) source = open_source(path);
        compiled_ok = source != nullptr && compile_both(source);
        if (source) std::fclose(source);
        if (!compiled_ok) {
            close_compiled();
            send("info string book %.200s cannot be read: playing without a book", book_file);
        }
    }
    if (!compiled_ok) return false;
    // 2. The lookups read the compiled files (a new game resets their names).
    for (int i = 0; i < 2; ++i)
        std::snprintf(compiled_book_path[i], BOOK_PATH_SIZE, "/proc/self/fd/%d",
                      fileno(compiled[i]));
    return true;
}

void reset_book_file_state() {
    close_compiled();
    compiled_generation = -1;
    compiled_ok = false;
}
