#include "project/project_file.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string_view>

#include "common/text_encoding.h"
#include "common/whole_file.h"

namespace {

const char* const kProjectIdHeader = "ProjectID";
const char* const kSeedHeader = "Seed";

char separator_of(ProjectFileForm form) {
    return form == ProjectFileForm::Tab ? '\t' : ',';
}

bool needs_quotes(const std::string& field, char separator) {
    // A field exactly "ProjectID" would make its line read back as a header
    // line and drop the row; quoted, it is data.
    return field.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string::npos ||
           field == kProjectIdHeader;
}

void append_field(std::string& out, const std::string& field, char separator) {
    if (!needs_quotes(field, separator)) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::string header_line(ProjectFileForm form) {
    std::string line = kProjectIdHeader;
    line += separator_of(form);
    line += kSeedHeader;
    for (const char* label : kListColumnLabels) {
        line += separator_of(form);
        line += label;
    }
    return line;
}

// The fields of one line that matter: the first ten, and whether any field
// marks the line as a header.
struct Line {
    static constexpr size_t kKept = 2 + LIST_COLUMN_COUNT;
    std::string_view fields[kKept];
    std::string unescaped[kKept]; // text of quoted fields
    std::string ignored;          // text of a quoted field after the tenth
    size_t count = 0;
    bool header = false;
};

bool ends_field(const std::string& bytes, size_t i, char separator) {
    return i == bytes.size() || bytes[i] == separator || bytes[i] == '\r' || bytes[i] == '\n';
}

// A field that opens with a double quote is quoted only when its first quote
// that is not doubled is followed by the separator, a line end or the end of
// the file; it may then hold separators and line ends. Otherwise the opening
// quote is an ordinary character, so a stray quote cannot swallow lines.
// Returns the position after the closing quote, or npos.
size_t read_quoted(const std::string& bytes, size_t open, char separator, std::string& text) {
    text.clear();
    size_t from = open + 1;
    while (true) {
        const size_t quote = bytes.find('"', from);
        if (quote == std::string::npos)
            return std::string::npos;
        text.append(bytes, from, quote - from);
        if (quote + 1 < bytes.size() && bytes[quote + 1] == '"') {
            text += '"';
            from = quote + 2;
            continue;
        }
        return ends_field(bytes, quote + 1, separator) ? quote + 1 : std::string::npos;
    }
}

// Reads the line that starts at `pos` and returns the position after its
// line end: CR LF, LF, or a CR alone as older spreadsheets write it.
size_t read_line(const std::string& bytes, size_t pos, char separator, Line& line) {
    line.count = 0;
    line.header = false;
    while (true) {
        std::string_view field;
        bool quoted = false;
        std::string& text = line.count < Line::kKept ? line.unescaped[line.count] : line.ignored;
        if (pos < bytes.size() && bytes[pos] == '"') {
            const size_t after = read_quoted(bytes, pos, separator, text);
            if (after != std::string::npos) {
                field = text;
                quoted = true;
                pos = after;
            }
        }
        if (!quoted) {
            const size_t start = pos;
            while (!ends_field(bytes, pos, separator))
                ++pos;
            field = std::string_view(bytes).substr(start, pos - start);
        }
        if (!quoted && field == kProjectIdHeader)
            line.header = true;
        if (line.count < Line::kKept)
            line.fields[line.count] = field;
        ++line.count;
        if (pos == bytes.size())
            return pos;
        if (bytes[pos] == separator) {
            ++pos;
            continue;
        }
        if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n')
            ++pos;
        return pos + 1;
    }
}

// A line that holds the ten fields of a project only when split at
// semicolons, as spreadsheets set to a decimal comma export them.
bool semicolon_line(const std::string& bytes, size_t start, size_t end) {
    return std::count(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                      bytes.begin() + static_cast<std::ptrdiff_t>(end),
                      ';') >= static_cast<std::ptrdiff_t>(Line::kKept - 1);
}

} // namespace

std::optional<ProjectFileForm> project_form_for_path(const std::string& path) {
    if (path.find(".txt") != std::string::npos)
        return ProjectFileForm::Tab;
    if (path.find(".csv") != std::string::npos)
        return ProjectFileForm::Comma;
    return std::nullopt;
}

ProjectFileForm project_read_form_for_path(const std::string& path) {
    return project_form_for_path(path).value_or(ProjectFileForm::Comma);
}

namespace {

void append_data_line(std::string& out, const std::string& project_id, const std::string& seed,
                      const ListDefinition& row, char separator) {
    // A line of separators alone reads back as no row at all.
    bool nothing = project_id.empty() && seed.empty();
    for (const std::string& cell : row)
        nothing = nothing && cell.empty();
    if (nothing)
        out += "\"\"";
    append_field(out, project_id, separator);
    out += separator;
    append_field(out, seed, separator);
    for (const std::string& cell : row) {
        out += separator;
        append_field(out, cell, separator);
    }
    out += "\r\n";
}

} // namespace

std::string project_file_text(const Project& project, ProjectFileForm form) {
    std::string out = header_line(form) + "\r\n";
    for (const ListDefinition& row : project.rows)
        append_data_line(out, project.project_id, project.seed, row, separator_of(form));
    return out;
}

bool write_project_file(std::ostream& out, const std::string& project_id, const std::string& seed,
                        const ListRows& rows, ProjectFileForm form) {
    std::string line = header_line(form) + "\r\n";
    for (size_t k = 0; k < rows.size() && out; ++k) {
        append_data_line(line, project_id, seed, rows.cells(k), separator_of(form));
        // Written in pieces of some kilobytes, not line by line.
        if (line.size() >= 65536) {
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
            line.clear();
        }
    }
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    return bool(out);
}

LoadedProject read_project_text(const std::string& bytes, ProjectFileForm form,
                                const std::string& name) {
    LoadedProject loaded;
    const auto refuse = [&](const char* reason) {
        LoadedProject refused;
        refused.refusal = message_text(name) + " is not a project file: " + reason;
        return refused;
    };
    if (bytes.find('\0') != std::string::npos)
        return refuse("it holds a NUL byte.");
    // Spreadsheets save "CSV UTF-8" with a byte order mark, which would hide
    // the header's "ProjectID" and turn the header into a list.
    size_t pos = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    if (bytes.compare(pos, 5, "{\\rtf") == 0)
        return refuse("it is an RTF document.");
    // A spreadsheet export renamed, say: its header tells its form.
    const ProjectFileForm other =
        form == ProjectFileForm::Comma ? ProjectFileForm::Tab : ProjectFileForm::Comma;
    const size_t first_end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
    if (bytes.compare(pos, first_end - pos, header_line(other)) == 0)
        form = other;
    const char separator = separator_of(form);
    const char* const semicolons = form == ProjectFileForm::Comma
                                       ? "its fields are separated by semicolons (;), not commas."
                                       : "its fields are separated by semicolons (;), not tabs.";
    if (semicolon_line(bytes, pos, first_end) &&
        std::count(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                   bytes.begin() + static_cast<std::ptrdiff_t>(first_end),
                   separator) < static_cast<std::ptrdiff_t>(Line::kKept - 1))
        return refuse(semicolons);
    if (bytes.find(separator, pos) == std::string::npos)
        return refuse(form == ProjectFileForm::Comma ? "no line holds a comma."
                                                     : "no line holds a tab.");

    // A file that is not UTF-8 throughout comes from an older program and is
    // read as code page 1252, cell by cell so the file is never copied whole.
    const bool utf8 = is_valid_utf8(bytes);
    std::string converted[Line::kKept];
    const auto text = [&](const Line& line, size_t k) -> std::string_view {
        if (utf8)
            return line.fields[k];
        converted[k] = cp1252_to_utf8(line.fields[k]);
        return converted[k];
    };
    Line line;
    int row_number = 0;
    int line_number = 1; // of the line that starts at `pos`
    while (pos < bytes.size()) {
        const size_t start = pos;
        const int start_line = line_number;
        pos = read_line(bytes, pos, separator, line);
        // Quoted fields may hold line ends: the next line starts past all.
        for (size_t k = start; k < pos; ++k)
            if (bytes[k] == '\n' || (bytes[k] == '\r' && (k + 1 == pos || bytes[k + 1] != '\n')))
                ++line_number;
        // A spreadsheet's semicolon export splits at the decimal commas of
        // its values: refused whatever they hold, never loaded as rows.
        if (line.count < Line::kKept && semicolon_line(bytes, start, pos))
            return refuse(semicolons);
        // Nothing but separators: no list and no values, only the end of a
        // sheet as a spreadsheet saves it. (A quoted empty field is
        // something: the writer marks a row of nothing so.)
        bool empty = true;
        for (size_t k = start; k < pos && empty; ++k)
            empty = bytes[k] == separator || bytes[k] == '\r' || bytes[k] == '\n';
        if (empty)
            continue;
        if (line.count < 2) {
            // A line without a separator gives no fields, yet still a row.
            loaded.rows.append(++row_number, nullptr, 0);
            loaded.row_lines.push_back(start_line);
            continue;
        }
        if (line.header)
            continue;
        loaded.project_id = std::string(text(line, 0));
        loaded.seed = std::string(text(line, 1));
        loaded.seed_row = row_number + 1;
        loaded.seed_list_id = line.count > 2 ? std::string(text(line, 2)) : std::string();
        std::string_view cells[LIST_COLUMN_COUNT];
        const size_t count = std::min(line.count, Line::kKept) - 2;
        for (size_t k = 0; k < count; ++k)
            cells[k] = text(line, k + 2);
        loaded.rows.append(++row_number, cells, count);
        loaded.row_lines.push_back(start_line);
    }
    return loaded;
}

LoadedProject load_project_file(const std::string& path) {
    InputFileFailure failure;
    const std::optional<std::string> bytes = read_input_file(path, kProjectFileLimit, failure);
    if (!bytes) {
        LoadedProject failed;
        failed.open_error = failure.err;
        failed.refusal = "cannot read project file " + message_text(path) + ": " +
                         input_file_failure_text(failure);
        return failed;
    }
    return read_project_text(*bytes, project_read_form_for_path(path), path);
}
