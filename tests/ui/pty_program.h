// A built console program on a pseudo-terminal, for the tests that read its screen and type
// to it as a person does. It is killed at the end if it has not exited.
#pragma once

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "binary_runner.h"

class PtyProgram {
  public:
    ~PtyProgram() { stop(); }

    // Starts the built program in dir, in the terminal's default canonical mode; false when
    // no pseudo-terminal can be had.
    bool start(const std::filesystem::path &dir, const std::string &name = "corvsec") {
        child = forkpty(&master, nullptr, nullptr, nullptr);
        if (child < 0) return false;
        if (child == 0) {
            reset_child_signals();
            if (chdir(dir.c_str()) != 0) _exit(126);
            const std::string program = binary_path(name);
            execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
        return true;
    }
    // Kills a program that has not exited and forgets everything, ready for a new start.
    void stop() {
        if (child > 0 && !reaped) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        if (master >= 0) close(master);
        master = -1;
        child = -1;
        reaped = false;
        screen.clear();
    }

    // Appends what the program wrote within the milliseconds; false once it has closed.
    bool read_some(int milliseconds) {
        pollfd request{master, POLLIN, 0};
        if (poll(&request, 1, milliseconds) <= 0) return true;
        char buffer[4096];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) return false;
        screen.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    // Reads the screen until one of the texts appears at or after the offset from, or the
    // seconds pass; returns the index of the first text that appears there, -1 for none.
    int wait_for_any(const std::vector<std::string> &texts, std::size_t from = 0,
                     int seconds = 60) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            int first = -1;
            std::size_t first_at = std::string::npos;
            for (std::size_t i = 0; i < texts.size(); ++i) {
                const std::size_t at = screen.find(texts[i], from);
                if (at < first_at) first_at = at, first = static_cast<int>(i);
            }
            if (first >= 0) return first;
            if (std::chrono::steady_clock::now() > deadline || !read_some(20)) return -1;
        }
    }
    bool wait_for(const std::string &text, std::size_t from = 0, int seconds = 60) {
        return wait_for_any({text}, from, seconds) == 0;
    }
    void type(const std::string &keys) {
        ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // The terminal's local modes as the program left them.
    tcflag_t local_modes() const {
        termios now{};
        tcgetattr(master, &now);
        return now.c_lflag;
    }
    // Waits for the program's end, reading what it writes; its exit status, -1 if it did not
    // exit within the seconds.
    int wait_for_end(int seconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            // A closed terminal answers at once: then wait here instead.
            if (!read_some(10)) usleep(10000);
            if (waitpid(child, &status, WNOHANG) == child) {
                reaped = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        return -1;
    }

    pid_t child = -1;
    int master = -1;
    bool reaped = false;
    std::string screen; // all the program wrote, with the terminal's line ends
};
