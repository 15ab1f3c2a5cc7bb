#include "checks/pdf_proof.h"

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "documents/page_lines.h"
#include "documents/pdf_form.h"

namespace {

// How every PDF of Marlowen's forms begins, and where its record begins: a
// little after, behind the catalog.
constexpr std::string_view kFormHeader = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
constexpr std::string_view kRecordStart = "\nendobj\n3 0 obj\n<< /Keywords (";
constexpr size_t kRecordStartsWithin = 4096;

// A compressor may write a stream longer than its content (stored blocks, or
// fixed codes for bytes above 143 take nine bits); none sensible writes more.
uint64_t most_compressed(uint64_t content) {
    return content + content / 8 + 1024;
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// A sheet's lines as its content stream draws them, "BT" and "ET" left
// out, and the sheet's code after "ET" too (its drawing is proven with the
// stream; its text is the sheet's own).
std::vector<std::string> sheet_lines(std::string_view content) {
    std::vector<std::string_view> lines = lines_of(content);
    if (!lines.empty() && lines.front() == "BT")
        lines.erase(lines.begin());
    const auto end = std::find(lines.begin(), lines.end(), std::string_view("ET"));
    if (end != lines.end())
        lines.erase(end, lines.end());
    std::vector<std::string> texts;
    for (const std::string_view line : lines) {
        std::string text;
        if (!pdf_line_text(line, text))
            text = "(a line not drawn as Marlowen draws text)";
        texts.push_back(std::move(text));
    }
    trim_as_read(texts);
    return texts;
}

// The object numbers a page tree's /Kids array names, in order, if `text`
// is a page tree's dictionary as form 1 writes it ("N 0 R" each).
std::optional<std::vector<int64_t>> kids_of(std::string_view text) {
    const size_t open = text.find("/Kids [");
    const size_t close = text.find(" ] >>", open);
    if (text.find("<< /Type /Pages ") == std::string_view::npos || open == std::string_view::npos ||
        close == std::string_view::npos)
        return std::nullopt;
    std::vector<int64_t> kids;
    std::string_view rest = text.substr(open + 7, close - open - 7);
    while (!rest.empty()) {
        size_t digits = rest.size() > 1 && rest[0] == ' ' ? 1 : 0;
        const size_t from = digits;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9' &&
               digits - from < 12)
            ++digits;
        if (digits == from || rest.substr(digits, 4) != " 0 R")
            return std::nullopt;
        kids.push_back(std::stoll(std::string(rest.substr(from, digits - from))));
        rest.remove_prefix(digits + 4);
    }
    return kids;
}

// Form 1's pieces held against a document. It stops at the first byte
// outside a stream's data that is not the form's; a stream whose data
// differs is named and passed, as its frame still says where the next piece
// begins.
class PdfAgainstDocument : public PdfPieces {
public:
    PdfAgainstDocument(DocumentBytes& document, PdfProof& proof,
                       const std::function<void(const PdfSheetTexts&)>& sheet_differs)
        : m_document(document), m_proof(proof), m_sheet_differs(sheet_differs) {
        m_ready = inflateInit(&m_zlib) == Z_OK;
    }
    ~PdfAgainstDocument() override {
        if (m_ready)
            inflateEnd(&m_zlib);
    }
    PdfAgainstDocument(const PdfAgainstDocument&) = delete;
    PdfAgainstDocument& operator=(const PdfAgainstDocument&) = delete;

    bool bytes(std::string_view text) override {
        note_object(text);
        const std::string_view here = m_document.view(m_at, text.size());
        if (here != text) {
            if (sheets_reordered(text, here)) {
                m_at += text.size();
                return true;
            }
            const size_t same = static_cast<size_t>(
                std::mismatch(here.begin(), here.end(), text.begin()).first - here.begin());
            return refuse(m_at + same, m_at + same >= m_document.size()
                                           ? "the document ends where Marlowen writes more"
                                           : "Marlowen writes other bytes here");
        }
        m_at += text.size();
        return true;
    }

