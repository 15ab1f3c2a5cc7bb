/*
 * Judges a sheet's code by writing the page it names again, from the request the code itself
 * carries, and comparing digests. The steps run from decoding to page count to the size of the
 * work, and each that fails returns with its reason in `why`. A genuine verdict says that code and
 * rewritten page agree; the figures printed on a paper sheet are not looked at here.
 */
#include "checks/sheet_check.h"

#include "common/text_encoding.h"
#include "documents/document_sheets.h"
#include "sampling/page_shape.h"

namespace {

// The dots stand inside the quotes. One flag serves both IDs, so a cut marks the list's and the
// project's alike.
std::string quoted(const std::string& id, bool cut) {
    return "\"" + message_text(id) + (cut ? "..." : "") + "\"";
}

} // namespace

SheetCheck check_sheet_code(std::string_view code_text) {
    SheetCheck check;
    check.text = std::string(code_text);
    std::string error;
    if (!read_sheet_code_text(code_text, check.code, error)) {
        check.why = error;
        return check;
    }
    const SheetCodeText& code = check.code;
    const DocumentRequest& request = code.request;
    const std::string list_id =
        request.lists.empty() ? std::string() : request.lists.cells(0)[COL_LIST_ID];
    check.name = "page " + std::to_string(code.page) + " of " + std::to_string(code.pages) +
                 " of list " + quoted(list_id, code.ids_cut) + " of project " +
                 quoted(request.project_id, code.ids_cut) + ", seed " +
                 std::to_string(request.seed);
    // Set ahead of the tests, so each early return below means not genuine unless it sets another
    // verdict.
    check.verdict = SheetVerdict::NotGenuine;
    PreparedDocument prepared;
    error = prepare_document(request, prepared);
    if (!error.empty()) {
        check.why = "its code asks for a list Marlowen does not write: " + error;
        return check;
    }
    const int64_t pages = list_sheet_count(prepared.lists.front(), request.options);
    if (code.pages != pages || code.page < 1 || code.page > pages) {
        check.why = "its code names page " + std::to_string(code.page) + " of " +
                    std::to_string(code.pages) + ", where that list has " + std::to_string(pages) +
                    (pages == 1 ? " page" : " pages");
        return check;
    }
    // The entries on the pages before this one: page 5 at 50 entries a page gives 200. The range
    // test above keeps this from going negative.
    const int64_t before =
        (code.page - 1) *
        static_cast<int64_t>(
            page_shape(prepared.lists.front().kind, request.options).entries_per_page);
    if (before > kSheetCheckEntriesBefore) {
        // Nothing has been disproved at this point, so the verdict is replaced.
        check.verdict = SheetVerdict::Unchecked;
        check.why = "its code names a page after " + std::to_string(before) +
                    " entries of its list, more than this check writes again";
        return check;
    }
    bool cancelled = false;
    std::vector<TextPage> sheets =
        document_sheets(request, prepared, code.page - 1, 1, {}, cancelled);
    if (sheets.size() != 1) {
        check.why = "the page its code names could not be written again";
        return check;
    }
    if (sheet_text_digest(sheets.front()) != code.digest) {
        check.why = "its code's digest is not that of the page its seed gives: the code and "
                    "the page it names disagree";
        return check;
    }
    check.verdict = SheetVerdict::Genuine;
    // The page is handed on only with a genuine verdict, and moved only after its digest was
    // taken.
    check.page = std::move(sheets.front());
    return check;
}

std::string sheet_check_text(const SheetCheck& check) {
    switch (check.verdict) {
    case SheetVerdict::Genuine:
        return "genuine code: " + check.name;
    case SheetVerdict::NotGenuine:
        return "NOT genuine: " + check.name + ": " + check.why;
    case SheetVerdict::Unchecked:
        return "not checked: " + check.name + ": " + check.why;
    case SheetVerdict::NotACode:
        break;
    }
    // Only `why` is used here, since `name` is filled in after the code has been decoded.
    return "not a code of Marlowen's: " + check.why;
}
