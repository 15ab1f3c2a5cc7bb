#include "app/report_dialog_ui.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include <algorithm>

namespace {

// The lines of `text` as a text box shows them, a last empty one dropped.
wxArrayString lines_of(const wxString& text) {
    wxArrayString lines = wxSplit(text, '\n', '\0');
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// A report's text as its box shows it: without the last line's end, which
// would add an empty line and scroll the box to it.
wxString shown_text(const wxString& text) {
    return text.EndsWith("\n") ? text.Left(text.length() - 1) : text;
}

int line_count(const wxString& text) {
    return static_cast<int>(text.Freq('\n')) + 1;
}

} // namespace

wxString wrap_to_width(wxWindow* window, const wxString& text, int width) {
    width = std::max(width, 1);
    wxString wrapped;
    auto put = [&](const wxString& line) {
        if (!wrapped.empty())
            wrapped += '\n';
        wrapped += line;
    };
    for (const wxString& line : wxSplit(text, '\n', '\0')) {
        wxString current;
        bool started = false;
        for (const wxString& word : wxSplit(line, ' ', '\0')) {
            const wxString candidate = started ? current + ' ' + word : word;
            if (!started || window->GetTextExtent(candidate).x <= width) {
                current = candidate;
                started = true;
            } else {
                put(current);
                current = word;
            }
            // A word wider than the line (a path) is broken where it must be.
            while (current.length() > 1 && window->GetTextExtent(current).x > width) {
                size_t fits = 1;
                while (fits + 1 < current.length() &&
                       window->GetTextExtent(current.Left(fits + 1)).x <= width)
                    ++fits;
                put(current.Left(fits));
                current = current.Mid(fits);
            }
        }
        put(current);
    }
    return wrapped;
}

ReportDialog::ReportDialog(wxWindow* parent, const wxString& title, const wxString& headline,
                           const wxString& table, const wxString& notes)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_headline(headline), m_report(table + notes) {
    m_heading = new wxStaticText(this, wxID_ANY, wxEmptyString);
    if (!table.empty()) {
        m_table =
            new wxTextCtrl(this, wxID_ANY, shown_text(table), wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
        m_table->SetFont(wxFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE)));
        prepare_report_box(m_table);
    }
    m_notes = new wxTextCtrl(this, wxID_ANY, shown_text(notes), wxDefaultPosition, wxDefaultSize,
                             wxTE_MULTILINE | wxTE_READONLY | wxTE_BESTWRAP);
    prepare_report_box(m_notes);
    wxButton* copy = new wxButton(this, wxID_COPY, "&Copy");
    wxButton* close = new wxButton(this, wxID_OK, "Close");
    close->SetDefault();
    copy->Bind(wxEVT_BUTTON, &ReportDialog::OnCopy, this);
    Bind(wxEVT_SIZE, &ReportDialog::OnSize, this);

    const int border = FromDIP(8);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(copy, 0, wxALL, FromDIP(5));
    buttons->Add(close, 0, wxALL, FromDIP(5));
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_heading, 0, wxEXPAND | wxALL, border);
    wxSizerItem* table_item = nullptr;
    if (m_table)
        table_item = sizer->Add(m_table, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);
    sizer->Add(m_notes, 1, wxEXPAND | wxLEFT | wxRIGHT, border);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, FromDIP(3));
    SetSizer(sizer);

    // As wide as the table, so that its columns show whole, as far as the
    // screen allows (beyond that it scrolls sideways); the notes and the
    // headline wrap to whatever width that gives. As high as all of it, as
    // far as the screen allows.
    const int display = wxDisplay::GetFromWindow(parent ? parent : this);
    const wxRect screen =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const int scrollbar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    const int frame = FromDIP(16); // a text box's own frame, padding and margin
    int table_width = 0;
    int table_height = 0;
    if (m_table) {
        int line_height = 0;
        const wxArrayString lines = lines_of(table);
        for (const wxString& line : lines) {
            const wxSize extent = m_table->GetTextExtent(line.empty() ? wxString(" ") : line);
            table_width = std::max(table_width, extent.x);
            line_height = std::max(line_height, extent.y);
        }
        table_width += frame + scrollbar;
        // Half a line more than the lines: the box's own spacing varies.
        table_height = static_cast<int>(lines.size()) * line_height + line_height / 2 + frame;
    }
    // At larger fonts (GTK scales them alone) wider, to keep a line of
    // notes about as long as at the usual size.
    wxSize size = FromDIP(wxSize(720, 400));
    size.x = std::max(size.x, 90 * m_notes->GetCharWidth());
    size.x = std::min(std::max(size.x, table_width + 2 * border), screen.width * 9 / 10);
    const int text_width = size.x - 2 * border;
#ifdef __WXMSW__
    // Windows' rich text box keeps its scroll bars, needed or not: the
    // sideways one would hide the table's last line.
    const bool sideways_bar = true;
#else
    const bool sideways_bar = table_width > text_width;
#endif
    if (m_table && sideways_bar)
        table_height += scrollbar;

    const int notes_line = m_notes->GetTextExtent("Ag").y;
    int notes_lines = 0;
    for (const wxString& line : lines_of(notes))
        notes_lines += line_count(wrap_to_width(m_notes, line, text_width - frame - scrollbar));
    // A line to spare: the box spaces its lines a little wider than the font.
    int notes_height = (notes_lines + 1) * notes_line + frame;
    const int heading_lines = line_count(wrap_to_width(m_heading, headline, text_width));
    const int fixed = heading_lines * m_heading->GetTextExtent("Ag").y + 3 * border +
                      copy->GetBestSize().y + FromDIP(16) + (m_table ? border : 0);
    const int room = screen.height * 9 / 10 - fixed;
    // The notes (the warnings) never give way to the table entirely.
    notes_height = std::max(notes_height, 3 * notes_line + frame);
    if (m_table) {
        const int table_room = std::max(room - std::min(notes_height, room / 2), 4 * notes_line);
        if (table_height > table_room) {
            table_height = table_room;
            table_item->SetProportion(1);
        }
        m_table->SetMinSize(wxSize(-1, table_height));
    }
    m_notes->SetMinSize(
        wxSize(-1, std::min(notes_height, std::max(room - table_height, 3 * notes_line))));
    size.y =
        std::min(std::max(size.y, fixed + table_height + notes_height), screen.height * 9 / 10);
    SetSize(size);
    // Both from their first line, the table's heading and the first note.
    for (wxTextCtrl* text : {m_table, m_notes})
        if (text)
            text->SetInsertionPoint(0);
    WrapHeadline();
    Layout();
    CentreOnParent();
}

void ReportDialog::WrapHeadline() {
    const int width = GetClientSize().x - 2 * FromDIP(8);
    if (width == m_wrapped_at || width <= 0)
        return;
    m_wrapped_at = width;
    m_heading->SetLabelText(wrap_to_width(m_heading, m_headline, width));
}

void ReportDialog::OnSize(wxSizeEvent& event) {
    WrapHeadline();
    event.Skip(); // the sizer lays the dialog out
}

wxString ReportDialog::GetReport() const {
    return m_report;
}

bool ReportDialog::CopyReport() {
    wxClipboardLocker locker;
    if (!locker)
        return false;
    return wxTheClipboard->SetData(new wxTextDataObject(GetReport()));
}

void ReportDialog::OnCopy(wxCommandEvent&) {
    CopyReport();
}

#ifndef __WXGTK__
// Elsewhere scrollbars are shown as long as there is more to see.
void prepare_report_box(wxTextCtrl* text) {
    text->SetMargins(text->FromDIP(4));
}
#endif
