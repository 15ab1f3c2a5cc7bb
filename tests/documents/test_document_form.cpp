/*
 * Checks two choices made before a document is written: the format from the output path, and the
 * paper from the locale. The first two tests feed tables of names straight to format_for_path and
 * paper_for_locale. The last, left out on Windows, puts LC_ALL, LC_PAPER and LANG into the real
 * environment for each case and asks paper_from_environment. ScopedEnv puts the old values back
 * after each case, so no case sees the settings of the one before.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "documents/document_form.h"

// Only the final ".pdf" counts, in upper or lower case: "pdf" has no dot and "lists.pdf.rtf" ends
// otherwise, so both give Rtf, as do "-" and the empty path.
TEST(document_form, a_name_ending_in_pdf_asks_for_the_pdf) {
    const std::pair<const char*, DocumentFormat> cases[] = {
        {"lists.pdf", DocumentFormat::Pdf},   {"/a/b/LISTS.PDF", DocumentFormat::Pdf},
        {"x.Pdf", DocumentFormat::Pdf},       {"lists.rtf", DocumentFormat::Rtf},
        {"lists.doc", DocumentFormat::Rtf},   {"-", DocumentFormat::Rtf},
        {"pdf", DocumentFormat::Rtf},         {"lists.pdf.rtf", DocumentFormat::Rtf},
        {"/dev/stdout", DocumentFormat::Rtf}, {"", DocumentFormat::Rtf}};
    for (const auto& [path, format] : cases)
        EXPECT_EQ(format_for_path(path), format) << path;
}

// An unknown language still yields a paper through its territory: "xx_US.UTF-8" gives Letter and
// "xx_YY" gives A4. A name without a territory, such as "en" or "C", gives Letter.
TEST(document_form, the_locale_chooses_the_paper_and_letter_where_it_says_nothing) {
    const std::pair<const char*, Paper> cases[] = {{"en_US.UTF-8", Paper::Letter},
                                                   {"fr_CA.UTF-8", Paper::Letter},
                                                   {"es_MX.UTF-8", Paper::Letter},
                                                   {"de_DE.UTF-8", Paper::A4},
                                                   {"en_GB.UTF-8", Paper::A4},
                                                   {"fi_FI", Paper::A4},
                                                   {"C", Paper::Letter},
                                                   {"POSIX", Paper::Letter},
                                                   {"C.UTF-8", Paper::Letter},
                                                   {"", Paper::Letter},
                                                   {"en", Paper::Letter},
                                                   // Not installed anywhere: the territory decides.
                                                   {"xx_US.UTF-8", Paper::Letter},
                                                   {"xx_SE@euro", Paper::A4},
                                                   {"xx_YY", Paper::A4},
                                                   {"xx_YY.UTF-8", Paper::A4},
                                                   {"xx", Paper::Letter}};
    for (const auto& [name, paper] : cases)
        EXPECT_EQ(paper_for_locale(name), paper) << name;
}

// Windows takes the paper from the region settings instead (the Windows
// build's script checks it under Wine).
#ifndef _WIN32
namespace {

// Sets (or unsets, with nullopt) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        // The old value is copied before set runs, because setenv may invalidate the pointer from
        // getenv. If the variable was unset, m_old stays nullopt and the destructor unsets it
        // again.
        if (const char* old = std::getenv(name))
            m_old = old;
        set(value);
    }
    ~ScopedEnv() { set(m_old); }

private:
    void set(const std::optional<std::string>& value) const {
        if (value)
            ::setenv(m_name, value->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

    // Only the pointer is kept, so the name must outlive the object; the string literals used
    // below do.
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace
TEST(document_form, lc_all_then_lc_paper_then_lang_as_the_c_library_reads_them) {
    struct Case {
        std::optional<std::string> all, paper, lang;
        Paper expected;
    };
    // An empty value counts as unset: {"", "", "de_DE.UTF-8"} falls through to LANG and gives A4.
    const Case cases[] = {{std::nullopt, std::nullopt, std::nullopt, Paper::Letter},
                          {std::nullopt, std::nullopt, "de_DE.UTF-8", Paper::A4},
                          {std::nullopt, "de_DE.UTF-8", "en_US.UTF-8", Paper::A4},
                          {"en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", Paper::Letter},
                          {"", "", "de_DE.UTF-8", Paper::A4},
                          {std::nullopt, "xx_YY", "en_US.UTF-8", Paper::A4},
                          {std::nullopt, std::nullopt, "xx_YY.UTF-8", Paper::A4},
                          {"xx_US", "xx_YY", std::nullopt, Paper::Letter}};
    for (const Case& c : cases) {
        ScopedEnv all("LC_ALL", c.all), paper("LC_PAPER", c.paper), lang("LANG", c.lang);
        EXPECT_EQ(paper_from_environment(), c.expected)
            << c.all.value_or("-") << " " << c.paper.value_or("-") << " " << c.lang.value_or("-");
    }
}
#endif
