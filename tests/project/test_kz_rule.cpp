/*
 * Runs apply_kz_rule over one table of text inputs and compares the resulting text exactly. The
 * cases cover when a given KZ is kept, when positive figures replace it, and how the quotient of
 * KPI sum and n3P becomes a 32-bit whole number.
 */
#include "project/kz_rule.h"

#include <gtest/gtest.h>

TEST(kz_rule, derives_or_keeps_kz_as_the_three_p_add_does) {
    struct Case {
        const char* name;
        const char* kz;
        const char* sum_kpi;
        const char* n3p;
        const char* expected;
    };
    // 1000 / 30 is 33.33 and gives 33. A float cannot hold 16777217 and takes 16777216. 1e39 is
    // past the largest float, hence 0, while 1e30 / 1e-30 has finite operands and saturates.
    const Case cases[] = {
        {"derived from the KPI sum", "", "1000", "30", "33"},
        {"negative quotient truncates toward zero", "", "-100", "30", "-3"},
        {"division by zero gives 0", "", "10", "0", "0"},
        {"all empty gives 0", "", "", "", "0"},
        {"single precision drops 2^24 + 1", "", "16777217", "1", "16777216"},
        {"KZ Only keeps the typed KZ", "25", "", "", "25"},
        {"second add keeps the derived KZ", "33", "", "", "33"},
        {"positive figures replace a typed KZ", "25", "1000", "30", "33"},
        {"figures summing to 0 or less keep a typed KZ", "7", "-100", "30", "7"},
        {"pasted text counts up to the first non-digit", "", "12abc", "1", "12"},
        {"fractional figures", "", "100.5", "2.5", "40"},
        {"not a number gives 0", "", "nan", "1", "0"},
        {"quotient above the 32-bit range saturates", "", "1e10", "1", "2147483647"},
        {"quotient below the 32-bit range saturates", "", "-1e10", "1", "-2147483648"},
        {"huge quotient of finite floats saturates", "", "1e30", "1e-30", "2147483647"},
        {"a sum beyond single precision is infinite and gives 0", "", "1e39", "1", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apply_kz_rule(c.kz, c.sum_kpi, c.n3p), c.expected) << c.name;
}
