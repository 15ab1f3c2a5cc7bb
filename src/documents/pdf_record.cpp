/*
 * Writes a request and its prepared lists as one line of text, and reads such a line back into a
 * request. Fields are found by position: nine fixed ones, then one per list, so the writer's order
 * and the reader's indexes must change together. IDs are escaped so that they cannot hold a
 * separator, which lets the reader split first and decode afterwards. Lists come back as text
 * cells of a row rather than as parameters.
 */
#include "documents/pdf_record.h"

#include <vector>

#include "common/cell_numbers.h"
#include "documents/pdf_form.h"

namespace {

const char* const kSeparator = kPdfRecordSeparator;

// Space, ";" and "%" are not plain, and splitting the record relies on that. The ranges are
// spelled out so that the process locale has no say in what counts as a letter.
bool plain_byte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

std::string encoded(const std::string& id) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : id) {
        // Unsigned, since a byte above 0x7F could otherwise be negative and index before kHex. The
        // UTF-8 bytes C3 A9 become "%C3%A9".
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

// Capitals alone, as encoded() writes them: "%2F" is read and "%2f" is refused.
int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes encoded(). On false, `id` holds what was decoded before the bad byte; an empty text gives
// an empty ID and true.
bool decoded(std::string_view text, std::string& id) {
    id.clear();
    for (size_t k = 0; k < text.size(); ++k) {
        const auto u = static_cast<unsigned char>(text[k]);
        if (plain_byte(u)) {
            id += text[k];
            continue;
        }
        // The size test comes first, so an escape cut short at the end is refused before its
        // digits are looked at. In "A%20B" the "%" is at 1, the digits give 2 * 16 + 0 = 32, a
        // space, and the loop goes on at "B".
        if (u != '%' || k + 2 >= text.size() || hex_value(text[k + 1]) < 0 ||
            hex_value(text[k + 2]) < 0)
            return false;
        id += static_cast<char>(hex_value(text[k + 1]) * 16 + hex_value(text[k + 2]));
        k += 2;
    }
    return true;
}

// Gives at least one part, an empty one for an empty text, so callers may take the first without
// asking. Two separators in a row give an empty part between them. The parts are views into
// `text`, which must outlive them.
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
    // Ten digits are as many as 2147483647, the largest int32_t, has. Ten digits can still exceed
    // it, so parse_whole_number has the last word.
    if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0'))
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return parse_whole_number(std::string(text), value) == WholeNumber::Read;
}

// The record's words, each spelled here once for its writer and its reader:
// a form freezes them. A choice is one of its two words.
struct RecordChoice {
    // The word for true; for kPortrait that is "Portrait", for kBlock "block".
    const char* yes;
    const char* no;
    const char* word(bool value) const { return value ? yes : no; }
    // Leaves `value` as it was when the field is neither word.
    bool read(std::string_view field, bool& value) const {
        if (field != yes && field != no)
            return false;
        value = field == yes;
        return true;
    }
};
constexpr RecordChoice kPortrait{"Portrait", "Landscape"};
constexpr RecordChoice kLetter{"Letter", "A4"};
constexpr RecordChoice kColour{"colour", "no colour"};
constexpr RecordChoice kWritingSpace{"writing space", "no writing space"};
constexpr RecordChoice kObscured{"obscured", "not obscured"};
constexpr RecordChoice kBlock{"block", "independent"};
// The blank belongs to the word, so cutting off the prefix leaves the bare value.
constexpr std::string_view kSeedWord = "seed ";
constexpr std::string_view kProjectWord = "project ";
constexpr std::string_view kSrsWord = "SRS";
constexpr std::string_view kThreePWord = "3P";

} // namespace

std::string pdf_record_head_text(const DocumentRequest& request) {
    const OutputOptions& o = request.options;
    // The sheet code has no field of its own: the form number alone carries it, and
    // read_pdf_record takes it back from there.
    std::string text = pdf_form_name(pdf_form_of(o));
    // kSeparator is a plain pointer, so what follows it is made a std::string first; two pointers
    // cannot be added.
    text += kSeparator + (std::string(kSeedWord) + std::to_string(request.seed));
    text += kSeparator + std::string(kPortrait.word(o.layout == PageLayout::Portrait));
    text += kSeparator + std::string(font_size_name(o.font_size));
    text += kSeparator + std::string(kLetter.word(o.paper == Paper::Letter));
    text += kSeparator + std::string(kColour.word(o.coloured));
    text += kSeparator + std::string(kWritingSpace.word(o.writing_space));
    text += kSeparator + std::string(kObscured.word(o.obscured));
    text += kSeparator + (std::string(kProjectWord) + encoded(request.project_id));
    return text;
}

