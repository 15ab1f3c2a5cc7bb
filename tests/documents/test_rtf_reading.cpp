// Marlowen's RTF has one reader of its characters: verify's strict reading
// and the preview's lenient one must show the same text for every escape the
// writers use, and for the broken ones a hand may leave.

#include "documents/rtf_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "documents/document.h"
#include "documents/rtf_preview.h"

namespace {

struct CharacterCase {
    const char* what;
    const char* rtf;   // the document's text, as written in its body
    const char* shown; // UTF-8
};

const CharacterCase kCharacters[] = {
    {"plain ASCII", "North Block 12", "North Block 12"},
    {"escaped braces and backslash", "a\\\\b\\{c\\}d", "a\\b{c}d"},
    {"a code page 1252 escape", "caf\\'e9 \\'80", "caf\xC3\xA9 \xE2\x82\xAC"},
    {"a code page 1252 byte", "caf\xE9", "caf\xC3\xA9"},
    {"a 16-bit character", "\\u8364?x",
     "\xE2\x82\xAC"
     "x"},
    {"a negative 16-bit code", "\\u-3999?x", "\xEF\x81\xA1x"},
    {"a stand-in written as an escape", "\\u8364\\'80x",
     "\xE2\x82\xAC"
     "x"},
    {"a character beyond 16 bits, as a pair", "\\u-10180?\\u-8398?!", "\xF0\x9F\x8C\xB2!"},
    {"half of a pair, then text", "\\u-10180?x", "\xEF\xBF\xBDx"},
    {"the second half alone", "\\u-8398?x", "\xEF\xBF\xBDx"},
    {"a code beyond 16 bits", "\\u99999?x", "\xEF\xBF\xBDx"},
    {"line ends in the file", "a\r\nb", "ab"},
};

class BothReaders : public testing::TestWithParam<CharacterCase> {};

TEST_P(BothReaders, show_the_same_characters) {
    const CharacterCase& c = GetParam();
    const std::string rtf = document_head(OutputOptions{}) + " " + c.rtf + "}";

    DocumentText text;
    std::string error;
    ASSERT_TRUE(read_marlowen_rtf(rtf, text, error)) << error;
    ASSERT_EQ(text.pages.size(), 1u);
    ASSERT_EQ(text.pages[0].lines.size(), 1u);
    EXPECT_EQ(text.pages[0].lines[0], c.shown) << "verify's reading";

    DocumentBytesInMemory bytes(rtf);
    std::string shown;
    for (const PreviewRun& run : rtf_preview(bytes, 1000).runs)
        shown += run.text;
    EXPECT_EQ(shown, c.shown) << "the preview's reading";
}

INSTANTIATE_TEST_SUITE_P(rtf_reading, BothReaders, testing::ValuesIn(kCharacters),
                         [](const testing::TestParamInfo<CharacterCase>& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.what))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

} // namespace
