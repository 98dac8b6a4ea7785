// A real PGN reader for the tests: the Debian package pgn-extract reads a file and replays
// its games; its errors and the final position of the last game come back.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/fen.h"

namespace pgn_test {

// Where the package installs the program; empty when it is not installed.
inline std::string pgn_extract_path() {
    for (const char *path : {"/usr/games/pgn-extract", "/usr/bin/pgn-extract"})
        if (std::filesystem::exists(path)) return path;
    return "";
}

struct PgnReading {
    std::string errors;    // what pgn-extract reported on standard error: nothing when sound
    std::string games;     // the games as it writes them back
    int game_count = 0;    // games it read
    std::string final_fen; // the position after the last game's last move
};

inline std::string run_and_read(const std::string &command) {
    std::string text;
    if (std::FILE *out = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
        pclose(out);
    }
    return text;
}

inline std::string slurp(const std::filesystem::path &path) {
    std::string text;
    if (std::FILE *in = std::fopen(path.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
        std::fclose(in);
    }
    return text;
}

// Reads the file with pgn-extract (-F: a FEN comment after the last move; -s: silent).
inline PgnReading read_with_pgn_extract(const std::filesystem::path &pgn) {
    PgnReading r;
    const std::filesystem::path errors = pgn.string() + ".errors";
    r.games = run_and_read("'" + pgn_extract_path() + "' -F -s '" + pgn.string() + "' 2>'" +
                           errors.string() + "'");
    r.errors = slurp(errors);
    std::filesystem::remove(errors);
    for (std::size_t at = r.games.find("[Event "); at != std::string::npos;
         at = r.games.find("[Event ", at + 1))
        ++r.game_count;
    // The last FEN comment; a game without moves ends where its FEN tag (or the initial
    // position) begins.
    std::size_t comment = r.games.rfind("{ \"");
    if (comment != std::string::npos) {
        std::size_t end = r.games.find("\" }", comment);
        r.final_fen = r.games.substr(comment + 3, end - comment - 3);
    } else if (std::size_t tag = r.games.rfind("[FEN \""); tag != std::string::npos) {
        std::size_t end = r.games.find("\"]", tag);
        r.final_fen = r.games.substr(tag + 6, end - tag - 6);
    } else {
        r.final_fen = START_FEN;
    }
    return r;
}

} // namespace pgn_test
