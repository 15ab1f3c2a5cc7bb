#include <gtest/gtest.h>

#include "documents/rtf_text.h"

TEST(rtf_text, escapes_what_could_break_the_document) {
    struct Case {
        const char* text;
        const char* rtf;
    };
    const Case cases[] = {
        {"", ""},
        {"Unit 12-B.north_2", "Unit 12-B.north_2"},
        {"a\\b{c}", "a\\\\b\\{c\\}"},
        {"}\\page {", "\\}\\\\page \\{"},
        {"Wald\xC3\xA9", "Wald\\'e9"}, // UTF-8 e acute: in code page 1252
        {"Wald\xE9", "Wald\\'e9"},     // the same as a lone code page 1252 byte
        {"\xE2\x82\xAC 5", "\\'80 5"}, // euro sign, 1252 byte 0x80
        {"\x80\x9F", "\\'80\\'9f"},    // not UTF-8: 1252 bytes as they are
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "\\u321?\\'f3d\\u378?"},                    // Polish: L stroke and z acute are not in 1252
        {"\xE4\xB8\xAD", "\\u20013?"},               // U+4E2D
        {"\xEF\xA4\x80", "\\u-1792?"},               // U+F900, above 0x7FFF: negative
        {"\xF0\x9F\x8C\xB2", "\\u-10180?\\u-8398?"}, // U+1F332 as a surrogate pair
        {"A\r\nB\tC", "A\\'0d\\'0aB\\'09C"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtf_escape(c.text), c.rtf) << c.text;
    EXPECT_EQ(rtf_escape(std::string("x\0y", 3)), "x\\'00y");
}
