/*
 * Finds a locale's paper in glibc's locale data, and the user's own from the environment variables
 * that name a locale.
 */
#include "documents/locale_paper.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <cstdlib>

std::optional<Paper> installed_locale_paper(const std::string& locale_name) {
    // Loads only the paper category into a separate object; the process's own locale does not
    // change.
    locale_t locale = newlocale(LC_PAPER_MASK, locale_name.c_str(), static_cast<locale_t>(0));
    if (!locale)
        return std::nullopt;
    // glibc hands the paper height in millimetres back as the pointer's value.
    const auto height =
        static_cast<unsigned>(reinterpret_cast<uintptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, locale)));
    freelocale(locale);
    return height == 297 ? Paper::A4 : Paper::Letter;
}

Paper paper_from_environment() {
    // A variable set to empty text counts as unset, so the next one is tried.
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return paper_for_locale(value);
    }
    return Paper::Letter;
}
