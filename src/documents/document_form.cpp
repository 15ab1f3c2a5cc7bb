/*
 * Chooses a document's form from its file name and its paper from a locale name. For the paper,
 * names that say nothing give Letter at once; others go to the system's locale data, and only when
 * that has no answer is the territory read out of the name.
 */
#include "documents/document_form.h"

#include <algorithm>
#include <cctype>

#include "documents/locale_paper.h"

namespace {

bool ends_with_pdf(const std::string& path) {
    // Without this, size() - 4 would wrap round and substr would throw.
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".pdf";
}

// Territories whose locales print on US Letter (glibc's LC_PAPER data).
const char* const kLetterTerritories[] = {"US", "CA", "MX", "CL", "CO", "CR", "GT", "NI",
                                          "PA", "PH", "PR", "SV", "VE", "DO", "BZ"};

Paper paper_for_territory(const std::string& name) {
    const size_t underscore = name.find('_');
    if (underscore == std::string::npos)
        return Paper::Letter;
    // For "de_DE.UTF-8" the underscore is at 2 and the dot at 5, so 5 - 2 - 1 = 2 characters,
    // "DE", are taken, which gives A4.
    const size_t end = name.find_first_of(".@", underscore);
    const std::string territory = name.substr(
        underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1);
    for (const char* letter : kLetterTerritories)
        if (territory == letter)
            return Paper::Letter;
    return territory.empty() ? Paper::Letter : Paper::A4;
}

} // namespace

DocumentFormat format_for_path(const std::string& path) {
    return ends_with_pdf(path) ? DocumentFormat::Pdf : DocumentFormat::Rtf;
}

Paper paper_for_locale(const std::string& locale_name) {
    if (locale_name.empty() || locale_name == "C" || locale_name == "POSIX" ||
        locale_name.rfind("C.", 0) == 0)
        return Paper::Letter;
    const std::optional<Paper> installed = installed_locale_paper(locale_name);
    return installed ? *installed : paper_for_territory(locale_name);
}
