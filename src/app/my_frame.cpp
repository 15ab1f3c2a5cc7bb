#include "app/my_frame.h"

#include <iterator>

#include <wx/cmndata.h>
#include <wx/grid.h>
#include <wx/notebook.h>

#include "app/char_filters.h"
#include "app/help_page.h"
#include "app/lists_page.h"
#include "app/output_page.h"
#include "app/page_controls.h"
#include "app/settings_ui.h"
#include "app/srs_page.h"
#include "app/three_p_page.h"
#include "app/window_ids.h"

wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)
    EVT_GRID_CMD_LABEL_RIGHT_CLICK(ID_PROJECT_TABLE, MyFrame::OnTableLabelRightClick)
    EVT_MENU(ID_MENU_DELETE_ROWS, MyFrame::OnDeleteRows)
    EVT_MENU(ID_MENU_SELECT_ALL_ROWS, MyFrame::OnSelectAllRows)
    EVT_MENU(ID_MENU_CLEAR_SELECTION, MyFrame::OnClearRowSelection)
    EVT_BUTTON(ID_LOAD_PROJECT, MyFrame::OnLoadProject)
    EVT_BUTTON(ID_SAVE_PROJECT, MyFrame::OnSaveProject)
    EVT_BUTTON(ID_RECENT_PROJECTS, MyFrame::OnRecentProjects)
    EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, MyFrame::OnRecentProject)
    EVT_BUTTON(ID_GENERATE_OUTPUT, MyFrame::OnGenerateOutput)
    EVT_BUTTON(ID_PLAN, MyFrame::OnPlan)
    EVT_BUTTON(ID_VERIFY, MyFrame::OnVerify)
    EVT_BUTTON(ID_CHECK_SHEETS, MyFrame::OnCheckSheets)
    EVT_NOTEBOOK_PAGE_CHANGED(wxID_ANY, MyFrame::OnPageChanged)
    EVT_NOTEBOOK_PAGE_CHANGING(wxID_ANY, MyFrame::OnPageChanging)
    EVT_CLOSE(MyFrame::OnClose)
    EVT_TEXT(ID_PROJECT_ID, MyFrame::OnProjectEdited)
    EVT_TEXT(ID_SEED, MyFrame::OnProjectEdited)
    EVT_BUTTON(ID_PRINT, MyFrame::OnPrint)
    // The keyboard's shortcuts (see the accelerator table) press the buttons.
    EVT_MENU(ID_PRINT, MyFrame::OnPrint)
    EVT_MENU(ID_SAVE_PROJECT, MyFrame::OnSaveProject)
    EVT_MENU(ID_LOAD_PROJECT, MyFrame::OnLoadProject)
    EVT_MENU(ID_GENERATE_OUTPUT, MyFrame::OnGenerateOutput)
    EVT_MENU(ID_HELP, MyFrame::OnHelp)
    EVT_BUTTON(ID_OPEN_DOCUMENT, MyFrame::OnOpenDocument)
    EVT_IDLE(MyFrame::OnIdle)
    EVT_CHAR_HOOK(MyFrame::OnCharHook)
wxEND_EVENT_TABLE()

