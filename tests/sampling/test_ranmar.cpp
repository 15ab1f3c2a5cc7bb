/*
 * Checks the RANMAR random number generator from seeding to drawing. run_seed_pair() turns one run
 * seed into two, rmarin() sets up a state from them, and ranmar() or ranmar_units() then draws
 * from that state and advances it. Draws are written from position 1, so arrays here have one
 * element more than the draws they take. Failures come back as false with a message in the error
 * string.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sampling/ranmar.h"

namespace {

// The zero flag marks a state that rmarin() has not set up, from which ranmar() refuses to draw.
RanmarState fresh_state() {
    RanmarState state{};
    state.initialised = 0;
    return state;
}

// Widens before scaling, so that a float draw can be compared with values given to seven decimals.
double round7(float v) {
    return std::round(static_cast<double>(v) * 1e7) / 1e7;
}

} // namespace

TEST(ranmar, published_check_after_20000_draws) {
    RanmarState state = fresh_state();
    std::string error;
    ASSERT_TRUE(rmarin(1802, 9373, state, error));
    std::vector<float> skip(20001);
    ASSERT_TRUE(ranmar(skip.data(), 20000, state, error));
    float next[7];
    ASSERT_TRUE(ranmar(next, 6, state, error));
    // Draws are whole multiples of 2^-24, so multiplying by 16777216 gives exact integers and
    // plain equality works.
    const double expected[6] = {6533892, 14220222, 7275067, 6172232, 8354498, 10633180};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<double>(next[i + 1]) * 16777216.0, expected[i]) << "draw " << i + 1;
}

TEST(ranmar, first_draws_of_known_seed_pairs) {
    struct Case {
        int32_t run_seed;
        int32_t first, second;
        std::vector<double> draws;
    };
    const Case cases[] = {
        {5000, 5000, 3672, {0.1110062, 0.3742563, 0.1935983, 0.9329888, 0.3452309, 0.2272547}},
        {1234, 1234, 1234, {0.0822836}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.run_seed));
        // -1 is no valid seed, so a value that run_seed_pair() failed to set would show.
        int32_t first = -1, second = -1;
        run_seed_pair(c.run_seed, first, second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        RanmarState state = fresh_state();
        std::string error;
        EXPECT_TRUE(rmarin(first, second, state, error)) << error;
        float out[8] = {};
        EXPECT_TRUE(ranmar(out, static_cast<int32_t>(c.draws.size()), state, error)) << error;
        for (size_t i = 0; i < c.draws.size(); ++i)
            EXPECT_DOUBLE_EQ(round7(out[i + 1]), c.draws[i]) << "draw " << i + 1;
    }

    RanmarState state = fresh_state();
    std::string error;
    ASSERT_TRUE(rmarin(1802, 9373, state, error));
    float out[4];
    ASSERT_TRUE(ranmar(out, 3, state, error));
    EXPECT_DOUBLE_EQ(round7(out[1]), 0.1163911);
    EXPECT_DOUBLE_EQ(round7(out[2]), 0.9648468);
    EXPECT_DOUBLE_EQ(round7(out[3]), 0.8829704);
}

TEST(ranmar, run_seed_pairs_at_the_edges) {
    // In these rows the second seed is the run seed less 1328, or 1234 where that is not above
    // zero: 1328 gives 1234, 1329 gives 1 and 31328 gives 30000.
    const int32_t cases[][3] = {
        {0, 0, 1234}, {1328, 1328, 1234}, {1329, 1329, 1}, {31328, 31328, 30000}};
    for (const auto& c : cases) {
        int32_t first = -1, second = -1;
        run_seed_pair(c[0], first, second);
        EXPECT_EQ(first, c[1]);
        EXPECT_EQ(second, c[2]);
        RanmarState state = fresh_state();
        std::string error;
        EXPECT_TRUE(rmarin(first, second, state, error)) << c[0];
    }
}

TEST(ranmar, seeds_out_of_range_report_both_lines_and_leave_the_state_alone) {
    // Includes values one past each limit, 31329 and 30082, and one below zero for either seed.
    const int32_t cases[][2] = {{31329, 30000}, {-1, 5}, {5, -1}, {5, 30082}, {2147483647, 0}};
    RanmarState state = fresh_state();
    std::string error;
    ASSERT_TRUE(rmarin(5000, 3672, state, error));
    float first[2];
    // Drawing from a copy finds the expected next value without advancing the state under test.
    RanmarState copy = state;
    ASSERT_TRUE(ranmar(first, 1, copy, error));
    for (const auto& c : cases) {
        // Cleared so that the message of the previous pair cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(rmarin(c[0], c[1], state, error));
        EXPECT_EQ(error, "The first random number seed must have a value between 0 and 31328.\n"
                         "The second seed must have a value between 0 and 30081.");
    }
    float again[2];
    ASSERT_TRUE(ranmar(again, 1, state, error));
    EXPECT_EQ(again[1], first[1]);
}

TEST(ranmar, drawing_before_initialisation_is_refused_and_writes_nothing) {
    RanmarState state = fresh_state();
    // A draw lies from 0 up to but not including 1, so -1 shows that nothing was written.
    float out[3] = {-1.0f, -1.0f, -1.0f};
    std::string error;
    EXPECT_FALSE(ranmar(out, 2, state, error));
    EXPECT_EQ(error, "Call the init routine rmarin() before calling ranmar().");
    EXPECT_EQ(out[1], -1.0f);
    EXPECT_EQ(out[2], -1.0f);
}

TEST(ranmar, batches_continue_one_sequence_and_equal_pairs_agree) {
    RanmarState a = fresh_state(), b = fresh_state();
    std::string error;
    ASSERT_TRUE(rmarin(5000, 3672, a, error));
    ASSERT_TRUE(rmarin(5000, 3672, b, error));
    float whole[11] = {}, part[7] = {};
    ASSERT_TRUE(ranmar(whole, 10, a, error));
    ASSERT_TRUE(ranmar(part, 4, b, error));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(part[i], whole[i]);
    ASSERT_TRUE(ranmar(part, 6, b, error));
    // The second batch starts again at position 1 of the array but goes on in the sequence, so
    // part[1] matches whole[5].
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(part[i], whole[i + 4]);
    EXPECT_EQ(whole[0], 0.0f); // position 0 is never written

    // The integer draws are the float draws counted in units of 2^-24, all below 1.
    RanmarState c = fresh_state();
    ASSERT_TRUE(rmarin(5000, 3672, c, error));
    int32_t units[11];
    ASSERT_TRUE(ranmar_units(units, 10, c, error));
    for (int i = 1; i <= 10; ++i) {
        // Integers below 2^24 fit a float exactly, so the division loses nothing and equality is
        // exact.
        EXPECT_EQ(static_cast<float>(units[i]) / 16777216.0f, whole[i]);
        EXPECT_LT(units[i], kRanmarUnit);
        EXPECT_GE(units[i], 0);
    }
}