std::string pdf_record_list_text(const ListParameters& list) {
    // Single blanks part the pieces, which an encoded ID cannot contain. An SRS list has five
    // pieces and a 3P list seven, and the reader checks those counts.
    if (list.kind == ListKind::Srs)
        return std::string(kSrsWord) + " " + encoded(list.list_id) + " " +
               std::to_string(list.entry_count) + " " + std::to_string(list.freq_kz) + " " +
               kBlock.word(list.selection == Selection::Block);
    return std::string(kThreePWord) + " " + encoded(list.list_id) + " " +
           std::to_string(list.entry_count) + " " + std::to_string(list.freq_kz) + " " +
           std::to_string(list.expected_kpi_sum) + " " + std::to_string(list.largest_kpi) + " " +
           std::to_string(list.desired_three_p_samples);
}

std::string pdf_record_text(const DocumentRequest& request, const PreparedDocument& prepared) {
    std::string text = pdf_record_head_text(request);
    // The order here is the lists' numbering when the record is read back, as no number is
    // written.
    for (const ListParameters& list : prepared.lists)
        text += kSeparator + pdf_record_list_text(list);
    return text;
}

bool read_pdf_record(std::string_view text, PdfRecord& record, std::string& error) {
    // Nothing of an earlier record may survive, since a failed read returns with the record partly
    // filled.
    record = PdfRecord{};
    record.request.format = DocumentFormat::Pdf;
    const std::vector<std::string_view> fields = split(text, kSeparator);
    const std::string_view program = fields.front();
    // Nine is the length of "Marlowen ". The limit of 64 also bounds what the messages below can
    // quote; a field refused here leaves `program` empty.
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
        // Set before the test against kPdfForm, so a caller can still see which later form was
        // named.
        record.form = form;
        if (form > kPdfForm) {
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
    const std::string form_name = pdf_form_name(record.form);
    // Fields 1 to 8 are indexed below without another check. Exactly nine fields is a record with
    // no lists, and is accepted.
    if (fields.size() < 9)
        return fail("its record is not in the form " + form_name + " writes");
    OutputOptions& o = record.request.options;
    o.sheet_code = record.form >= kPdfFormWithSheetCode;
    bool portrait = true, letter = true;
    // Stays -1 when no font size has the field's name, which the test below turns into a failure
    // before the index is used.
    int font = -1;
    for (int k = 0; k < kFontSizeCount; ++k)
        if (fields[3] == kFontSizeChoices[k].name)
            font = k;
    if (fields[1].substr(0, kSeedWord.size()) != kSeedWord ||
        !number(fields[1].substr(kSeedWord.size()), record.request.seed) ||
        !kPortrait.read(fields[2], portrait) || font < 0 || !kLetter.read(fields[4], letter) ||
        !kColour.read(fields[5], o.coloured) || !kWritingSpace.read(fields[6], o.writing_space) ||
        !kObscured.read(fields[7], o.obscured) ||
        fields[8].substr(0, kProjectWord.size()) != kProjectWord ||
        !decoded(fields[8].substr(kProjectWord.size()), record.request.project_id))
        return fail("its record of the seed, options or project ID is not in the form " +
                    form_name + " writes");
    o.layout = portrait ? PageLayout::Portrait : PageLayout::Landscape;
    o.font_size = kFontSizeChoices[font].size;
    o.paper = letter ? Paper::Letter : Paper::A4;
    // Field 9 is list 1, hence k - 8 for the number.
    for (size_t k = 9; k < fields.size(); ++k) {
        const std::vector<std::string_view> parts = split(fields[k], " ");
        ListDefinition cells;
        int32_t figure = 0;
        // The size test guards parts[1]; parts[0] exists even for an empty field.
        bool read = parts.size() >= 2 && decoded(parts[1], cells[COL_LIST_ID]);
        const bool srs = parts[0] == kSrsWord;
        const size_t figures = srs ? 2 : 5;
        // Kind, ID and figures, plus the selection word for SRS: 2 + 2 + 1 = 5 pieces, or 2 + 5 =
        // 7 for 3P. The fixed indexes below rest on this.
        read =
            read && (srs || parts[0] == kThreePWord) && parts.size() == 2 + figures + (srs ? 1 : 0);
        // Each figure is only tested here and its value dropped; the cells take the digits as they
        // stand in the record.
        for (size_t f = 0; read && f < figures; ++f)
            read = number(parts[2 + f], figure);
        if (read && srs) {
            bool block = false;
            read = kBlock.read(parts[4], block);
            cells[COL_LIST_TYPE] = kListTypeSrs;
            cells[COL_N] = std::string(parts[2]);
            cells[COL_FREQ_KZ] = std::string(parts[3]);
            cells[COL_FREQ_CARD] =
                freq_card_word(block ? Selection::Block : Selection::Independent);
        } else if (read) {
            cells[COL_LIST_TYPE] = kListTypeThreeP;
            cells[COL_N] = std::string(parts[2]);
            cells[COL_FREQ_KZ] = std::string(parts[3]);
            cells[COL_SUM_KPI] = std::string(parts[4]);
            cells[COL_MAX_KPI] = std::string(parts[5]);
            cells[COL_N3P] = std::string(parts[6]);
        }
        if (!read)
            return fail("its record of list " + std::to_string(k - 8) + " is not in the form " +
                        form_name + " writes");
        record.request.lists.push_back(DocumentList{static_cast<int>(k - 8), cells});
    }
    return true;
}
