#pragma once

#include <wx/panel.h>

#include <cstdint>

class ListTaker;
class wxButton;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;
enum class Selection : uint8_t;

// " SRS": the fields of a simple random sampling list, and the button that
// adds it to the project.
class SrsPage : public wxPanel {
public:
    SrsPage(wxWindow* notebook, ListTaker& project, const wxValidator& id_filter,
            const wxValidator& number_filter);

    // The button Enter in one of the page's fields presses.
    wxButton* AddButton() const { return m_add; }

private:
    // How the list to add selects, as "Block Sampling?" is answered.
    Selection ChosenSelection() const;
    void OnAdd(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);

    ListTaker& m_project;
    wxTextCtrl* m_list_id = nullptr;
    wxTextCtrl* m_n = nullptr;
    wxTextCtrl* m_frequency = nullptr;
    wxRadioBox* m_block_sampling = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_reset = nullptr;
    wxStaticText* m_added = nullptr;
};