    bool stream(std::string_view dictionary, std::string_view content,
                const PdfStreamPlace& place) override {
        m_sheet = place.sheet;
        m_sheets = std::max(m_sheets, static_cast<int64_t>(place.sheet));
        if (!bytes("<< /Length "))
            return false;
        const std::string_view after = m_document.view(m_at, 11);
        size_t digits = 0;
        while (digits < after.size() && after[digits] >= '0' && after[digits] <= '9')
            ++digits;
        const std::string length_text(after.substr(0, digits));
        uint64_t length = 0;
        for (const char c : length_text)
            length = length * 10 + static_cast<uint64_t>(c - '0');
        if (digits == 0 || digits > 10 || (digits > 1 && length_text[0] == '0') ||
            length > most_compressed(content.size()))
            return refuse(m_at, std::string("the length of ") + place.what +
                                    " is not one Marlowen's compressor can give");
        m_at += digits;
        if (!bytes(dictionary) || !bytes(">>\nstream\n"))
            return false;
        if (length > m_document.size() - m_at)
            return refuse(m_document.size(), "the document ends inside " + std::string(place.what));
        // Inflated as far as the form's content and a little past it, to
        // tell more from the same; a sheet's text somewhat further, to show
        // what it draws instead.
        const size_t room = content.size() + (place.sheet > 0 ? 65536 : 1);
        const int inflated = inflate_bounded(m_document.view(m_at, length), room);
        m_at += length;
        if (!bytes("\nendstream\nendobj\n"))
            return false;
        const std::string_view printed(reinterpret_cast<const char*>(m_inflated.data()),
                                       m_inflated.size());
        if (inflated == Z_STREAM_END && printed == content)
            return true;
        if (place.sheet > 0 && inflated != Z_DATA_ERROR) {
            PdfSheetTexts texts;
            texts.sheet = place.sheet;
            texts.printed = sheet_lines(printed);
            texts.expected = sheet_lines(content);
            if (inflated != Z_STREAM_END)
                texts.printed.push_back("(more than Marlowen writes on a sheet)");
            if (texts.printed == texts.expected) {
                m_proof.pieces.push_back(
                    {place.sheet, "the sheet's text is what Marlowen writes, but it is drawn "
                                  "otherwise (its content differs from what Marlowen writes)"});
            } else if (m_sheet_differs) {
                m_sheet_differs(texts);
            }
            m_any_difference = true;
            return true;
        }
        m_proof.pieces.push_back(
            {place.sheet, inflated == Z_DATA_ERROR
                              ? std::string(place.what) + " is not compressed data"
                              : std::string(place.what) + " is not what Marlowen embeds"});
        m_any_difference = true;
        return true;
    }

    uint64_t position() const override { return m_at; }

    bool ready() const { return m_ready; }
    bool any_difference() const { return m_any_difference; }
    int64_t sheets() const { return m_sheets; }
    bool at_end() const { return m_at == m_document.size(); }
    void refuse_appended() {
        m_object.clear();
        m_sheet = 0;
        refuse(m_at, "the document goes on after its end as Marlowen writes it (such as an "
                     "update that draws on its sheets)");
    }

private:
    void note_object(std::string_view text) {
        // "N 0 obj\n" opens an object: the place a difference is named by.
        const size_t space = text.find(' ');
        if (space == std::string_view::npos || text.substr(space) != " 0 obj\n")
            return;
        m_object = std::string(text.substr(0, space));
        m_sheet = pdf_sheet_of_object(std::stoi(m_object));
    }

