/*
 * Reads a Marlowen RTF document back into pages of text lines and refuses what its writer would
 * not have written. The head is matched first, which gives the layout and font size, then the
 * document's end is checked, and only then is the body read token by token. Finished pages go to
 * the caller's function if there is one, otherwise into the result. A false return with an error
 * is a refusal; with an empty error it means the caller stopped the read. A page kept without its
 * lines can be read again from its byte range.
 */
#include "documents/rtf_reading.h"

#include <algorithm>
#include <string>

#include "documents/document.h"
#include "documents/rtf_tokens.h"

namespace {

bool read_rtf_body(DocumentBytes& bytes, uint64_t at, uint64_t stop, DocumentText& text,
                   std::string& error, const RtfProgress& progress, const PageRead& on_page);

void end_line(DocumentTextPage& page, std::string& line) {
    // For a line of blanks alone the search gives npos, and npos + 1 is 0, so the whole line is
    // erased and an empty one is stored.
    line.erase(line.find_last_not_of(' ') + 1);
    page.lines.push_back(std::move(line));
    line.clear();
}

// False when `on_page` asks the read to stop.
bool end_page(DocumentText& text, DocumentTextPage& page, uint64_t end, const PageRead& on_page) {
    while (!page.lines.empty() && page.lines.back().empty())
        page.lines.pop_back();
    // A list's first heading opens with a blank, which the PDF does not draw.
    if (!page.lines.empty())
        page.lines.front().erase(0, page.lines.front().find_first_not_of(' '));
    // A page's range ends where the next one's begins, so the ranges join without gaps.
    page.rtf_end = end;
    bool go_on = true;
    // A page without text is dropped. This is usual at the document's end, where the closing brace
    // follows the last list's page break.
    if (!page.lines.empty()) {
        if (on_page)
            go_on = on_page(page);
        else
            text.pages.push_back(std::move(page));
    }
    page = DocumentTextPage{};
    page.rtf_begin = end;
    return go_on;
}

// Reads the whole document, each page told to `on_page`.
bool read_rtf(DocumentBytes& bytes, DocumentText& text, std::string& error,
              const RtfProgress& progress, const PageRead& on_page) {
    text = DocumentText{};
    // Stands for no head matched yet; once it holds a position, no further head is compared.
    uint64_t at = UINT64_MAX;
    for (PageLayout layout : {PageLayout::Portrait, PageLayout::Landscape})
        for (const FontSizeChoice& choice : kFontSizeChoices) {
            const FontSize font = choice.size;
            OutputOptions options;
            options.layout = layout;
            options.font_size = font;
            // Heads are built by the writer's own function and compared byte for byte, so a change
            // to document_head also changes which documents are accepted.
            const std::string head = document_head(options);
            if (at == UINT64_MAX && bytes.view(0, head.size()) == head) {
                text.options.layout = layout;
                text.options.font_size = font;
                at = head.size();
                // The head ends with the font size control word; the blank
                // that opens the first list ends it and is no text.
                if (bytes.view(at, 1) == " ")
                    ++at;
                break;
            }
        }
    if (at == UINT64_MAX) {
        error = std::string(kNotMarlowen) +
                "its RTF head is not the one Marlowen writes (was it saved again by another "
                "program?). Verify the file as Marlowen wrote it.";
        return false;
    }
    // Marlowen ends a document with its closing brace and at most a line end.
    const uint64_t tail = std::min<uint64_t>(bytes.size(), 4096);
    // Looking at the end before the body refuses a shortened file at once, before on_page has been
    // told of pages from it.
    const std::string_view last = bytes.view(bytes.size() - tail, static_cast<size_t>(tail));
    const size_t brace = last.find_last_not_of(" \r\n");
    if (brace == std::string_view::npos || last[brace] != '}') {
        error = std::string(kNotMarlowen) +
                "it does not end with the closing brace Marlowen writes last, so it was cut "
                "short.";
        return false;
    }
    // Starts as false and becomes true at the first \cf1 in the body.
    text.options.coloured = false;
    return read_rtf_body(bytes, at, bytes.size(), text, error, progress, on_page);
}

// Reads the text from `at` on as pages, up to the closing brace or, for the
// bytes of one page read again, up to `stop`.
bool read_rtf_body(DocumentBytes& bytes, uint64_t at, uint64_t stop, DocumentText& text,
                   std::string& error, const RtfProgress& progress, const PageRead& on_page) {
    DocumentTextPage page;
    page.rtf_begin = at;
    std::string line;
    // An offset into `line`, or npos while no bold run is open.
    size_t bold_from = std::string::npos; // where the bold run on a first line began
    RtfTokens tokens(bytes, at, stop);
    uint64_t where = at;
    // Takes `where` by reference, so the message names the token being handled at the time of the
    // refusal.
    const auto refuse = [&](const std::string& why) {
        error = std::string(kNotMarlowen) + why + " at byte " + std::to_string(where) + ".";
        return false;
    };
    // The empty error is how a caller tells a stop it asked for from a refusal.
    const auto stopped = [&] {
        error.clear();
        return false;
    };
    for (RtfToken token = tokens.next(); token.kind != RtfToken::kEnd; token = tokens.next()) {
        where = token.at;
        switch (token.kind) {
        case RtfToken::kText:
            line += token.text;
            break;
        case RtfToken::kGroupOpen:
            return refuse("a group that Marlowen does not write begins");
        case RtfToken::kGroupClose:
            end_line(page, line);
            if (!end_page(text, page, token.at, on_page))
                return stopped();
            // Line ends never reach this loop as tokens, so only blanks may stand after the brace.
            for (RtfToken rest = tokens.next(); rest.kind != RtfToken::kEnd; rest = tokens.next())
                if (rest.kind != RtfToken::kText ||
                    rest.text.find_first_not_of(' ') != std::string_view::npos) {
                    where = rest.at;
                    return refuse("text follows the document's closing brace");
                }
            return true;
        case RtfToken::kSymbol:
            // Valid \'xx escapes arrive as text, so an apostrophe here means its two hex digits
            // were missing or wrong.
            return refuse(token.symbol == '\'' ? "a broken \\' escape"
                                               : "a control symbol that Marlowen does not write");
        case RtfToken::kWord: {
            const std::string_view word = token.word, digits = token.digits;
            if (word == "line" && digits.empty()) {
                end_line(page, line);
            } else if (word == "page" && digits.empty()) {
                end_line(page, line);
                // The position lies past \page and the blank that ends it, so the next page's
                // range starts at its own first byte.
                const bool go_on = end_page(text, page, tokens.at(), on_page);
                // on_page may itself have read from the document, for instance through whole_page,
                // and that can invalidate the piece the tokens still view. It must be dropped
                // before the next token is read.
                tokens.forget();
                if (!go_on || (progress && !progress(tokens.at(), stop)))
                    return stopped();
            } else if (word == "b" && (digits.empty() || digits == "0")) {
                // Only the first line is recorded. In "\b A7 \b0" the blank after \b belongs to
                // the control word, the run starts at 0, and \b0 stores "A7 " with its last blank.
                // A run left open over a page break may start beyond the new, shorter line; the
                // size test keeps substr from throwing then.
                if (page.lines.empty() && digits.empty())
                    bold_from = line.size();
                else if (page.lines.empty() && bold_from != std::string::npos &&
                         bold_from <= line.size())
                    page.heading_bold.push_back(line.substr(bold_from));
                if (!digits.empty())
                    bold_from = std::string::npos;
            } else if (word == "cf" && (digits == "0" || digits == "1")) {
                if (digits == "1")
                    text.options.coloured = true;
            } else {
                // A message quotes a short excerpt of what it refuses,
                // however long the word the file holds.
                const size_t shown = 24;
                const std::string quoted = word.size() > shown
                                               ? std::string(word.substr(0, shown)) + "..."
                                               : std::string(word) + std::string(digits);
                return refuse("the control word \\" + quoted + " is not one the list writers use");
            }
            break;
        }
        case RtfToken::kEnd:
            break;
        }
    }
    // Reading one page again ends without a closing brace, since the last page's range stops just
    // before it. If the range ended with \page, that page is already stored and the empty one
    // ended here is dropped.
    if (stop < bytes.size()) {
        end_line(page, line);
        return end_page(text, page, tokens.at(), on_page);
    }
    // The check of the last byte can pass and the read still arrive here: a document ending in an
    // escaped \} has a brace last, but that brace is text.
    error = std::string(kNotMarlowen) +
            "it ends before its closing brace, so it was cut short (or is not complete).";
    return false;
}

} // namespace

bool read_marlowen_rtf(DocumentBytes& bytes, DocumentText& text, std::string& error,
                       const RtfProgress& progress, const PageRead& on_page) {
    return read_rtf(bytes, text, error, progress, on_page);
}

bool read_marlowen_rtf(const std::string& bytes, DocumentText& text, std::string& error,
                       const RtfProgress& progress, const PageRead& on_page) {
    DocumentBytesInMemory in_memory(bytes);
    return read_rtf(in_memory, text, error, progress, on_page);
}

DocumentTextPage whole_page(DocumentBytes& bytes, const DocumentTextPage& page) {
    // A page that still has its lines is returned as it is, without touching the document.
    if (!page.partial)
        return page;
    DocumentText again;
    std::string ignored;
    // The range must give exactly one page. If it does not, the caller gets the page as it came,
    // still marked partial and without lines, and the reason is not passed on.
    if (read_rtf_body(bytes, page.rtf_begin, page.rtf_end, again, ignored, {}, {}) &&
        again.pages.size() == 1)
        return std::move(again.pages.front());
    return page;
}
