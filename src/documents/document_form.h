#pragma once

#include <cstddef>
#include <string>

#include "sampling/output_options.h"

// The two forms of a document: the Rich Text Format that word processors
// open, and a PDF whose pages Marlowen lays out itself, one sheet per page.
enum class DocumentFormat { Rtf, Pdf };

// A name ending in ".pdf" (in any case) asks for the PDF; anything else,
// standard output included, for the RTF.
DocumentFormat format_for_path(const std::string& path);

// The paper a locale prints on, as the desktop's print dialogs choose it:
// the locale's own paper height where the system knows the locale, else its
// territory (Letter in the Americas that use it, A4 elsewhere). A locale that
// says nothing ("", "C", "POSIX", no territory) gives Letter.
Paper paper_for_locale(const std::string& locale_name);

// The user's own paper. On Windows the region settings' paper size: A4 where
// they say A4, Letter otherwise. Elsewhere paper_for_locale of LC_ALL, else
// LC_PAPER, else LANG (the first one set).
Paper paper_from_environment();
