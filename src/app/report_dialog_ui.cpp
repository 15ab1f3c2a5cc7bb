#include "app/report_dialog_ui.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textwrapper.h>

#include <algorithm>

namespace {

// The gap around the headline, the table and the notes.
constexpr int kBorder = 8;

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

// How many lines `text` takes in `window` at `width` pixels, broken at blanks.
int wrapped_line_count(wxWindow* window, const wxString& text, int width) {
    class Counter : public wxTextWrapper {
    public:
        int lines = 1;

    protected:
        void OnOutputLine(const wxString&) override {}
        void OnNewLine() override { ++lines; }
    } counter;
    counter.Wrap(window, text, width);
    return counter.lines;
}

// The room a dialog over `window` has: nine tenths of that screen.
wxSize room_over(wxWindow* window) {
    const int display = wxDisplay::GetFromWindow(window);
    const wxRect screen =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    return screen.GetSize() * 9 / 10;
}

} // namespace

wxString break_long_words(wxWindow* window, const wxString& text, int width) {
    width = std::max(width, 1);
    wxString broken;
    for (const wxString& line : wxSplit(text, '\n', '\0')) {
        if (!broken.empty())
            broken += '\n';
        bool first = true;
        for (wxString word : wxSplit(line, ' ', '\0')) {
            if (!first)
                broken += ' ';
            first = false;
            while (word.length() > 1 && window->GetTextExtent(word).x > width) {
                size_t fits = 1;
                while (fits + 1 < word.length() &&
                       window->GetTextExtent(word.Left(fits + 1)).x <= width)
                    ++fits;
                broken += word.Left(fits) + '\n';
                word = word.Mid(fits);
            }
            broken += word;
        }
    }
    return broken;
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

    const int border = FromDIP(kBorder);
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
    // headline wrap to whatever width that gives. At larger fonts (GTK
    // scales them alone) wider, to keep a line of notes about as long as at
    // the usual size.
    const wxSize room = room_over(parent ? parent : this);
    wxSize table_size;
    if (m_table) {
        const wxArrayString lines = lines_of(table);
        int widest = 0;
        for (const wxString& line : lines)
            widest = std::max(widest, m_table->GetTextExtent(line).x);
        // Half a line more than the lines: the box's own spacing varies.
        const int line_height = m_table->GetCharHeight();
        table_size = m_table->GetSizeFromTextSize(
            widest, static_cast<int>(lines.size()) * line_height + line_height / 2);
    }
    int width = std::max(FromDIP(720), 90 * m_notes->GetCharWidth());
    width = std::min(std::max(width, table_size.x + 2 * border), room.x);
    const int text_width = width - 2 * border;
    if (m_table) {
#ifdef __WXMSW__
        // Windows' rich text box keeps its scroll bars, needed or not: the
        // sideways one would hide the table's last line.
        const bool sideways_bar = true;
#else
        const bool sideways_bar = table_size.x > text_width;
#endif
        if (sideways_bar)
            table_size.y += wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this);
        m_table->SetMinSize(wxSize(-1, table_size.y));
    }
    // The notes as they wrap at that width, a line to spare: the box spaces
    // its lines a little wider than the font. Never fewer than three lines.
    const int note_line = m_notes->GetCharHeight();
    const int note_width = text_width - (m_notes->GetSizeFromTextSize(0, note_line).x);
    int note_lines = 1;
    for (const wxString& line : lines_of(notes))
        note_lines += wrapped_line_count(m_notes, line, note_width);
    const int least_notes = m_notes->GetSizeFromTextSize(-1, 3 * note_line).y;
    const int notes_height =
        std::max(m_notes->GetSizeFromTextSize(-1, note_lines * note_line).y, least_notes);
    m_notes->SetMinSize(wxSize(-1, notes_height));
    SetSize(wxSize(width, -1));
    WrapHeadline();

    // As high as all of it, as far as the screen allows. Short of room, the
    // table gives way, scrolling, down to what leaves the notes (the
    // warnings) their lines or half the room; they never shrink below three
    // lines.
    const int boxes_room =
        room.y - (GetSizer()->ComputeFittingWindowSize(this).y - table_size.y - notes_height);
    int table_height = table_size.y;
    if (m_table) {
        const int table_room =
            std::max(boxes_room - std::min(notes_height, boxes_room / 2), 4 * note_line);
        if (table_height > table_room) {
            table_height = table_room;
            table_item->SetProportion(1);
        }
        m_table->SetMinSize(wxSize(-1, table_height));
    }
    m_notes->SetMinSize(
        wxSize(-1, std::min(notes_height, std::max(boxes_room - table_height, least_notes))));
    const int height = std::max(FromDIP(400), GetSizer()->ComputeFittingWindowSize(this).y);
    SetSize(wxSize(width, std::min(height, room.y)));
    // Both from their first line, the table's heading and the first note.
    for (wxTextCtrl* text : {m_table, m_notes})
        if (text)
            text->SetInsertionPoint(0);
    Layout();
    CentreOnParent();
}

void ReportDialog::WrapHeadline() {
    const int width = GetClientSize().x - 2 * FromDIP(kBorder);
    if (width == m_wrapped_at || width <= 0)
        return;
    m_wrapped_at = width;
    // Wrap breaks lines at blanks only: a path wider than the dialog is
    // broken first, where it must be.
    m_heading->SetLabelText(break_long_words(m_heading, m_headline, width));
    m_heading->Wrap(width);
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
