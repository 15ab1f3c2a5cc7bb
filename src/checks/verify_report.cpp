#include "checks/verify.h"

#include "common/text_encoding.h"

namespace {

// A report quotes at most this many characters of a line or a note: a list
// ID of millions of characters would make a report no one can read, and
// that no window shows without stalling.
constexpr int kMostQuoted = 200;

std::string quoted(const std::string& text) {
    const std::string shown = message_text(text);
    const int characters = utf8_code_point_count(shown);
    if (characters <= kMostQuoted)
        return shown;
    size_t end = 0;
    for (int n = 0; n < kMostQuoted && end < shown.size(); ++n)
        next_utf8_code_point(shown, end);
    return shown.substr(0, end) + "... (" + std::to_string(characters) + " characters in all)";
}

} // namespace

std::string verify_report_text(const VerifyReport& report) {
    if (report.result == VerifyResult::Refused)
        return "refused: " + message_text(report.refusal) + "\n";
    const std::string counts =
        std::to_string(report.lists) + (report.lists == 1 ? " list, " : " lists, ") +
        std::to_string(report.pages) + (report.pages == 1 ? " page, " : " pages, ") +
        std::to_string(report.entries) + (report.entries == 1 ? " entry" : " entries") + ", seed " +
        std::to_string(report.seed);
    if (report.result == VerifyResult::Verified)
        return "verified: " + counts + "\n";
    if (report.result == VerifyResult::Unproven)
        return "NOT verified: this PDF cannot be proven: " + message_text(report.unproven) + "\n";
    const std::string differences = std::to_string(report.difference_count) +
                                    (report.difference_count == 1 ? " difference" : " differences");
    // Lists genuine for their seed are not called tampered with because
    // they are another project's: the auditor reads which it is first.
    std::string text =
        report.result == VerifyResult::OtherProject
            ? "NOT verified against the project: the document's lists are genuine (" + counts +
                  "), with " + differences + " from the project"
            : "NOT verified: " + differences + " from the lists of seed " +
                  std::to_string(report.seed);
    if (report.difference_count > static_cast<int64_t>(report.differences.size()))
        text += "; the first " + std::to_string(report.differences.size()) + " follow";
    text += ":\n";
    for (const VerifyDifference& d : report.differences) {
        text += d.page > 0 ? "page " + std::to_string(d.page) : std::string("the document");
        if (d.line > 0)
            text += ", line " + std::to_string(d.line) + ", column " + std::to_string(d.column);
        if (d.line > 0 || !d.printed.empty() || !d.expected.empty()) {
            text += ": printed \"" + quoted(d.printed) + "\"";
            text += std::string(d.from_project ? ", the project gives \"" : ", the seed gives \"") +
                    quoted(d.expected) + "\"";
            if (!d.note.empty())
                text += " (" + quoted(d.note) + ")";
        } else {
            text += ": " + quoted(d.note);
        }
        text += "\n";
    }
    return text;
}
