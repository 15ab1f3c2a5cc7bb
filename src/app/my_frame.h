#pragma once

#include <wx/wx.h>

#include <functional>
#include <memory>

#include "app/ask_path_ui.h"

// The help viewer: the platform's own for .chm files on Windows, ours elsewhere.
#ifdef __WXMSW__
class wxCHMHelpController;
using HelpController = wxCHMHelpController;
#else
class MyHelpController;
using HelpController = MyHelpController;
#endif
struct HelpControllerDeleter {
    void operator()(HelpController* help) const;
};
class wxGrid;
class wxGridEvent;
class wxNotebook;
class wxBookCtrlEvent;
class MyTextCtrl;

class MyFrame : public wxFrame {
public:
    MyFrame(wxWindow* parent, wxWindowID id, const wxString& title,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = wxDEFAULT_FRAME_STYLE);

    // Entry pages (app/)
    void OnBlockSampling(wxCommandEvent& event);
    void OnValueMode(wxCommandEvent& event);
    void OnResetSrs(wxCommandEvent& event);
    void OnReset3P(wxCommandEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnPageChanging(wxBookCtrlEvent& event);

    // Project table and files (project/)
    void OnAddSrsList(wxCommandEvent& event);
    void OnAdd3PList(wxCommandEvent& event);
    void OnTableLabelRightClick(wxGridEvent& event);
    void OnDeleteRows(wxCommandEvent& event);
    void OnSelectAllRows(wxCommandEvent& event);
    void OnClearRowSelection(wxCommandEvent& event);
    void OnLoadProject(wxCommandEvent& event);
    void OnSaveProject(wxCommandEvent& event);

    // Output run (lists/)
    void OnGenerateOutput(wxCommandEvent& event);

    // Help (help/)
    void OnHelp(wxCommandEvent& event);

    // Pointers to the controls; the frame owns them as child windows.
    // Made by the latest press of "Help"; empty until then.
    std::unique_ptr<HelpController, HelpControllerDeleter> m_help;
    wxTextCtrl* m_project_id = nullptr;
    wxTextCtrl* m_seed = nullptr;
    wxPanel* m_top_strip = nullptr;
    wxTextCtrl* m_srs_list_id = nullptr;
    wxTextCtrl* m_srs_n = nullptr;
    wxTextCtrl* m_srs_frequency = nullptr;
    wxRadioBox* m_srs_block_sampling = nullptr;
    wxRadioBox* m_value_mode = nullptr;
    wxButton* m_srs_add = nullptr;
    wxButton* m_srs_reset = nullptr;
    wxPanel* m_srs_page = nullptr;
    wxTextCtrl* m_3p_list_id = nullptr;
    wxTextCtrl* m_3p_n = nullptr;
    MyTextCtrl* m_3p_kz = nullptr;
    MyTextCtrl* m_3p_sum_kpi = nullptr;
    wxTextCtrl* m_3p_max_kpi = nullptr;
    MyTextCtrl* m_3p_n3p = nullptr;
    wxButton* m_3p_add = nullptr;
    wxButton* m_3p_reset = nullptr;
    wxPanel* m_3p_page = nullptr;
    wxGrid* m_table = nullptr;
    wxButton* m_load_project = nullptr;
    wxButton* m_save_project = nullptr;
    wxPanel* m_lists_page = nullptr;
    wxRadioBox* m_page_layout = nullptr;
    wxRadioBox* m_color_text = nullptr;
    wxRadioBox* m_writing_space = nullptr;
    wxRadioBox* m_font_size = nullptr;
    wxRadioBox* m_obscure = nullptr;
    wxButton* m_generate_output = nullptr;
    wxTextCtrl* m_output_path = nullptr;
    wxTextCtrl* m_output_text = nullptr;
    wxPanel* m_output_page = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxButton* m_help_button = nullptr;
    wxPanel* m_help_page = nullptr;

    // Number of rows of the project table, kept beside it.
    int m_list_count = 0;

    // When set, answers the file dialogs of Save, Load and Generate Output!
    // in place of the user (see ask_path).
    std::function<wxString(const PathQuestion&)> m_ask_path;

private:
    wxDECLARE_EVENT_TABLE();
};
