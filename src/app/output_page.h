#pragma once

#include <wx/panel.h>

struct RememberedOutput;
class wxButton;
class wxChoice;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;

// "Output": how the documents are laid out, the buttons that write and print
// them, the name of the last one written and its beginning. The run itself
// is the window's; the page keeps its choices in the settings as they change.
class OutputPage : public wxPanel {
public:
    explicit OutputPage(wxWindow* notebook);

    // The page's choices, read or set (the settings keep the same positions,
    // settings_ui.cpp).
    RememberedOutput ChosenOutput() const;
    void ShowOutput(const RememberedOutput& output);

    // The line saying which lists Generate and Print write.
    void SayListsToWrite(const wxString& text);
    // The document just written at `path`: its name, and Open for it.
    void ShowWritten(const wxString& path);
    // The box that shows the beginning of the document written.
    wxTextCtrl* Preview() const { return m_output_text; }

private:
    void OnOption(wxCommandEvent& event);

    wxRadioBox* m_page_layout = nullptr;
    wxRadioBox* m_color_text = nullptr;
    wxRadioBox* m_writing_space = nullptr;
    wxRadioBox* m_font_size = nullptr;
    wxRadioBox* m_obscure = nullptr;
    wxButton* m_generate_output = nullptr;
    wxButton* m_print = nullptr;
    wxTextCtrl* m_output_path = nullptr;
    wxButton* m_open_document = nullptr;
    wxChoice* m_pdf_paper = nullptr;
    wxCheckBox* m_sheet_code = nullptr;
    wxStaticText* m_output_lists = nullptr;
    wxTextCtrl* m_output_text = nullptr;
};

// The kind of program that opens the document at `path`, as the user is
// told of it: "a word processor" for the RTF, "a PDF viewer" for the PDF.
wxString document_program(const wxString& path);
