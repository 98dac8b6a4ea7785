// Reading a command line of the protocol token by token: words are separated by any number
// of blanks (spaces and tabs; the input reader has turned other control bytes into spaces).
#pragma once

#include <string_view>

class Tokens {
  public:
    explicit Tokens(std::string_view line) : text(line) {}
    // The next word, empty at the end of the line.
    std::string_view next();
    // The next word without taking it.
    std::string_view peek() const;
    // Everything after the current position, without its surrounding blanks.
    std::string_view rest() const;
    bool at_end() const { return peek().empty(); }

  private:
    std::string_view text;
    std::size_t position = 0;
};

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Case-blind comparison of two words (option names and the words around them).
bool same_word(std::string_view a, std::string_view b);

// A whole decimal number with an optional sign, clamped to the long long range: false when
// the word is no number.
bool read_number(std::string_view word, long long &value);
