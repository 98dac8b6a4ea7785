// A fresh directory for the files a test makes the program read and write.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

// Made under the system's temporary directory and entered on construction; on destruction
// the previous working directory is entered again and the directory removed with its files.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::error_code error;
        previous = std::filesystem::current_path(error);
        const std::string pattern =
            (std::filesystem::temp_directory_path(error) / "corv-test-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) == nullptr) {
            ADD_FAILURE() << "no scratch directory like " << pattern;
            return;
        }
        path = name.data();
        std::filesystem::current_path(path, error);
        if (error) ADD_FAILURE() << "cannot enter " << path << ": " << error.message();
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        if (!previous.empty()) std::filesystem::current_path(previous, ignored);
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    ScratchDirectory(const ScratchDirectory &) = delete;
    ScratchDirectory &operator=(const ScratchDirectory &) = delete;

    // The whole contents of a file in the directory, or "<missing>".
    std::string read(const std::string &name) const {
        std::ifstream in(path / name, std::ios::binary);
        if (!in) return "<missing>";
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Writes a file in the directory, replacing what it held.
    void write(const std::string &name, const std::string &text) const {
        std::ofstream out(path / name, std::ios::binary);
        out << text;
    }

    std::filesystem::path path; // empty when it could not be made

  private:
    std::filesystem::path previous;
};
