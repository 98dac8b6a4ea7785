// The leading integer of a typed line.
#include <gtest/gtest.h>

#include <string>

#include <climits>

#include "platform/text.h"
#include "ui/program_state.h"

namespace {

struct LeadingIntegerCase {
    const char *text;
    int expected;
};

class PlatformLeadingInteger : public ::testing::TestWithParam<LeadingIntegerCase> {
  protected:
    void SetUp() override { reset_program_state(); }
};

TEST_P(PlatformLeadingInteger, ReadsTheNumberAtTheStart) {
    EXPECT_EQ(leading_integer(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    PlatformLines, PlatformLeadingInteger,
    ::testing::Values(
        LeadingIntegerCase{"45", 45}, LeadingIntegerCase{"20 seconds", 20},
        LeadingIntegerCase{"  7", 7}, LeadingIntegerCase{"\t12", 12}, LeadingIntegerCase{"-3", -3},
        LeadingIntegerCase{"+8", 8}, LeadingIntegerCase{"0", 0}, LeadingIntegerCase{"", 0},
        LeadingIntegerCase{"abc", 0}, LeadingIntegerCase{"- 5", 0}, LeadingIntegerCase{"x12", 0},
        // The range of int is kept at both ends, far past it too.
        LeadingIntegerCase{"2147483647", INT_MAX}, LeadingIntegerCase{"2147483648", INT_MAX},
        LeadingIntegerCase{"-2147483648", INT_MIN}, LeadingIntegerCase{"-2147483649", INT_MIN},
        LeadingIntegerCase{"99999999999999999999999999", INT_MAX},
        LeadingIntegerCase{"-99999999999999999999999999", INT_MIN}),
    [](const auto &test_case) { return std::to_string(test_case.index); });

TEST(PlatformLeadingIntegerNull, NoTextIsZero) {
    reset_program_state();
    EXPECT_EQ(leading_integer(nullptr), 0);
}

} // namespace
