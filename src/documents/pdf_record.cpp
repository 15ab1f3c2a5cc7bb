#include "documents/pdf_record.h"

#include <vector>

#include "common/cell_numbers.h"
#include "documents/pdf_form.h"

namespace {

const char* const kSeparator = "; ";

bool plain_byte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

std::string encoded(const std::string& id) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : id) {
        const auto u = static_cast<unsigned char>(c);
        if (plain_byte(u)) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool decoded(std::string_view text, std::string& id) {
    id.clear();
    for (size_t k = 0; k < text.size(); ++k) {
        const auto u = static_cast<unsigned char>(text[k]);
        if (plain_byte(u)) {
            id += text[k];
            continue;
        }
        if (u != '%' || k + 2 >= text.size() || hex_value(text[k + 1]) < 0 ||
            hex_value(text[k + 2]) < 0)
            return false;
        id += static_cast<char>(hex_value(text[k + 1]) * 16 + hex_value(text[k + 2]));
        k += 2;
    }
    return true;
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    size_t at = 0;
    while (true) {
        const size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos)
            return parts;
        at = end + separator.size();
    }
}

// Digits alone, as the record writes them: no figure of a list is negative,
// and none has a leading zero.
bool number(std::string_view text, int32_t& value) {
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0'))
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return parse_whole_number(std::string(text), value) == WholeNumber::Read;
}

const char* const kFontNames[3] = {"8 pt", "10 pt", "12 pt"};

} // namespace

std::string pdf_record_text(const DocumentRequest& request, const PreparedDocument& prepared) {
    const OutputOptions& o = request.options;
    std::string text = pdf_form_name();
    text += kSeparator + ("seed " + std::to_string(request.seed));
    text += kSeparator + std::string(o.layout == PageLayout::Portrait ? "Portrait" : "Landscape");
    text += kSeparator + std::string(kFontNames[static_cast<int>(o.font_size)]);
    text += kSeparator + std::string(o.paper == Paper::Letter ? "Letter" : "A4");
    text += kSeparator + std::string(o.coloured ? "colour" : "no colour");
    text += kSeparator + std::string(o.writing_space ? "writing space" : "no writing space");
    text += kSeparator + std::string(o.obscured ? "obscured" : "not obscured");
    text += kSeparator + ("project " + encoded(request.project_id));
    for (const ListParameters& list : prepared.lists) {
        text += kSeparator;
        if (list.kind == ListKind::Srs)
            text += "SRS " + encoded(list.list_id) + " " + std::to_string(list.entry_count) + " " +
                    std::to_string(list.freq_kz) + " " +
                    (list.selection == Selection::Block ? "block" : "independent");
        else
            text += "3P " + encoded(list.list_id) + " " + std::to_string(list.entry_count) + " " +
                    std::to_string(list.freq_kz) + " " + std::to_string(list.expected_kpi_sum) +
                    " " + std::to_string(list.largest_kpi) + " " +
                    std::to_string(list.desired_three_p_samples);
    }
    return text;
}

bool read_pdf_record(std::string_view text, PdfRecord& record, std::string& error) {
    record = PdfRecord{};
    record.request.format = DocumentFormat::Pdf;
    const std::vector<std::string_view> fields = split(text, kSeparator);
    const std::string_view program = fields.front();
    if (program.substr(0, 9) != "Marlowen " || program.size() > 64) {
        error = "its record does not begin with the program that wrote it";
        return false;
    }
    record.program = std::string(program);
    const std::string_view form_prefix = "Marlowen form ";
    if (program.substr(0, form_prefix.size()) == form_prefix) {
        int32_t form = 0;
        if (!number(program.substr(form_prefix.size()), form) || form < 1) {
            error = "its record does not name its form as Marlowen does";
            return false;
        }
        record.form = form;
        if (form != kPdfForm) {
            error =
                "its record names " + std::string(program) + ", which this Marlowen does not know";
            return false;
        }
    } else {
        error = "it was written by " + std::string(program) +
                ", before Marlowen's PDFs had a form of their own";
        return false;
    }
    const auto fail = [&](const std::string& why) {
        error = why;
        return false;
    };
    if (fields.size() < 9)
        return fail("its record is not in the form " + pdf_form_name() + " writes");
    OutputOptions& o = record.request.options;
    const auto choice = [&](std::string_view field, const char* yes, const char* no, bool& value) {
        if (field != yes && field != no)
            return false;
        value = field == yes;
        return true;
    };
    bool portrait = true, letter = true;
    int font = -1;
    for (int k = 0; k < 3; ++k)
        if (fields[3] == kFontNames[k])
            font = k;
    if (fields[1].substr(0, 5) != "seed " || !number(fields[1].substr(5), record.request.seed) ||
        !choice(fields[2], "Portrait", "Landscape", portrait) || font < 0 ||
        !choice(fields[4], "Letter", "A4", letter) ||
        !choice(fields[5], "colour", "no colour", o.coloured) ||
        !choice(fields[6], "writing space", "no writing space", o.writing_space) ||
        !choice(fields[7], "obscured", "not obscured", o.obscured) ||
        fields[8].substr(0, 8) != "project " ||
        !decoded(fields[8].substr(8), record.request.project_id))
        return fail("its record of the seed, options or project ID is not in the form " +
                    pdf_form_name() + " writes");
    o.layout = portrait ? PageLayout::Portrait : PageLayout::Landscape;
    o.font_size = static_cast<FontSize>(font);
    o.paper = letter ? Paper::Letter : Paper::A4;
    for (size_t k = 9; k < fields.size(); ++k) {
        const std::vector<std::string_view> parts = split(fields[k], " ");
        ListDefinition cells;
        int32_t figure = 0;
        bool read = parts.size() >= 2 && decoded(parts[1], cells[COL_LIST_ID]);
        const size_t figures = parts[0] == "SRS" ? 2 : 5;
        read = read && (parts[0] == "SRS" || parts[0] == "3P") &&
               parts.size() == 2 + figures + (parts[0] == "SRS" ? 1 : 0);
        for (size_t f = 0; read && f < figures; ++f)
            read = number(parts[2 + f], figure);
        if (read && parts[0] == "SRS") {
            read = parts[4] == "block" || parts[4] == "independent";
            cells[COL_LIST_TYPE] = "SRS";
            cells[COL_N] = std::string(parts[2]);
            cells[COL_FREQ_KZ] = std::string(parts[3]);
            cells[COL_FREQ_CARD] = parts[4] == "block" ? "Yes" : "No";
        } else if (read) {
            cells[COL_LIST_TYPE] = "3P";
            cells[COL_N] = std::string(parts[2]);
            cells[COL_FREQ_KZ] = std::string(parts[3]);
            cells[COL_SUM_KPI] = std::string(parts[4]);
            cells[COL_MAX_KPI] = std::string(parts[5]);
            cells[COL_N3P] = std::string(parts[6]);
        }
        if (!read)
            return fail("its record of list " + std::to_string(k - 8) + " is not in the form " +
                        pdf_form_name() + " writes");
        record.request.lists.push_back(DocumentList{static_cast<int>(k - 8), cells});
    }
    return true;
}
