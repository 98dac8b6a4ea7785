// Runs a built program in a directory with piped input and collects what it printed.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
