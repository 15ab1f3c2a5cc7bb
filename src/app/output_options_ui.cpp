#include <wx/choice.h>
#include <wx/radiobox.h>

#include "app/my_frame.h"
#include "app/settings_ui.h"

// The Output page's choices as the core names them: the window reads and
// sets the positions of its radio boxes here (the settings keep the same
// positions, settings_ui.cpp). Every yes/no box has "Yes" first.

namespace {

bool says_yes(const wxRadioBox* box) {
    return box->GetSelection() == 0;
}

int yes_no_position(bool yes) {
    return yes ? 0 : 1;
}

} // namespace

RememberedOutput MyFrame::ChosenOutput() const {
    RememberedOutput output;
    OutputOptions& o = output.options;
    o.layout = m_page_layout->GetSelection() == 1 ? PageLayout::Landscape : PageLayout::Portrait;
    const int font_place = m_font_size->GetSelection();
    if (font_place >= 0 && font_place < kFontSizeCount)
        o.font_size = kFontSizeChoices[font_place].size;
    o.coloured = says_yes(m_color_text);
    o.writing_space = says_yes(m_writing_space);
    o.obscured = says_yes(m_obscure);
    output.paper = static_cast<PaperChoice>(m_pdf_paper->GetSelection());
    o.paper = paper_for_choice(output.paper);
    return output;
}

void MyFrame::ShowOutput(const RememberedOutput& output) {
    const OutputOptions& o = output.options;
    m_page_layout->SetSelection(o.layout == PageLayout::Landscape ? 1 : 0);
    m_font_size->SetSelection(font_size_place(o.font_size));
    m_color_text->SetSelection(yes_no_position(o.coloured));
    m_writing_space->SetSelection(yes_no_position(o.writing_space));
    m_obscure->SetSelection(yes_no_position(o.obscured));
    m_pdf_paper->SetSelection(static_cast<int>(output.paper));
}
