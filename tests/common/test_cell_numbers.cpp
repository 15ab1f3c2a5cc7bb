/*
 * Checks three readers of numbers in cell text: a lenient one for integers, a strict one for whole
 * numbers and one for reals that ignores the process locale. Both integer readers report through
 * their return value and leave the output alone unless they succeed, so the tests preset it to
 * -99.
 */
#include "common/cell_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numeric_locale.h"

TEST(cell_numbers, reads_integers_as_atoi_does_and_refuses_what_overflows) {
    struct Case {
        std::string text;
        bool fits;
        int32_t value;
    };
    // Only overflow is refused. Text without a leading number reads as 0, and reading stops at the
    // first character that does not fit, so 12.5 gives 12 and the bytes 7, NUL, 9 give 7.
    const Case cases[] = {
        {"42", true, 42},
        {" \t\n\v\f\r42", true, 42},
        {"-7", true, -7},
        {"+5", true, 5},
        {"12.5", true, 12},
        {"12abc", true, 12},
        {"0000000000000000000012", true, 12},
        {"", true, 0},
        {"-", true, 0},
        {"abc", true, 0},
        {"- 3", true, 0},
        {"+-3", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999999999", false, 0},
        {std::string("7\0"
                     "9",
                     3),
         true, 7},
    };
    for (const Case& c : cases) {
        int32_t value = -99;
        EXPECT_EQ(parse_cell_int(c.text, value), c.fits) << c.text;
        EXPECT_EQ(value, c.fits ? c.value : -99) << c.text;
    }
}

TEST(cell_numbers, whole_numbers_are_a_sign_and_digits_between_blanks) {
    struct Case {
        std::string text;
        WholeNumber result;
        int32_t value;
    };
    // Here trailing text is an error instead of a stopping point: 12.5 is NotWhole, and so is a 7
    // followed by a NUL. TooLarge is kept for well-formed numbers outside 32 bits.
    const Case cases[] = {
        {"42", WholeNumber::Read, 42},
        {" \t-7 \t", WholeNumber::Read, -7},
        {"+5", WholeNumber::Read, 5},
        {"007", WholeNumber::Read, 7},
        {"-2147483648", WholeNumber::Read, -2147483647 - 1},
        {"2147483648", WholeNumber::TooLarge, 0},
        {"-99999999999", WholeNumber::TooLarge, 0},
        {"", WholeNumber::NotWhole, 0},
        {"  ", WholeNumber::NotWhole, 0},
        {"-", WholeNumber::NotWhole, 0},
        {"\"1,500\"", WholeNumber::NotWhole, 0},
        {"1,500", WholeNumber::NotWhole, 0},
        {"1O0", WholeNumber::NotWhole, 0},
        {"1e6", WholeNumber::NotWhole, 0},
        {"12.5", WholeNumber::NotWhole, 0},
        {"1 000", WholeNumber::NotWhole, 0},
        {"- 3", WholeNumber::NotWhole, 0},
        {"+-3", WholeNumber::NotWhole, 0},
        {std::string("7\0", 2), WholeNumber::NotWhole, 0},
    };
    for (const Case& c : cases) {
        int32_t value = -99;
        EXPECT_EQ(parse_whole_number(c.text, value), c.result) << c.text;
        EXPECT_EQ(value, c.result == WholeNumber::Read ? c.value : -99) << c.text;
    }
}

TEST(cell_numbers, reads_reals_as_atof_does) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"1000", 1000.0}, {" -2.5x", -2.5}, {"12abc", 12.0}, {"1e3", 1000.0},
        {".5", 0.5},      {"", 0.0},        {"abc", 0.0},    {"-", 0.0},
    };
    // Exact comparison works because each expected value has an exact binary form.
    for (const Case& c : cases)
        EXPECT_EQ(parse_cell_double(c.text), c.value) << c.text;
    EXPECT_TRUE(std::isinf(parse_cell_double("inf")));
}

TEST(cell_numbers, decimal_point_does_not_follow_the_process_locale) {
    const NumericLocale comma("de_DE.UTF-8");
    // Without a comma locale in force the checks below would prove nothing.
    ASSERT_TRUE(comma.active()) << "no de_DE.UTF-8 locale: scripts/install-deps.sh test installs "
                                   "locales-all";
    EXPECT_EQ(parse_cell_double("12.5"), 12.5);
    // The comma ends the number, even where the locale uses it as the decimal sign.
    EXPECT_EQ(parse_cell_double("12,5"), 12.0);
}
