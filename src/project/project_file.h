#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "project/list_definition.h"

enum class ProjectFileForm { Comma, Tab };

// The form a path asks for: ".txt" anywhere in it gives the tab form,
// otherwise ".csv" anywhere gives the comma form (both case-sensitive);
// neither gives nothing.
std::optional<ProjectFileForm> project_form_for_path(const std::string& path);

// The form to read a file in: as saving would choose, and the comma form for
// a path that names neither.
ProjectFileForm project_read_form_for_path(const std::string& path);

struct Project {
    std::string project_id;
    std::string seed;
    std::vector<ListDefinition> rows;
};

// Header line, then one line per row; every line ends with CR LF. A field
// holding the separator, a double quote, CR or LF is quoted, quotes doubled;
// so is a field exactly "ProjectID", which would otherwise mark a header.
std::string project_file_text(const Project& project, ProjectFileForm form);

// What a project file adds to the window: the rows to append and the last
// Project ID and seed that a data line reached (absent when none did).
struct LoadedProject {
    std::vector<ListDefinition> rows;
    std::optional<std::string> project_id;
    std::optional<std::string> seed;
};

// Reads any bytes without failing. Header lines (an unquoted field exactly
// "ProjectID") are skipped; a line without a separator adds an empty row; a
// UTF-8 byte order mark at the start is skipped.
// Cell text is returned as the file holds it (no re-encoding).
LoadedProject read_project_text(const std::string& bytes, ProjectFileForm form);
