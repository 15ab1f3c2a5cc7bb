#include "documents/locale_paper.h"

#include <windows.h>

// Windows keeps the paper size with the user's region settings, not with
// POSIX locale names: the name's territory decides.
std::optional<Paper> installed_locale_paper(const std::string&) {
    return std::nullopt;
}

// What the region settings say (Control Panel, Region), whatever POSIX
// variables a shell may have set.
Paper paper_from_environment() {
    DWORD size = 0;
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_IPAPERSIZE | LOCALE_RETURN_NUMBER,
                        reinterpret_cast<LPWSTR>(&size), sizeof size / sizeof(WCHAR)) == 0)
        return Paper::Letter;
    // Letter, and the sizes the PDF does not offer (Legal, A3...), give Letter.
    return size == DMPAPER_A4 ? Paper::A4 : Paper::Letter;
}
