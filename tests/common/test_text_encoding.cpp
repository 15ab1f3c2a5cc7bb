/*
 * Checks the helpers that take bytes of unknown encoding: the UTF-8 test, the lenient conversion
 * and decoding that treat a text as code page 1252 when it is not valid UTF-8, the way back from
 * code point to byte, and the escaping for messages. The tests share no state and can run in any
 * order.
 */
#include "common/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(text_encoding, tells_valid_utf8_from_other_bytes) {
    struct Case {
        std::string bytes;
        bool valid;
    };
    // Literals such as "K\xc3\xa4" "fer" are split because a hex escape swallows every hex digit
    // that follows, and f is one.
    const Case cases[] = {
        {"", true},
        {"Plot 7-A_b.c", true},
        {"K\xc3\xa4"
         "fer",
         true},
        {"\xe2\x82\xac", true},
        {"\xf0\x9f\x98\x80", true},
        {"K\xe4se", false},          // code page 1252
        {"\xc3", false},             // cut short
        {"\xe2\x82", false},         // cut short
        {"\xc0\x80", false},         // overlong
        {"\xe0\x80\xaf", false},     // overlong
        {"\xed\xa0\x80", false},     // surrogate
        {"\xf4\x90\x80\x80", false}, // above U+10FFFF
        {"\x80", false},
        {"\xfe", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
}

TEST(text_encoding, takes_text_that_is_not_utf8_as_code_page_1252) {
    EXPECT_EQ(to_utf8_lenient("K\xc3\xa4"
                              "fer"),
              "K\xc3\xa4"
              "fer");
    EXPECT_EQ(to_utf8_lenient("K\xe4se"), "K\xc3\xa4se");
    // In code page 1252 byte 0x80 is the euro sign, U+20AC, and 0x9F is U+0178. The page leaves
    // 0x81 unassigned, so it becomes the control U+0081.
    EXPECT_EQ(to_utf8_lenient("\x80 \x9f"), "\xe2\x82\xac \xc5\xb8");
    EXPECT_EQ(to_utf8_lenient("\x81"), "\xc2\x81");
    // One bad byte makes the whole text 1252, including bytes that looked like UTF-8.
    EXPECT_EQ(to_utf8_lenient("\xc3\xa4\xe4"), "\xc3\x83\xc2\xa4\xc3\xa4");

    EXPECT_EQ(decode_lenient("\xe2\x82\xac\xf0\x9f\x98\x80"),
              (std::vector<char32_t>{0x20AC, 0x1F600}));
    EXPECT_EQ(decode_lenient("a\x80"), (std::vector<char32_t>{'a', 0x20AC}));
    EXPECT_TRUE(decode_lenient("").empty());
}

TEST(text_encoding, every_1252_byte_maps_back_to_itself) {
    for (int b = 0; b < 256; ++b) {
        const std::vector<char32_t> cps = decode_lenient(std::string(1, static_cast<char>(b)));
        EXPECT_EQ(cps.size(), 1u) << b;
        // The size check above does not stop the test, so this guard keeps cps[0] from being read
        // on an empty result.
        if (!cps.empty()) {
            EXPECT_EQ(cp1252_byte_for(cps[0]), b) << b;
        }
    }
    // U+0080 has no byte of its own, since 0x80 already stands for the euro sign.
    EXPECT_EQ(cp1252_byte_for(0x0080), -1);
    EXPECT_EQ(cp1252_byte_for(0x0100), -1);
    EXPECT_EQ(cp1252_byte_for(0x1F600), -1);
    EXPECT_EQ(cp1252_byte_for(0x0153), 0x9C);
}

TEST(text_encoding, messages_show_control_bytes_escaped) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const Case cases[] = {
        {"Plot 7", "Plot 7"},
        {std::string("SRS\0", 4), "SRS\\0"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"a\tb\r\n\x7f", "a\\x09b\\x0d\\x0a\\x7f"},
        {"Gr\xc3\xbcn \xe2\x82\xac", "Gr\xc3\xbcn \xe2\x82\xac"},
        // Not UTF-8: read as code page 1252, whose unused bytes are C1 controls.
        {"Gr\xfcn \x81", "Gr\xc3\xbcn \\x81"},
        {"\xc2\x9b", "\\x9b"},
        // Direction controls would reorder the message itself.
        {"A\xe2\x80\xae"
         "B \xe2\x81\xa9",
         "A\\u202eB \\u2069"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(message_text(c.bytes), c.shown) << c.shown;
}
