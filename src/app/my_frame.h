#pragma once

#include <wx/filehistory.h>
#include <wx/wx.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/ask_path_ui.h"
#include "app/list_entry.h"
#include "project/list_definition.h"
#include "project/project_model.h"

class wxGrid;
class wxGridEvent;
class wxNotebook;
class wxBookCtrlEvent;
class wxPrintData;
class HelpPage;
class ListsPage;
class OutputPage;
class ProjectGridTable;
class SrsPage;
class ThreePPage;
struct DocumentRequest;
struct PreparedDocument;
enum class DocumentFormat;

// The main window: the Project ID and seed above a notebook of pages, each a
// panel of its own (app/*_page.h), the project they show, and the runs on
// it. Its controls are found by their window ids (app/window_ids.h).
class MyFrame : public wxFrame, private ListTaker {
public:
    MyFrame(wxWindow* parent, wxWindowID id, const wxString& title,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = wxDEFAULT_FRAME_STYLE);
    ~MyFrame() override;

    // Answers the file dialogs of Save, Load and Generate Output! in place of
    // the user (tests and benchmarks); an empty answerer restores the dialog.
    void AnswerPathsWith(PathAnswerer answerer);

    // Runs `action` once the window stands where it shows (PlaceFirstWindow),
    // so that a message it gives is centred on the window, not where the
    // window manager first mapped it.
    void WhenPlaced(std::function<void()> action);

    // Loads each of these project files as "Load Project" loads the file it
    // is given, in order: the files named on the command line, or dropped on
    // the window (app/open_files_ui.cpp).
    void OpenProjectFiles(const wxArrayString& paths);

private:
    // The Project ID and the seed, above the pages.
    void BuildTopStrip(const wxValidator& id_filter, const wxValidator& number_filter);

    // The notebook of the pages
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnPageChanging(wxBookCtrlEvent& event);

    // The habits of a desktop program (app/frame_habits.cpp)
    void OnIdle(wxIdleEvent& event);
    void OnCharHook(wxKeyEvent& event);
    bool InTable(const wxWindow* window) const;
    // True when `list_id` is new to the table, or the user wants it twice.
    bool ConfirmNewListId(const wxString& list_id);

    // Remembered between runs (app/settings_ui.cpp)
    void RestoreSettings();
    void PlaceFirstWindow();
    void OnCloseKeepPlace(wxCloseEvent& event);

    // Closing with unsaved work (app/)
    void OnClose(wxCloseEvent& event);
    void OnProjectEdited(wxCommandEvent& event);

    // Project table and files (project/)
    // A list from the SRS or 3-P page (app/project_table_ui.cpp).
    int TakeList(const ListDefinition& row) override;
    void OnTableLabelRightClick(wxGridEvent& event);
    void OnDeleteRows(wxCommandEvent& event);
    void OnSelectAllRows(wxCommandEvent& event);
    void OnClearRowSelection(wxCommandEvent& event);
    void OnLoadProject(wxCommandEvent& event);
    // Load's way from a chosen path on: every way in (the button, the
    // command line, a drop, the recent projects) goes through it.
    void LoadProjectFrom(const wxString& path);
    void OnSaveProject(wxCommandEvent& event);
    // The recent projects: `path` was just loaded or saved and heads the
    // list (app/project_files_ui.cpp); the button shows the list as a menu,
    // and a pick loads that file (app/open_files_ui.cpp).
    // The drop target and the recent projects kept from the last run.
    void SetUpOpeningFiles();
    void NoteRecentProject(const wxString& path);
    void ShowRecentProjects();
    void OnRecentProjects(wxCommandEvent& event);
    void OnRecentProject(wxCommandEvent& event);
    // True when the project was written; false when the user cancelled or
    // the save failed (the user has been told).
    bool SaveProject();
    int ListCount() const;
    // A cell still being typed into goes into the project first, as if the
    // user had pressed Enter: whatever reads the project must see it.
    void CommitCellEdit();
    wxString AskPath(const PathQuestion& question);

    // Output run (documents/)
    void OnGenerateOutput(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnOpenDocument(wxCommandEvent& event);
    // The rows the output takes: the selected ones, or all of them when the
    // user says so. False (the user told) when there are none to take.
    bool ChooseOutputRows(std::vector<int>& rows);
    // The Output page's line saying which lists Generate and Print write, as
    // the table's selection stands.
    void ShowListsToWrite();
    DocumentRequest RequestFor(const std::vector<int>& rows, int32_t seed) const;
    // The one step from the fields to a document ready to write in `format`,
    // for Generate and Print alike: the seed resolved (one from the clock
    // drawn here), the rows, the options. False, the user told the core's
    // message, when it is refused.
    bool PrepareOutput(const std::vector<int>& rows, DocumentFormat format,
                       DocumentRequest& request, PreparedDocument& prepared);
    // `request` prepared again for another form; false, the user told, when
    // that form refuses it.
    bool PrepareForForm(DocumentFormat format, DocumentRequest& request,
                        PreparedDocument& prepared);
    // Plan and verify (checks/)
    void OnPlan(wxCommandEvent& event);
    void OnVerify(wxCommandEvent& event);
    void OnCheckSheets(wxCommandEvent& event);

    // F1 opens the help as the Help page's button does.
    void OnHelp(wxCommandEvent& event);

    // The strip and the pages; the frame owns them as child windows. The
    // table is the Lists page's, kept here for the runs that read it.
    wxTextCtrl* m_project_id = nullptr;
    wxTextCtrl* m_seed = nullptr;
    wxPanel* m_top_strip = nullptr;
    SrsPage* m_srs_page = nullptr;
    ThreePPage* m_three_p_page = nullptr;
    wxGrid* m_table = nullptr;
    ListsPage* m_lists_page = nullptr;
    OutputPage* m_output_page = nullptr;
    wxNotebook* m_notebook = nullptr;
    HelpPage* m_help_page = nullptr;

    // The project the table shows; the grid reads it through m_table_rows,
    // which the grid owns.
    ProjectModel m_project;
    ProjectGridTable* m_table_rows = nullptr;

    // The project file the table was last saved to or loaded from, whole;
    // empty for a project that was never in a file.
    wxString m_project_path;
    // The window has not shown yet: once it does, it goes to the place kept
    // from an earlier run, or is centred at its size.
    bool m_awaits_first_place = false;
    wxRect m_kept_place;     // empty: none was kept, and the first window is centred
    wxLongLong m_settled_by; // until then, the kept size is set again if lost
    std::vector<std::function<void()>> m_when_placed;
    wxTimer m_placed_timer;
    // The project files last loaded or saved, newest first. The base class,
    // not GTK's wxFileHistory: that one also enters each file in the
    // desktop's own recent documents, which the program has never done.
    wxFileHistoryBase m_recent;
    // The document the last output run wrote ("" before the first).
    wxString m_written_path;

    // The printer and paper of this session's previews and prints.
    std::unique_ptr<wxPrintData> m_print_data;

    // When set, answers the file dialogs (see AnswerPathsWith).
    PathAnswerer m_answer_path;

    wxDECLARE_EVENT_TABLE();
};
