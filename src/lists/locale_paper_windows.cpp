#include "lists/locale_paper.h"

// Windows keeps the paper size with the user's region settings, not with
// POSIX locale names: the name's territory decides.
std::optional<Paper> installed_locale_paper(const std::string&) {
    return std::nullopt;
}
