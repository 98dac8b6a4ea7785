// The token reader of the protocol's command lines.
#include "uci/tokens.h"

#include <limits>

namespace {

constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

std::string_view Tokens::next() {
    while (position < text.size() && is_blank(text[position])) ++position;
    const std::size_t start = position;
    while (position < text.size() && !is_blank(text[position])) ++position;
    // At the end of the line start equals text.size(), which substr still accepts, so the result
    // is an empty word.
    return text.substr(start, position - start);
}

std::string_view Tokens::peek() const {
    // Only the copy moves forward, so the next call of next() returns the same word.
    Tokens copy = *this;
    return copy.next();
}

std::string_view Tokens::rest() const {
    std::size_t start = position, end = text.size();
    while (start < end && is_blank(text[start])) ++start;
    while (end > start && is_blank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool read_number(std::string_view word, long long &value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) negative = word[i++] == '-';
    // Refuses an empty word and a lone sign.
    if (i == word.size()) return false;
    constexpr long long LIMIT = std::numeric_limits<long long>::max();
    long long v = 0;
    for (; i < word.size(); ++i) {
        const char c = word[i];
        if (c < '0' || c > '9') return false;
        const int digit = c - '0';
        // Tested before multiplying, so v cannot overflow: with v at 922337203685477580, a 7 gives
        // exactly LIMIT and an 8 clamps to it. Once there v stays, while later characters are
        // still checked.
        v = v > (LIMIT - digit) / 10 ? LIMIT : v * 10 + digit;
    }
    // Negating is safe from overflow as v is at most LIMIT. A refused word leaves value untouched.
    value = negative ? -v : v;
    return true;
}
