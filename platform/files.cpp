// Opening files without waiting and using them only when they are regular files.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

// Mode of a created file before the umask, as fopen gives it.
constexpr mode_t NEW_FILE_MODE = 0666;
// Room for the program's own path, read from /proc/self/exe.
constexpr std::size_t PATH_MAX_BESIDE = 4096;
// Longest TMPDIR used for private files; a longer one is passed over for /tmp.
constexpr std::size_t TEMP_DIR_LONGEST = 512;

// Turns an opened descriptor into a stdio stream when it is a regular file; closes it
// otherwise. The descriptor's type is what counts, so a name swapped after a test of its
// own cannot slip through.
std::FILE *regular_stream(int fd, const char *mode) {
    if (fd < 0) return nullptr;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        errno = EINVAL;
        return nullptr;
    }
    // A regular file never waits; reads and writes go back to the ordinary blocking mode.
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE *file = fdopen(fd, mode);
    if (!file) close(fd);
    return file;
}

} // namespace

std::FILE *open_regular_for_reading(const char *name) {
    return regular_stream(open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC), "r");
}

std::FILE *open_regular_for_writing(const char *name) {
    // A FIFO without a reader refuses at once (ENXIO) instead of waiting for one.
    return regular_stream(
        open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, NEW_FILE_MODE), "w");
}

std::FILE *create_new_file(const char *name) {
    // O_EXCL refuses any existing name and does not follow a link.
    return regular_stream(
        open(name, O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, NEW_FILE_MODE), "w");
}

int close_written_file(std::FILE *file) {
    if (!file) return 0;
    int error = 0;
    errno = 0;
    // The flush writes what is buffered; a write that failed earlier left the error mark,
    // whose cause its caller may have noted.
    if (std::fflush(file) != 0) error = errno != 0 ? errno : EIO;
    if (error == 0 && std::ferror(file)) error = EIO;
    if (std::fclose(file) != 0 && error == 0) error = errno;
    return error;
}

void write_formatted(std::FILE *file, int &first_error, const char *format, ...) {
    if (!file || first_error != 0) return;
    va_list args;
    va_start(args, format);
    if (std::vfprintf(file, format, args) < 0) first_error = errno != 0 ? errno : EIO;
    va_end(args);
}

std::FILE *open_private_file(const char *prefix, char *name, int size) {
    const char *dir = std::getenv("TMPDIR");
    if (dir == nullptr || dir[0] != '/' || std::strlen(dir) > TEMP_DIR_LONGEST) dir = "/tmp";
    const int written =
        std::snprintf(name, static_cast<std::size_t>(size), "%s/%s-XXXXXX", dir, prefix);
    if (written <= 0 || written >= size) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    const int fd = mkostemp(name, O_CLOEXEC);
    if (fd < 0) return nullptr;
    unlink(name);
    std::FILE *file = fdopen(fd, "w+");
    if (file == nullptr) close(fd);
    return file;
}

bool path_beside_program(const char *name, char *path, int size) {
    char program[PATH_MAX_BESIDE];
    const ssize_t n = readlink("/proc/self/exe", program, sizeof program - 1);
    if (n <= 0) return false;
    program[n] = '\0';
    char *slash = std::strrchr(program, '/');
    if (slash == nullptr) return false;
    *slash = '\0';
    const int written = std::snprintf(path, static_cast<std::size_t>(size), "%s/%s", program, name);
    return written > 0 && written < size;
}
