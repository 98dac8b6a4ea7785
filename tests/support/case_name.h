// Names the cases of a parameterized suite after their `name` field, so that every test name
// reads as words and stays the same from build to build.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace test_support {

// "short: f1 attacked" -> "ShortF1Attacked": each word capitalised, a minus sign before a digit
// spelt out ("target -1" -> "TargetMinus1"), everything else but letters and digits dropped
// ("human's" stays one word). Words already capitalised ("NoKings") stay as they are.
inline std::string identifier_of(std::string_view words) {
    std::string out;
    bool word_start = true;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const char c = words[i];
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) {
            out += word_start ? static_cast<char>(std::toupper(u)) : c;
            word_start = false;
        } else if (c == '-' && i + 1 < words.size() &&
                   std::isdigit(static_cast<unsigned char>(words[i + 1]))) {
            out += "Minus";
            word_start = false;
        } else if (c != '\'') {
            word_start = true;
        }
    }
    return out;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for cases with a `name` field.
struct CaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case> &info) const {
        return identifier_of(info.param.name);
    }
};

} // namespace test_support
