// Runs a built program in a directory with piped input and collects what it printed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_directory.h"

struct BinaryRun {
    int status = -1; // exit status; -1 when the program did not exit normally
    bool timed_out = false;
    std::string out;
    std::string err;
};

// The directory of the built programs.
inline std::string binary_path(const std::string &name) {
    return std::string(CORV_BINARY_DIR) + "/" + name;
}

inline bool binary_exists(const std::string &name) {
    return access(binary_path(name).c_str(), X_OK) == 0;
}

inline std::string read_file(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Leaves a directory without a book for a program started there: its "book.txt" is an
// empty directory, which counts as no book, so that the program neither reads a book there
// nor takes the one beside it.
inline void leave_without_book(const std::filesystem::path &dir) {
    std::filesystem::create_directory(dir / "book.txt");
}

// In a child before exec: the signals the test runner may ignore or block are given their
// default disposition, so that the program sees them as a user's shell would give them.
inline void reset_child_signals() {
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ}) signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Runs the program with the arguments in dir, its standard input the given bytes (or
// closed when close_input is set); ends it after timeout_seconds.
inline BinaryRun run_binary(const std::string &name, const std::vector<std::string> &arguments,
                            const std::string &input, const std::filesystem::path &dir,
                            int timeout_seconds = 60, bool close_input = false) {
    BinaryRun result;
    std::filesystem::path in_file = dir / ".input", out_file = dir / ".stdout",
                          err_file = dir / ".stderr";
    {
        std::ofstream in(in_file, std::ios::binary);
        in << input;
    }
    std::string program = binary_path(name);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    pid_t child = fork();
    if (child == 0) {
        reset_child_signals();
        if (chdir(dir.c_str()) != 0) _exit(126);
        int in = open(in_file.c_str(), O_RDONLY);
        int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) _exit(126);
        if (close_input)
            close(0);
        else
            dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        close(in);
        close(out);
        close(err);
        std::vector<char *> argv;
        for (std::string &w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (child < 0) return result;
    int wait_status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    for (;;) {
        pid_t done = waitpid(child, &wait_status, WNOHANG);
        if (done == child) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &wait_status, 0);
            result.timed_out = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!result.timed_out && WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
    result.out = read_file(out_file);
    result.err = read_file(err_file);
    std::error_code ignored;
    std::filesystem::remove(in_file, ignored);
    std::filesystem::remove(out_file, ignored);
    std::filesystem::remove(err_file, ignored);
    return result;
}

// A built program (or, named by a full path, any program) running in dir with pipes on its standard
// input, output and error, so that a test can type while it runs, wait for its output, signal it,
// or close the reading end of its output as "| head -3" does. The program is killed if the test
// ends first.
class LiveProgram {
  public:
    // file_size_limit >= 0 sets RLIMIT_FSIZE for the program (a full disk for its files;
    // the pipes are not files, so its output still arrives); ignored_signal, if not 0, is
    // ignored when the program starts, as nohup does with SIGHUP.
    LiveProgram(const std::string &name, const std::vector<std::string> &arguments,
                const std::filesystem::path &dir, long file_size_limit = -1,
                int ignored_signal = 0) {
        int to_in[2], from_out[2], from_err[2];
        if (pipe(to_in) != 0 || pipe(from_out) != 0 || pipe(from_err) != 0) return;
        std::string program = name[0] == '/' ? name : binary_path(name);
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        pid = fork();
        if (pid == 0) {
            reset_child_signals();
            if (ignored_signal != 0) signal(ignored_signal, SIG_IGN);
            if (chdir(dir.c_str()) != 0) _exit(126);
            if (file_size_limit >= 0) {
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = static_cast<rlim_t>(file_size_limit);
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
            }
            dup2(to_in[0], 0);
            dup2(from_out[1], 1);
            dup2(from_err[1], 2);
            for (int fd : {to_in[0], to_in[1], from_out[0], from_out[1], from_err[0], from_err[1]})
                close(fd);
            std::vector<char *> argv;
            for (std::string &w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(to_in[0]);
        close(from_out[1]);
        close(from_err[1]);
        input = to_in[1];
        output = from_out[0];
        error = from_err[0];
        // The test writes to a program that may have ended: an error, not a signal.
        signal(SIGPIPE, SIG_IGN);
    }
    ~LiveProgram() {
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        for (int fd : {input, output, error})
            if (fd >= 0) close(fd);
    }
    LiveProgram(const LiveProgram &) = delete;
    LiveProgram &operator=(const LiveProgram &) = delete;

    bool started() const { return pid > 0; }

    void type(const std::string &text) {
        if (input < 0) return;
        [[maybe_unused]] ssize_t n = write(input, text.data(), text.size());
    }
    // Reads the output until it holds the text (searched from the offset from) or the
    // seconds pass; true when it appeared.
    bool wait_for(const std::string &text, int seconds = 30, std::size_t from = 0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (out.find(text, from) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (read_some(output, out, 50) == ReadResult::Closed) return false;
        }
        return true;
    }
    // Reads until the output holds the given number of line ends, then closes the reading
    // end: the program's next writes find no reader.
    void read_lines_and_close(int lines) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::count(out.begin(), out.end(), '\n') < lines &&
               std::chrono::steady_clock::now() < deadline &&
               read_some(output, out, 50) != ReadResult::Closed) {}
        // Only the lines count, as for head: the rest of what was read is gone.
        std::size_t at = 0;
        for (int i = 0; i < lines && at != std::string::npos; ++i) {
            at = out.find('\n', at);
            if (at != std::string::npos) ++at;
        }
        if (at != std::string::npos) out.resize(at);
        close(output);
        output = -1;
    }
    // Closes the program's standard input: the end of input.
    void close_input() {
        if (input >= 0) close(input);
        input = -1;
    }
    void send(int signal_number) { kill(pid, signal_number); }
    // Waits for the program's end, reading its output meanwhile; returns its exit status,
    // -1 when it did not exit normally within the seconds (it is then killed).
    int wait_for_end(int seconds = 30) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        for (;;) {
            if (waitpid(pid, &status, WNOHANG) == pid) break;
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ended = true;
                return -1;
            }
            bool any = read_some(output, out, 10) == ReadResult::Read;
            any = read_some(error, err, 0) == ReadResult::Read || any;
            if (!any) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ended = true;
        while (read_some(output, out, 0) == ReadResult::Read) {}
        while (read_some(error, err, 0) == ReadResult::Read) {}
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string out; // standard output read so far
    std::string err; // standard error read so far

  private:
    enum class ReadResult { Read, Nothing, Closed };
    // Appends what the descriptor holds within the milliseconds.
    static ReadResult read_some(int fd, std::string &into, int milliseconds) {
        if (fd < 0) return ReadResult::Closed;
        pollfd request{fd, POLLIN, 0};
        if (poll(&request, 1, milliseconds) <= 0) return ReadResult::Nothing;
        char buffer[4096];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) return ReadResult::Nothing;
        if (n <= 0) return ReadResult::Closed;
        into.append(buffer, static_cast<std::size_t>(n));
        return ReadResult::Read;
    }

    pid_t pid = -1;
    bool ended = false;
    int input = -1, output = -1, error = -1;
};