    // A page tree that lists the form's own sheets in another order, or
    // one of them twice, is named sheet by sheet, and the proof goes on: the
    // sheets' drawings are still the form's.
    bool sheets_reordered(std::string_view text, std::string_view here) {
        const std::optional<std::vector<int64_t>> want = kids_of(text);
        const std::optional<std::vector<int64_t>> got = kids_of(here);
        if (!want || !got || want->empty() || got->size() != want->size() ||
            text.substr(0, text.find("/Kids [")) != here.substr(0, here.find("/Kids [")))
            return false;
        // Form 1 numbers its pages one object apart from the first.
        const int64_t first = want->front();
        const auto count = static_cast<int64_t>(want->size());
        std::vector<bool> shown(want->size(), false);
        std::vector<PdfPieceDifference> notes;
        for (int64_t k = 0; k < count; ++k) {
            const int64_t n = (*got)[k];
            const int64_t index = (n - first) / 2;
            if (n < first || (n - first) % 2 != 0 || index >= count)
                return false;
            if (n == (*want)[k] && !shown[index]) {
                shown[index] = true;
                continue;
            }
            notes.push_back(
                {k + 1, "the page tree shows sheet " + std::to_string(index + 1) +
                            (shown[index] ? " here again" : " here: the sheets are out of order")});
            shown[index] = true;
        }
        for (int64_t k = 0; k < count; ++k)
            if (!shown[k])
                notes.push_back({k + 1, "the page tree leaves this sheet out"});
        for (PdfPieceDifference& note : notes)
            m_proof.pieces.push_back(std::move(note));
        m_any_difference = true;
        return true;
    }

    bool refuse(uint64_t at, const std::string& what) {
        std::string where = "byte " + std::to_string(at);
        if (!m_object.empty())
            where += ", in object " + m_object;
        m_proof.pieces.push_back({m_sheet, what + " (" + where + ")"});
        m_any_difference = true;
        return false;
    }

    int inflate_bounded(std::string_view data, size_t room) {
        m_inflated.resize(room);
        if (inflateReset(&m_zlib) != Z_OK)
            return Z_DATA_ERROR;
        m_zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        m_zlib.avail_in = static_cast<uInt>(data.size());
        m_zlib.next_out = m_inflated.data();
        m_zlib.avail_out = static_cast<uInt>(room);
        int result = inflate(&m_zlib, Z_FINISH);
        m_inflated.resize(room - m_zlib.avail_out);
        if (result == Z_STREAM_END && m_zlib.avail_in != 0)
            result = Z_DATA_ERROR; // bytes after the compressed data
        if (result == Z_BUF_ERROR && m_zlib.avail_out == 0)
            result = Z_OK; // more than room: not the form's
        if (result != Z_STREAM_END && result != Z_OK)
            result = Z_DATA_ERROR;
        return result;
    }

    DocumentBytes& m_document;
    PdfProof& m_proof;
    const std::function<void(const PdfSheetTexts&)>& m_sheet_differs;
    z_stream m_zlib{};
    bool m_ready = false;
    uint64_t m_at = 0;
    std::vector<Bytef> m_inflated;
    std::string m_object;
    int64_t m_sheet = 0;
    int64_t m_sheets = 0;
    bool m_any_difference = false;
};

// Whether a PDF not of Marlowen's forms says Marlowen wrote it: the PDFs of
// versions before forms were drawn by cairo and record the version in the
// document information, which cairo writes at the end.
bool earlier_marlowen(DocumentBytes& bytes) {
    if (bytes.view(0, 9) != "%PDF-1.5\n")
        return false;
    const uint64_t tail = 1 << 16;
    const uint64_t from = bytes.size() > tail ? bytes.size() - tail : 0;
    return bytes.view(from, tail).find("/Keywords (Marlowen 1.") != std::string_view::npos;
}

// The record: a literal string that the form writes without escapes, from
// `at` to its closing parenthesis, in printable ASCII alone; false when the
// document ends, or holds another byte, or the record grows past the
// longest a project of a million lists with long IDs gives, first.
constexpr size_t kLongestRecord = size_t{256} << 20;

bool record_from(DocumentBytes& bytes, uint64_t at, std::string& record) {
    record.clear();
    for (size_t piece = 4096; record.size() < kLongestRecord; piece *= 2) {
        const std::string_view text = bytes.view(at + record.size(), piece);
        const auto end = std::find_if(text.begin(), text.end(),
                                      [](char c) { return c == ')' || c < 0x20 || c > 0x7E; });
        record.append(text.begin(), end);
        if (end != text.end())
            return *end == ')';
        if (text.size() < piece)
            return false;
    }
    return false;
}

} // namespace

