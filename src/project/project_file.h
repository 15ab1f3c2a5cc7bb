#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "common/whole_file.h"
#include "project/list_rows.h"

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
// so is a field exactly "ProjectID", which would otherwise mark a header. A
// line with nothing in any field starts with an empty quoted field, since a
// line of separators alone is skipped when read.
std::string project_file_text(const Project& project, ProjectFileForm form);
// The same text for rows kept compactly, as the window keeps its project,
// written to `out` a line at a time (a million rows are never held twice);
// false when a write failed.
bool write_project_file(std::ostream& out, const std::string& project_id, const std::string& seed,
                        const ListRows& rows, ProjectFileForm form);

// What a project file adds to the window: the rows to append (numbered from
// 1 in file order) and the last Project ID and seed that a data line reached
// (absent when none did). When `refusal` is not empty nothing else is set.
struct LoadedProject {
    ListRows rows;
    std::vector<int> row_lines; // the file line each row starts on, from 1
    std::optional<std::string> project_id;
    std::optional<std::string> seed;
    // The data row that gave `seed` (1-based, as in `rows`) and its list ID,
    // to name where a seed that cannot be used came from.
    int seed_row = 0;
    std::string seed_list_id;
    std::string refusal; // one line naming the file and what is wrong
    int open_error = 0;  // errno when the file could not be read at all
};

// Reads a project file's bytes in `form`, or in the other form when the
// first line is the other form's header. Refuses, naming the file as `name`,
// bytes that cannot be a project: a NUL byte, an RTF document, or no line
// holding the separator. Otherwise never fails: header lines (an unquoted
// field exactly "ProjectID") and lines with nothing in any field (blank, or
// separators alone, as spreadsheets end a sheet) are skipped, a line with
// text but without a separator adds an empty row, a UTF-8 byte order mark at
// the start is skipped. Lines end at
// CR LF, LF or a lone CR outside quotes. Cell text comes back as UTF-8; a
// file that is not UTF-8 throughout is read as code page 1252.
LoadedProject read_project_text(const std::string& bytes, ProjectFileForm form,
                                const std::string& name = "the file");

constexpr uint64_t kProjectFileLimit = kInputFileLimit;

// Reads the file at `path` in the form its name asks for, as the window's
// "Load Project" and marlowen-cli both take it. Only a regular file of at
// most kProjectFileLimit bytes is read (see read_input_file).
LoadedProject load_project_file(const std::string& path);