MyFrame::MyFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                 const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style), m_recent(kRecentProjects) {
    // The filters; every field gets its own copy when it is created.
    const wxTextValidator id_filter = make_id_filter();
    const NumberFilter number_filter = make_number_filter();

    m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    // The window keeps the 465 x 387 it was designed for at the 8 pt font of
    // Windows; at GTK's usual 10 or 11 pt the labels of the uniform grids
    // and the five option boxes would run into each other: the SRS, 3-P and
    // Output pages keep to that font (kPageFontPointsMax).
    m_srs_page = new SrsPage(m_notebook, *this, id_filter, number_filter);
    m_three_p_page = new ThreePPage(m_notebook, *this, id_filter, number_filter);
    m_lists_page = new ListsPage(m_notebook, m_project);
    m_table = m_lists_page->Table();
    m_table_rows = m_lists_page->Rows();
    m_output_page = new OutputPage(m_notebook);
    m_help_page = new HelpPage(m_notebook);
    m_top_strip = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, kPageStyle);

    m_print_data = std::make_unique<wxPrintData>();
    SetTitle("Marlowen");
    // Every size and border on these pages is in pixels at 96 dpi. At Windows'
    // usual 125% or 150% the fonts grow, so the pixels must grow with them or
    // the labels and option boxes are cut off. GTK grows the fonts alone
    // (GDK_DPI_SCALE): the window then takes what its controls need (below).
    SetSize(FromDIP(wxSize(465, 387)));

    BuildTopStrip(id_filter, number_filter);

    m_notebook->AddPage(m_srs_page, " SRS");
    m_notebook->AddPage(m_three_p_page, "  3-P");
    m_notebook->AddPage(m_lists_page, " Lists");
    m_notebook->AddPage(m_output_page, "Output");
    m_notebook->AddPage(m_help_page, "  Help");
    // What Generate and Print will write is said as the Output page comes up.
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        event.Skip();
        if (m_notebook->GetCurrentPage() == m_output_page)
            ShowListsToWrite();
    });

    // The frame keeps its 465 x 387; the sizers share that space out.
    // GTK measured these controls at creation, before the page's smaller font
    // reached them; measure them again so the sizers see their real sizes.
    for (wxPanel* page : std::initializer_list<wxPanel*>{m_srs_page, m_three_p_page, m_output_page})
        for (wxWindow* child : page->GetChildren())
            child->InvalidateBestSize();
    wxBoxSizer* frame_sizer = new wxBoxSizer(wxVERTICAL);
    frame_sizer->Add(m_top_strip, 0, wxEXPAND, 0);
    frame_sizer->Add(m_notebook, 1, wxEXPAND, 0);
    SetSizer(frame_sizer);
    // Never smaller than the controls of the largest page need at the
    // current font size; larger fonts make a larger window.
    const wxSize needed = ClientToWindowSize(frame_sizer->GetMinSize());
    SetMinSize(needed);
    wxSize start = GetSize();
    start.IncTo(needed);
    SetSize(start);
    Layout();
    // A window manager frames the window only once it is shown, and GTK then
    // keeps the outer size: the controls lose the title bar's height and the
    // borders' width. Once the frame is known, the least size is set again
    // from it, and the window grows to hold its controls.
    // A window manager may also move the window without sizing it.
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        event.Skip();
        CallAfter([this] { PlaceFirstWindow(); });
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        CallAfter([this] {
            PlaceFirstWindow();
            const wxSize controls = GetSizer()->GetMinSize();
            const wxSize least = ClientToWindowSize(controls);
            if (least == GetMinSize())
                return;
            SetMinSize(least);
            wxSize client = GetClientSize();
            if (client.x < controls.x || client.y < controls.y) {
                client.IncTo(controls);
                SetClientSize(client);
            }
        });
    });

    wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL, 'S', ID_SAVE_PROJECT},    {wxACCEL_CTRL, 'O', ID_LOAD_PROJECT},
        {wxACCEL_CTRL, 'G', ID_GENERATE_OUTPUT}, {wxACCEL_CTRL, 'P', ID_PRINT},
        {wxACCEL_NORMAL, WXK_F1, ID_HELP},
    };
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));

    // Before the window's own close handler, which may still veto.
    Bind(wxEVT_CLOSE_WINDOW, &MyFrame::OnCloseKeepPlace, this);
    RestoreSettings();
    SetUpOpeningFiles();
    // A project starts with its ID.
    m_project_id->SetFocus();
}

// The table reads m_project to the last; it goes first.
MyFrame::~MyFrame() {
    DestroyChildren();
}

void MyFrame::BuildTopStrip(const wxValidator& id_filter, const wxValidator& number_filter) {
    m_project_id = new wxTextCtrl(m_top_strip, ID_PROJECT_ID, wxEmptyString, wxDefaultPosition,
                                  wxDefaultSize, wxTE_CENTRE, id_filter);
    m_seed = new wxTextCtrl(m_top_strip, ID_SEED, "-1", wxDefaultPosition, wxDefaultSize,
                            wxTE_CENTRE, number_filter);
    m_project =
        ProjectModel(m_project_id->GetValue().utf8_string(), m_seed->GetValue().utf8_string());
    SetTextMinSize(m_project_id, wxSize(150, 21), kFieldFigures);
    SetTextMinSize(m_seed, wxSize(150, 20), kFieldFigures);

    wxGridSizer* top_grid = new wxGridSizer(2, 2, 0, FromDIP(5));
    top_grid->Add(NewLabel(m_top_strip, "Project ID"), 0, kLabelFlags | wxBOTTOM, FromDIP(8));
    top_grid->Add(NewLabel(m_top_strip, "Random Number Seed"), 0, kLabelFlags | wxBOTTOM,
                  FromDIP(8));
    top_grid->Add(m_project_id, 0, wxALIGN_CENTER | wxBOTTOM, FromDIP(5));
    top_grid->Add(m_seed, 0, wxALIGN_CENTER | wxBOTTOM, FromDIP(5));
    m_top_strip->SetSizer(top_grid);
}

// F1 as the Help page's button.
void MyFrame::OnHelp(wxCommandEvent&) {
    m_help_page->ShowHelp();
}

void MyFrame::OnPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
}

// Changing pages is never refused.
void MyFrame::OnPageChanging(wxBookCtrlEvent& event) {
    event.Skip();
}
