#include "project/project_file.h"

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

struct Field {
    std::string text;
    bool quoted = false;
};

// Splits the record that starts at `pos` and moves `pos` past its line end.
// A field that opens with a double quote runs to the matching quote, across
// line ends; one whose closing quote never comes is taken literally, its line
// ending at the next LF, so a stray quote from an older file cannot swallow
// the rest of the file.
std::vector<Field> read_record(const std::string& bytes, size_t& pos, char separator) {
    const size_t start = pos;
    for (bool honour_quotes : {true, false}) {
        std::vector<Field> fields(1);
        size_t i = start;
        bool unterminated = false;
        bool line_ended = false;
        while (i < bytes.size() && !line_ended) {
            Field& field = fields.back();
            char c = bytes[i];
            if (honour_quotes && c == '"' && field.text.empty() && !field.quoted) {
                field.quoted = true;
                ++i;
                bool closed = false;
                while (i < bytes.size()) {
                    if (bytes[i] == '"') {
                        if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                            field.text += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    field.text += bytes[i++];
                }
                if (!closed) {
                    unterminated = true;
                    break;
                }
                continue;
            }
            if (c == '\n') {
                line_ended = true;
                ++i;
            } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                line_ended = true;
                i += 2;
            } else if (c == separator) {
                fields.emplace_back();
                ++i;
            } else {
                field.text += c;
                ++i;
            }
        }
        if (unterminated)
            continue;
        pos = i;
        return fields;
    }
    return {}; // not reached: the literal pass always completes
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

std::string project_file_text(const Project& project, ProjectFileForm form) {
    const char separator = separator_of(form);
    std::string out;
    out += kProjectIdHeader;
    out += separator;
    out += kSeedHeader;
    for (const char* label : kListColumnLabels) {
        out += separator;
        out += label;
    }
    out += "\r\n";
    for (const ListDefinition& row : project.rows) {
        append_field(out, project.project_id, separator);
        out += separator;
        append_field(out, project.seed, separator);
        for (const std::string& cell : row) {
            out += separator;
            append_field(out, cell, separator);
        }
        out += "\r\n";
    }
    return out;
}

LoadedProject read_project_text(const std::string& bytes, ProjectFileForm form) {
    const char separator = separator_of(form);
    LoadedProject loaded;
    // Spreadsheets save "CSV UTF-8" with a byte order mark, which would hide
    // the header's "ProjectID" and turn the header into a list.
    size_t pos = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (pos < bytes.size()) {
        std::vector<Field> fields = read_record(bytes, pos, separator);
        if (fields.size() < 2) {
            // A line without a separator gives no fields, yet still a row.
            loaded.rows.emplace_back();
            continue;
        }
        bool header = false;
        for (const Field& field : fields)
            header = header || (!field.quoted && field.text == kProjectIdHeader);
        if (header)
            continue;
        loaded.project_id = fields[0].text;
        loaded.seed = fields[1].text;
        ListDefinition row;
        for (size_t k = 0; k < row.size() && k + 2 < fields.size(); ++k)
            row[k] = std::move(fields[k + 2].text);
        loaded.rows.push_back(std::move(row));
    }
    return loaded;
}
