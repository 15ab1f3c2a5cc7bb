/*
 * Turns the beginning of an RTF document into styled text in a text control. Both public functions
 * get an RtfPreview, one from a file and one from a stream, and hand it to show_preview. That
 * builds the whole text first, noting which stretches need a style, then sets the text and styles
 * it.
 */
#include "app/output_preview_ui.h"

#include <iterator>
#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "app/path_text_ui.h"
#include "common/document_bytes.h"
#include "documents/rtf_preview.h"

namespace {

// A stretch of the preview text, from `from` up to but not including `to`, counted in the finished
// wxString and not in the UTF-8 bytes of a run.
struct StyledRange {
    long from;
    long to;
    wxTextAttr attr;
};

void show_preview(wxTextCtrl* area, const RtfPreview& preview, const wxString& path) {
    const wxFont fixed(wxFontInfo(area->GetFont().GetPointSize()).Family(wxFONTFAMILY_TELETYPE));
    const wxColour red(255, 0, 0);
    const wxColour grey(128, 128, 128);

    // One ChangeValue and a few styled ranges: far cheaper in the platform's
    // text widget than appending run by run.
    wxString text;
    std::vector<StyledRange> styled;
    int page = 1;
    for (const PreviewRun& run : preview.runs) {
        const long from = static_cast<long>(text.length());
        if (run.page_break) {
            // The rule needs a line of its own. After "ab" a line break is added, so the first
            // rule starts at 3; its 49 characters, "page 2" in the middle and a line break at the
            // end, make the range 3 to 52.
            if (!text.empty() && !text.EndsWith("\n"))
                text += "\n";
            const long rule_from = static_cast<long>(text.length());
            text +=
                wxString::Format("%s page %d %s\n", wxString('-', 20), ++page, wxString('-', 20));
            styled.push_back({rule_from, static_cast<long>(text.length()),
                              wxTextAttr(grey, wxNullColour, fixed)});
            continue;
        }
        text += wxString::FromUTF8(run.text);
        // Plain runs get no range and keep the control's default style.
        if (run.bold || run.red) {
            wxFont font = fixed;
            if (run.bold)
                font.MakeBold();
            styled.push_back({from, static_cast<long>(text.length()),
                              wxTextAttr(run.red ? red : wxNullColour, wxNullColour, font)});
        }
    }
    if (preview.truncated) {
        const long from = static_cast<long>(text.length());
        text += wxString::Format("\n\nThis preview shows the first %d pages only. "
                                 "The whole document is in the file\n%s\n",
                                 preview.pages_shown, path);
        wxFont font = fixed;
        styled.push_back({from, static_cast<long>(text.length()),
                          wxTextAttr(wxNullColour, wxNullColour, font.MakeBold())});
    }

    // Frozen, the control does not repaint for each range. The text must be in place before the
    // styles, whose positions refer to it; ChangeValue, unlike SetValue, sends no text event.
    area->Freeze();
    area->SetFont(fixed);
    area->SetDefaultStyle(wxTextAttr(wxNullColour, wxNullColour, fixed));
    area->ChangeValue(text);
    for (const StyledRange& range : styled)
        area->SetStyle(range.from, range.to, range.attr);
    area->SetInsertionPoint(0);
    area->ShowPosition(0);
    area->Thaw();
}

} // namespace

void show_document_preview(wxTextCtrl* area, const wxString& path, std::size_t max_chars) {
    // Read a piece at a time: a document of a gigabyte shows its first pages
    // without being read whole.
    DocumentBytesInFile file;
    InputFileFailure failure;
    RtfPreview preview;
    // If the file cannot be opened, the preview has no runs, and the area's old text is still
    // replaced.
    if (file.open(path_bytes(path), failure))
        preview = rtf_preview(file, max_chars);
    show_preview(area, preview, path);
}

void show_document_preview(wxTextCtrl* area, std::istream& in, const wxString& path,
                           std::size_t max_chars) {
    // Reads the stream to its end, so the caller decides how much is held in memory; max_chars
    // limits only the preview.
    const std::string rtf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    DocumentBytesInMemory bytes(rtf);
    show_preview(area, rtf_preview(bytes, max_chars), path);
}
