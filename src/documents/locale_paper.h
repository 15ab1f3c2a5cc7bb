#pragma once

#include <optional>
#include <string>

#include "documents/document_form.h"

// The paper the system's own locale data gives for a locale it has
// installed; nothing when the system does not know the name.
std::optional<Paper> installed_locale_paper(const std::string& locale_name);
