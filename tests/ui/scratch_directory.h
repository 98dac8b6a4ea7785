// Runs a test inside a fresh temporary directory and goes back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class ScratchDirectory {
  public:
    ScratchDirectory() {
        char *cwd = getcwd(nullptr, 0);
        previous = cwd ? cwd : "/";
        std::free(cwd);
        char pattern[] = "/tmp/corv_entry_XXXXXX";
        const char *made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        if (made) path = made;
        EXPECT_EQ(chdir(path.c_str()), 0);
    }
    ~ScratchDirectory() {
        [[maybe_unused]] int ignored = chdir(previous.c_str());
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    // The whole contents of a file in the directory, or "<missing>".
    std::string read(const std::string &name) const {
        std::ifstream in(path + "/" + name, std::ios::binary);
        if (!in) return "<missing>";
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string path;

  private:
    std::string previous;
};
