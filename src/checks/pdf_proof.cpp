#include "checks/pdf_proof.h"

#include <algorithm>
#include <ostream>

#include "checks/comparing_buffer.h"
#include "documents/pdf_document.h"

namespace {

// The value of the first `key` entry (a literal string) of the document
// information, parentheses balanced as in a PDF literal string; false when
// there is none. The first: an update appended to a document cannot change it.
bool info_string(const std::string& bytes, const std::string& key, std::string& value) {
    const std::string opening = " " + key + " (";
    const size_t at = bytes.find(opening);
    if (at == std::string::npos)
        return false;
    value.clear();
    int depth = 1;
    for (size_t k = at + opening.size(); k < bytes.size(); ++k) {
        const char c = bytes[k];
        if (c == '\\' || c == '\n' || c == '\r')
            return false; // the strings Marlowen records need no escapes
        if (c == '(')
            ++depth;
        if (c == ')' && --depth == 0)
            return true;
        value += c;
    }
    return false;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The creation date as the writer records it, YYYYMMDDHHMMSS and Z (UTC).
bool creation_time(const std::string& text, std::time_t& when) {
    if (text.size() != 15 || text[14] != 'Z' ||
        !std::all_of(text.begin(), text.end() - 1, [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const auto n = [&](size_t at, size_t length) { return std::stoll(text.substr(at, length)); };
    const int64_t month = n(4, 2), day = n(6, 2), hour = n(8, 2), minute = n(10, 2),
                  second = n(12, 2);
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return false;
    when = static_cast<std::time_t>(days_from_civil(n(0, 4), month, day) * 86400 + hour * 3600 +
                                    minute * 60 + second);
    return true;
}

// What holds a differing byte that lies beyond every sheet.
std::string place_after_sheets(const std::string& bytes, size_t at, size_t written_length) {
    const std::string byte = " (byte " + std::to_string(at) + ")";
    if (at >= written_length)
        return "something was appended after the end of the document as Marlowen writes it" + byte +
               ", such as an update that draws on its sheets";
    const size_t object = bytes.rfind(" 0 obj", at);
    const size_t end =
        object == std::string::npos ? std::string::npos : bytes.find("endobj", object);
    std::string place = "the embedded fonts";
    if (object == std::string::npos || end == std::string::npos || end < at)
        place = "the cross-reference table or trailer";
    else if (bytes.compare(object, 20, " 0 obj\n<< /Producer") == 0)
        place = "the document information";
    return "Marlowen writes other bytes for " + place + byte;
}

} // namespace

PdfProof prove_pdf(const std::string& bytes,
                   const std::function<bool(uint64_t done, uint64_t total)>& progress) {
    PdfProof proof;
    std::string keywords, producer, created;
    if (!info_string(bytes, "/Keywords", keywords)) {
        proof.outcome = PdfProofOutcome::NoRecord;
        proof.difference = "it carries no record of what it was written from (PDFs of earlier "
                           "versions of Marlowen carry none)";
        return proof;
    }
    std::string error;
    const bool read = read_pdf_record(keywords, proof.record, error);
    const std::string cairo = pdf_library();
    if (!proof.record.program.empty() && proof.record.program != pdf_program()) {
        proof.outcome = PdfProofOutcome::OtherProgram;
        proof.difference =
            "it was written by " + proof.record.program + ", and this is " + pdf_program();
        return proof;
    }
    if (info_string(bytes, "/Producer", producer) && producer.rfind(cairo + " ", 0) != 0) {
        proof.outcome = PdfProofOutcome::OtherProgram;
        proof.difference = "it was written with " + producer.substr(0, producer.find(" (")) +
                           ", and this " + pdf_program() + " is built with " + cairo;
        return proof;
    }
    if (!read) {
        proof.outcome = PdfProofOutcome::NoRecord;
        proof.difference = error;
        return proof;
    }
    if (!pdf_form_available()) {
        proof.outcome = PdfProofOutcome::CannotWrite;
        proof.difference = "this build of Marlowen writes no PDF, so it cannot write the "
                           "document again to compare";
        return proof;
    }
    // The record is checked as any request is: a record asking for what the
    // writer refuses (a seed out of range, an ID too long) is no document of
    // this program.
    PreparedDocument prepared;
    error = prepare_document(proof.record.request, prepared);
    if (!error.empty()) {
        proof.outcome = PdfProofOutcome::Differs;
        proof.difference = "its record asks for a document Marlowen does not write: " + error;
        return proof;
    }
    std::time_t when = 0;
    if (!info_string(bytes, "/CreationDate", created) || !creation_time(created, when))
        when = 0; // the date itself then differs, and is named

    ComparingBuffer compared(bytes, true);
    std::ostream out(&compared);
    int64_t sheets = 0;
    int differing_sheet = 0;
    bool stopped = false;
    const DocumentResult result = write_pdf_document_dated(
        out, proof.record.request, prepared, when, error, [&](int64_t sheet) {
            sheets = sheet;
            if (compared.differs() && differing_sheet == 0)
                differing_sheet = static_cast<int>(sheet);
            if (progress && !stopped && !progress(compared.written(), bytes.size())) {
                stopped = true;
                compared.stop();
            }
        });
    if (stopped) {
        proof.outcome = PdfProofOutcome::Stopped;
        return proof;
    }
    if (result == DocumentResult::Refused) {
        proof.outcome = PdfProofOutcome::CannotWrite;
        proof.difference = error;
        return proof;
    }
    if (result == DocumentResult::Written && !compared.differs() &&
        compared.written() == bytes.size()) {
        proof.outcome = PdfProofOutcome::Same;
        proof.sheets = sheets;
        return proof;
    }
    proof.outcome = PdfProofOutcome::Differs;
    proof.byte = compared.differs() ? compared.first_difference() : compared.written();
    proof.sheet = differing_sheet;
    const size_t written_length =
        result == DocumentResult::Written ? compared.written() : std::string::npos;
    proof.difference = differing_sheet > 0
                           ? "Marlowen writes other bytes for what this sheet prints (byte " +
                                 std::to_string(proof.byte) + ")"
                           : place_after_sheets(bytes, proof.byte, written_length);
    return proof;
}
