/*
 * Runs small RTF texts through the lenient preview reader and compares the runs it returns,
 * written out as one tagged string. Well-formed pages check text, bold, red and page breaks;
 * further tests cover escapes, the character limit and broken input. The limit is tied to page
 * breaks: a page once begun is shown to its end, and the preview counts as truncated only if text
 * remains after it.
 */
#include "documents/rtf_preview.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/text_encoding.h"
#include "golden/golden.h"

namespace {

// The runs written out with the formatting as tags, so a whole preview can be
// compared in one string.
std::string render(const RtfPreview& preview) {
    // A page break run contributes only its tag. Neighbouring runs are not merged, so the expected
    // strings also fix where one run ends and the next begins.
    std::string out;
    for (const PreviewRun& run : preview.runs) {
        if (run.page_break) {
            out += "<page>";
            continue;
        }
        // Opening tags are added at the end and closing tags at the front, so they nest: bold and
        // red text becomes <b><red>2.0</red></b>.
        std::string open, close;
        if (run.bold) {
            open += "<b>";
            close = "</b>" + close;
        }
        if (run.red) {
            open += "<red>";
            close = "</red>" + close;
        }
        out += open + run.text + close;
    }
    return out;
}

// The default limit is far above the length of these texts, so only tests that pass their own
// limit see a shortened preview.
RtfPreview preview_of(const std::string& rtf, std::size_t max_chars = 1000000) {
    DocumentBytesInMemory bytes(rtf);
    return rtf_preview(bytes, max_chars);
}

TEST(rtf_preview, shows_a_list_page_with_its_breaks_bold_and_red) {
    // One space after a control word ends that word and is not text: the five spaces between \b
    // and 2.0 leave four in the expected result.
    const std::string rtf =
        golden("heads/portrait_10pt.rtf") +
        " Project: \\b P1 \\b0 - List: \\b A \\b0 - Page 1 of 1 \\line "
        "Simple Random sample with desired frequency of 1 in 5 \\line "
        "The seed used is 5000 \\line "
        "-----\\line "
        " 12 *   38    \\line "
        "\\line For this page:    1 out of    2 were selected \\line "
        "Actual frequency This Page: 1 in \\cf1 \\b     2.0 \\cf0 \\b0 \\line "
        "Frequency for all pages: 1 out of 2, frequency of 1 in \\cf1\\b     2.0 \\cf0 \\b0 \\page "
        "}";
    const RtfPreview preview = preview_of(rtf);
    EXPECT_EQ(render(preview),
              "Project: <b>P1 </b>- List: <b>A </b>- Page 1 of 1 \n"
              "Simple Random sample with desired frequency of 1 in 5 \n"
              "The seed used is 5000 \n"
              "-----\n"
              " 12 *   38    \n"
              "\n"
              "For this page:    1 out of    2 were selected \n"
              "Actual frequency This Page: 1 in <b><red>    2.0 </red></b>\n"
              "Frequency for all pages: 1 out of 2, frequency of 1 in <b><red>    2.0 </red></b>");
    // The list ends with \page but no text follows, so neither a second page nor a <page> tag may
    // appear.
    EXPECT_EQ(preview.pages_shown, 1);
    EXPECT_FALSE(preview.truncated);
}

TEST(rtf_preview, reads_escaped_characters_as_text) {
    struct Case {
        const char* rtf;
        const char* shown;
    };
    const Case cases[] = {
        {"{\\rtf1 a\\\\b\\{c\\}d}", "a\\b{c}d"},
        {"{\\rtf1 caf\\'e9 \\'80}", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"{\\rtf1 \\u8364?x}", "\xE2\x82\xAC"
                               "x"},
        {"{\\rtf1 \\u-3999?x}", "\xEF\x81\xA1x"},
        {"{\\rtf1 \\u8364\\'80x}", "\xE2\x82\xAC"
                                   "x"},
        {"{\\rtf1 a\\~b}", "a b"},
        {"{\\rtf1 {\\b x}y}", "<b>x</b>y"},
        {"{\\rtf1 \\b x\\b0 y\\cf1 z\\cf0 w}", "<b>x</b>y<red>z</red>w"},
        {"{\\rtf1 {\\*\\unknown hidden}shown}", "shown"},
        {"{\\rtf1 a\r\nb}", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render(preview_of(c.rtf)), c.shown) << c.rtf;
}

TEST(rtf_preview, stops_at_a_page_break_once_enough_text_is_shown) {
    std::string rtf = golden("heads/portrait_10pt.rtf");
    for (int page = 1; page <= 5; ++page)
        rtf += " Page " + std::to_string(page) + " \\line 0123456789\\page";
    rtf += "}";

    const RtfPreview whole = preview_of(rtf);
    EXPECT_EQ(whole.pages_shown, 5);
    EXPECT_FALSE(whole.truncated);
    EXPECT_EQ(render(whole), "Page 1 \n0123456789<page>Page 2 \n0123456789<page>Page 3 \n"
                             "0123456789<page>Page 4 \n0123456789<page>Page 5 \n0123456789");

    // Each page holds 18 characters: 7 for "Page 1 ", a line end and 10 digits. Page 1 stays below
    // the limit of 30, page 2 brings the total to 36, and the reader stops at the break after it.
    const RtfPreview first = preview_of(rtf, 30);
    EXPECT_EQ(first.pages_shown, 2);
    EXPECT_TRUE(first.truncated);
    EXPECT_EQ(render(first), "Page 1 \n0123456789<page>Page 2 \n0123456789");

    // A limit reached on the very last page leaves nothing unshown.
    const RtfPreview last = preview_of(rtf, 4 * 18 + 1);
    // The limit of 73 is one more than four pages hold, so it is reached on page 5, where only the
    // closing \page is left.
    EXPECT_EQ(last.pages_shown, 5);
    EXPECT_FALSE(last.truncated);
}

TEST(rtf_preview, survives_malformed_input) {
    // The length of 12 is given because the text contains a zero byte, at which a plain literal
    // would end. The 100000 open braces would take a reader that calls itself for each group just
    // as deep.
    const std::string inputs[] = {
        "",
        "\\",
        "{\\rtf1 \\'",
        "{\\rtf1 \\'zz",
        "{\\rtf1 \\u",
        "{\\rtf1 \\u99999999999999999999?",
        "}}}}{{{{",
        std::string(100000, '{') + "x",
        std::string("{\\rtf1 \0\xff\x80 }", 12),
        "\\page\\page\\page text",
    };
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.substr(0, 40));
        const RtfPreview preview = preview_of(input, 10);
        // Whatever the input, the screen gets UTF-8 text, and the page count
        // says what the runs show: a first page once there is text, one more
        // per break.
        int breaks = 0;
        bool any_text = false;
        for (const PreviewRun& run : preview.runs) {
            EXPECT_TRUE(is_valid_utf8(run.text));
            breaks += run.page_break ? 1 : 0;
            any_text = any_text || !run.text.empty();
        }
        // Breaks before the first text must not leave runs behind: "\page\page\page text" has to
        // count as one page, with no break in front.
        EXPECT_EQ(preview.pages_shown, breaks + (any_text ? 1 : 0));
    }
    // Read again with the default limit, to check the text itself and not only that the result is
    // well formed.
    EXPECT_EQ(render(preview_of(std::string(100000, '{') + "x")), "x");
    EXPECT_EQ(render(preview_of("\\page\\page text")), "text");
}

} // namespace
