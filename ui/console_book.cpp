// Where the console programs find their opening book: the current directory first, then
// beside the program.
#include "ui/console_book.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "book/book.h"
#include "core/board.h"
#include "platform/files.h"

bool book_beside_program = false;

namespace {

constexpr const char *BOOK_SOURCE_NAME = "book.txt";
constexpr int PRIVATE_NAME_SIZE = 600;

// The compiled book beside-program compiles write, kept open for the run; its name was
// removed at once, so the lookups open it again through /proc/self/fd.
std::FILE *private_book = nullptr;

// True when nothing at all of that name is in the current directory (not even a link).
bool nothing_named(const char *name) {
    struct stat status;
    return lstat(name, &status) != 0 && errno == ENOENT;
}

// Compiles the book.txt beside the program for computer_colour into a private file, which
// the lookups then read. Without a source there is no book, as in the current directory.
void compile_book_beside_program(Engine &pos) {
    char path[BOOK_PATH_SIZE];
    if (!path_beside_program(BOOK_SOURCE_NAME, path, sizeof path)) return;
    std::FILE *source = open_regular_for_reading(path);
    if (source == nullptr) return;
    char name[PRIVATE_NAME_SIZE];
    std::FILE *out = open_private_file("corv-book", name, sizeof name);
    int error = out == nullptr ? errno : 0;
    const bool whole = out != nullptr && compile_book_source(pos, source, out) == BookReplay::Whole;
    if (out != nullptr && (std::fflush(out) != 0 || std::ferror(out)))
        error = errno != 0 ? errno : EIO;
    std::fclose(source);
    if (!whole || error != 0) {
        if (out != nullptr) std::fclose(out);
        give_up_book(pos, name, error);
        return;
    }
    private_book = out;
    std::snprintf(pos.compiled_book_path[pos.computer_colour == 1 ? 0 : 1], BOOK_PATH_SIZE,
                  "/proc/self/fd/%d", fileno(out));
}

} // namespace

void prepare_console_book(Engine &pos) {
    const char *compiled = pos.compiled_book_path[pos.computer_colour == 1 ? 0 : 1];
    if (book_beside_program && nothing_named(BOOK_SOURCE_NAME) && nothing_named(compiled))
        compile_book_beside_program(pos);
    else
        compile_book(pos);
}

void reset_console_book_state() {
    if (private_book != nullptr) std::fclose(private_book);
    private_book = nullptr;
    book_beside_program = false;
}
