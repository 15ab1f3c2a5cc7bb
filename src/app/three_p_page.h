#pragma once

#include <wx/panel.h>

class ListTaker;
class MyTextCtrl;
class wxButton;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;

// "  3-P": the fields of a 3P list, the value mode that says which of KZ or
// the KPI sum and sample count the user gives, and the button that adds
// the list to the project.
class ThreePPage : public wxPanel {
public:
    ThreePPage(wxWindow* notebook, ListTaker& project, const wxValidator& id_filter,
               const wxValidator& number_filter);

    // The button Enter in one of the page's fields presses.
    wxButton* AddButton() const { return m_add; }

private:
    void OnValueMode(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);

    ListTaker& m_project;
    wxTextCtrl* m_list_id = nullptr;
    wxTextCtrl* m_n = nullptr;
    wxTextCtrl* m_max_kpi = nullptr;
    wxRadioBox* m_value_mode = nullptr;
    MyTextCtrl* m_kz = nullptr;
    MyTextCtrl* m_sum_kpi = nullptr;
    MyTextCtrl* m_n3p = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_reset = nullptr;
    wxStaticText* m_added = nullptr;
};
