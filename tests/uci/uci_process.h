// A program driven through pipes as a GUI drives an engine: lines written to its standard
// input, its output read line by line. Every wait has a deadline long enough that only a
// hang reaches it: the tests check what comes and in which order, never how fast.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

class UciProcess {
  public:
    // Starts the program with the arguments; running() says whether that worked.
    explicit UciProcess(const std::string &program,
                        const std::vector<std::string> &arguments = {}) {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0) return;
        if (pipe2(out, O_CLOEXEC) != 0) return;
        child = fork();
        if (child == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            std::vector<std::string> words{program};
            words.insert(words.end(), arguments.begin(), arguments.end());
            std::vector<char *> argv;
            for (std::string &w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_program = in[1];
        from_program = out[0];
        signal(SIGPIPE, SIG_IGN);
    }
    ~UciProcess() {
        close_input();
        if (from_program >= 0) close(from_program);
        if (child > 0 && !exited) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    UciProcess(const UciProcess &) = delete;
    UciProcess &operator=(const UciProcess &) = delete;

    bool running() const { return child > 0 && !exited; }

    // Writes the bytes as they are; send adds the line end.
    void send_raw(const std::string &bytes) {
        const char *p = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0 && to_program >= 0) {
            const ssize_t n = write(to_program, p, left);
            if (n <= 0) return;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    void send(const std::string &line) { send_raw(line + "\n"); }

    // Reads lines until one starts with the prefix; all lines read are appended to seen (the
    // matching one last). False at the end of the output or at the deadline.
    bool wait_for(const std::string &prefix, std::vector<std::string> *seen = nullptr,
                  int seconds = 120) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            std::string line;
            if (!next_line(line, deadline)) return false;
            if (seen) seen->push_back(line);
            if (line.compare(0, prefix.size(), prefix) == 0) return true;
        }
    }

    void close_input() {
        if (to_program >= 0) close(to_program);
        to_program = -1;
    }

    // Waits for the program to end: its exit status, -1 when it was killed at the deadline.
    int wait_exit(int seconds = 120) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (child > 0 && !exited) {
            int status = 0;
            const pid_t done = waitpid(child, &status, WNOHANG);
            if (done == child) {
                exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
                exited = true;
                return -1;
            }
            // Drain the output so that the program never blocks on a full pipe.
            char sink[4096];
            pollfd p{from_program, POLLIN, 0};
            if (poll(&p, 1, 10) > 0 && read(from_program, sink, sizeof sink) > 0) {}
        }
        return -1;
    }

  private:
    bool next_line(std::string &line, std::chrono::steady_clock::time_point deadline) {
        for (;;) {
            const std::size_t end = buffer.find('\n');
            if (end != std::string::npos) {
                line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || from_program < 0) return false;
            pollfd p{from_program, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char chunk[4096];
            const ssize_t n = read(from_program, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

    pid_t child = -1;
    bool exited = false;
    int to_program = -1;
    int from_program = -1;
    std::string buffer;
};