PdfProof prove_pdf(const std::string& bytes) {
    DocumentBytesInMemory in_memory(bytes);
    return prove_pdf(in_memory);
}

PdfProof
prove_pdf(DocumentBytes& document,
          const std::function<bool(uint64_t done, uint64_t total)>& progress,
          const std::function<void(const PdfSheetTexts&)>& sheet_differs,
          const std::function<void(const DocumentRequest&, const PreparedDocument&)>& record_read) {
    PdfProof proof;
    const std::string head(document.view(0, kRecordStartsWithin));
    const size_t record_start = head.find(kRecordStart);
    if (head.compare(0, kFormHeader.size(), kFormHeader) != 0 ||
        record_start == std::string::npos) {
        if (earlier_marlowen(document)) {
            proof.outcome = PdfProofOutcome::OtherForm;
            proof.why = "it was written by a version of Marlowen from before its PDFs had a form "
                        "of their own (drawn by cairo), which no version can write again byte "
                        "for byte";
        } else {
            proof.why = "it does not begin as Marlowen's PDFs begin";
        }
        return proof;
    }
    const uint64_t record_at = record_start + kRecordStart.size();
    std::string record_text;
    if (!record_from(document, record_at, record_text)) {
        proof.why = "its record of what it was written from is cut short";
        return proof;
    }
    const uint64_t record_end = record_at + record_text.size();
    std::string error;
    const bool read = read_pdf_record(record_text, proof.record, error);
    if (proof.record.form > kPdfForm) {
        proof.outcome = PdfProofOutcome::OtherForm;
        proof.why = "it was written by a later Marlowen: form " +
                    std::to_string(proof.record.form) + ", where this one knows forms up to " +
                    std::to_string(kPdfForm);
        return proof;
    }
    proof.outcome = PdfProofOutcome::Differs;
    if (!read) {
        proof.pieces.push_back({0, error + " (the document information)"});
        return proof;
    }
    // The record is checked as any request is: a record asking for what the
    // writer refuses (a seed out of range, an ID too long) is no document of
    // this program.
    PreparedDocument prepared;
    error = prepare_document(proof.record.request, prepared);
    if (!error.empty()) {
        proof.pieces.push_back(
            {0, "its record asks for a document Marlowen does not write: " + error});
        return proof;
    }
    if (record_read)
        record_read(proof.record.request, prepared);
    // The date is the one thing the record leaves out, a little after it
    // (behind the title, at most a few kilobytes); an unreadable one
    // differs, and is named there.
    std::time_t created = 0;
    const std::string_view date_key = "/CreationDate (";
    const std::string after_record(document.view(record_end, 8192));
    const size_t date_at = after_record.find(date_key);
    if (date_at != std::string::npos)
        read_pdf_date(std::string_view(after_record).substr(date_at + date_key.size(), 17),
                      created);

    PdfAgainstDocument against(document, proof, sheet_differs);
    if (!against.ready()) {
        proof.pieces.push_back({0, "there was not enough memory to read it"});
        return proof;
    }
    bool cancelled = false;
    const bool whole = write_pdf_form(
        against, proof.record.request, prepared, created,
        [&](int64_t done, int64_t total) {
            return !progress || progress(static_cast<uint64_t>(std::max<int64_t>(done, 0)),
                                         static_cast<uint64_t>(std::max<int64_t>(total, 1)));
        },
        cancelled);
    if (cancelled) {
        proof.outcome = PdfProofOutcome::Stopped;
        return proof;
    }
    if (whole && !against.at_end())
        against.refuse_appended();
    if (whole && !against.any_difference()) {
        proof.outcome = PdfProofOutcome::Same;
        proof.sheets = against.sheets();
    }
    return proof;
}
