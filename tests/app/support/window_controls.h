/*
 * Collects pointers to the main window's controls once, so that a test can name a control instead
 * of searching for it. Find searches by id and C++ type; the Controls constructor calls it for the
 * controls with ids, then reaches the containers and notebook pages from the controls it found.
 * The pointers are borrowed from the window and are valid only while it lives. The two table
 * helpers carry rows between the grid's cell text and ListDefinition, column by column, as UTF-8.
 */
#pragma once

// The main window's controls, found as a user's tools would find them: by
// their fixed window ids (app/window_ids.h). Used by the GUI tests and the
// window benchmarks.

#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/wx.h>

#include <vector>

#include "app/my_text_ctrl.h"
#include "app/window_ids.h"
#include "project/list_definition.h"

namespace window_controls {

// The window of type T with id `id` under `root`. Two controls share id 7
// (the Project ID field and the SRS add button); the type tells them apart.
template <class T> T* Find(wxWindow* root, int id) {
    // The quick way: wx returns the first window with this id. If that one has another type, the
    // cast gives null and the walk below looks further.
    if (auto* found = dynamic_cast<T*>(wxWindow::FindWindowById(id, root)))
        return found;
    // Depth first, each child before its own descendants. Asked for a wxButton with id 7, the walk
    // passes over the text field with that id, because both the id and the type must match.
    for (wxWindow* child : root->GetChildren())
        if (T* found = child->GetId() == id ? dynamic_cast<T*>(child) : nullptr)
            return found;
        else if (T* below = Find<T>(child, id))
            return below;
    // Null means that no window has both the id and the type; callers that go on to use the result
    // rely on it being there.
    return nullptr;
}

// A default-made object holds only null pointers, which lets a fixture own one before its window
// exists.
struct Controls {
    Controls() = default;
    // The frame must hold the project id field and the SRS list id field, the latter two levels
    // below a notebook with at least five pages, since these are followed without a null check.
    // Any other control that is not found just stays null.
    explicit Controls(wxWindow* frame)
        : project_id(Find<wxTextCtrl>(frame, ID_PROJECT_ID)),
          seed(Find<wxTextCtrl>(frame, ID_SEED)),
          srs_list_id(Find<wxTextCtrl>(frame, ID_SRS_LIST_ID)),
          srs_n(Find<wxTextCtrl>(frame, ID_SRS_N)),
          srs_frequency(Find<wxTextCtrl>(frame, ID_SRS_FREQUENCY)),
          srs_block_sampling(Find<wxRadioBox>(frame, ID_SRS_BLOCK_SAMPLING)),
          srs_add(Find<wxButton>(frame, ID_SRS_ADD)),
          srs_reset(Find<wxButton>(frame, ID_SRS_RESET)),
          three_p_list_id(Find<wxTextCtrl>(frame, ID_THREE_P_LIST_ID)),
          three_p_n(Find<wxTextCtrl>(frame, ID_THREE_P_N)),
          three_p_max_kpi(Find<wxTextCtrl>(frame, ID_THREE_P_MAX_KPI)),
          value_mode(Find<wxRadioBox>(frame, ID_THREE_P_VALUE_MODE)),
          three_p_kz(Find<MyTextCtrl>(frame, ID_THREE_P_KZ)),
          three_p_sum_kpi(Find<MyTextCtrl>(frame, ID_THREE_P_SUM_KPI)),
          three_p_n3p(Find<MyTextCtrl>(frame, ID_THREE_P_N3P)),
          three_p_add(Find<wxButton>(frame, ID_THREE_P_ADD)),
          three_p_reset(Find<wxButton>(frame, ID_THREE_P_RESET)),
          table(Find<wxGrid>(frame, ID_PROJECT_TABLE)),
          load_project(Find<wxButton>(frame, ID_LOAD_PROJECT)),
          save_project(Find<wxButton>(frame, ID_SAVE_PROJECT)),
          page_layout(Find<wxRadioBox>(frame, ID_PAGE_LAYOUT)),
          color_text(Find<wxRadioBox>(frame, ID_COLOR_TEXT)),
          writing_space(Find<wxRadioBox>(frame, ID_WRITING_SPACE)),
          font_size(Find<wxRadioBox>(frame, ID_FONT_SIZE)),
          obscure(Find<wxRadioBox>(frame, ID_OBSCURE)),
          generate_output(Find<wxButton>(frame, ID_GENERATE_OUTPUT)),
          print(Find<wxButton>(frame, ID_PRINT)),
          output_path(Find<wxTextCtrl>(frame, ID_OUTPUT_PATH)),
          output_text(Find<wxTextCtrl>(frame, ID_OUTPUT_TEXT)),
          help_button(Find<wxButton>(frame, ID_HELP)), top_strip(project_id->GetParent()),
          notebook(dynamic_cast<wxNotebook*>(srs_list_id->GetParent()->GetParent())),
          srs_page(notebook->GetPage(0)), three_p_page(notebook->GetPage(1)),
          lists_page(notebook->GetPage(2)), output_page(notebook->GetPage(3)),
          help_page(notebook->GetPage(4)) {}

    // Members are initialized in the order declared here, whatever the constructor's list says. So
    // project_id and srs_list_id must stay above top_strip and notebook, and notebook above the
    // pages taken from it.
    wxTextCtrl* project_id = nullptr;
    wxTextCtrl* seed = nullptr;
    wxTextCtrl* srs_list_id = nullptr;
    wxTextCtrl* srs_n = nullptr;
    wxTextCtrl* srs_frequency = nullptr;
    wxRadioBox* srs_block_sampling = nullptr;
    wxButton* srs_add = nullptr;
    wxButton* srs_reset = nullptr;
    wxTextCtrl* three_p_list_id = nullptr;
    wxTextCtrl* three_p_n = nullptr;
    wxTextCtrl* three_p_max_kpi = nullptr;
    wxRadioBox* value_mode = nullptr;
    // Looked up as MyTextCtrl: a plain wxTextCtrl with the same id would leave this null.
    MyTextCtrl* three_p_kz = nullptr;
    MyTextCtrl* three_p_sum_kpi = nullptr;
    MyTextCtrl* three_p_n3p = nullptr;
    wxButton* three_p_add = nullptr;
    wxButton* three_p_reset = nullptr;
    wxGrid* table = nullptr;
    wxButton* load_project = nullptr;
    wxButton* save_project = nullptr;
    wxRadioBox* page_layout = nullptr;
    wxRadioBox* color_text = nullptr;
    wxRadioBox* writing_space = nullptr;
    wxRadioBox* font_size = nullptr;
    wxRadioBox* obscure = nullptr;
    wxButton* generate_output = nullptr;
    wxButton* print = nullptr;
    wxTextCtrl* output_path = nullptr;
    wxTextCtrl* output_text = nullptr;
    wxButton* help_button = nullptr;
    // Has no id of its own in the lookup: it is whatever window is the direct parent of the
    // project id field.
    wxWindow* top_strip = nullptr;
    // The grandparent of the SRS list id field. An extra panel between the field and its page
    // would make the cast give null.
    wxNotebook* notebook = nullptr;
    // The pages are taken by position, 0 to 4, so adding or reordering notebook tabs means
    // changing the indexes in the constructor.
    wxWindow* srs_page = nullptr;
    wxWindow* three_p_page = nullptr;
    wxWindow* lists_page = nullptr;
    wxWindow* output_page = nullptr;
    wxWindow* help_page = nullptr;
};

// A row of the project table as the grid shows it.
inline ListDefinition table_row(wxGrid& table, int row) {
    // The row must exist in the grid. Grid column n fills list element n, so both must keep the
    // same column order.
    ListDefinition list;
    for (int col = 0; col < LIST_COLUMN_COUNT; ++col)
        list[col] = table.GetCellValue(row, col).utf8_string();
    return list;
}

// Appends rows through the grid, as cells typed in: faster than the add
// buttons for thousands of rows.
inline void append_table_rows(wxGrid& table, const std::vector<ListDefinition>& lists) {
    if (lists.empty())
        return;
    // Holds back repainting until the function returns, so thousands of cells cost one redraw
    // instead of many.
    wxGridUpdateLocker batch(&table);
    // Must be read before the rows are added: with 3 rows and 2 lists it is 3, and the new rows
    // are 3 and 4. Read afterwards it would be 5, past the end.
    const int first = table.GetNumberRows();
    table.AppendRows(static_cast<int>(lists.size()));
    // The reverse of table_row, with the same column order. FromUTF8 gives an empty string for
    // bytes that are not valid UTF-8, so such a value shows as an empty cell.
    for (size_t i = 0; i < lists.size(); ++i)
        for (int col = 0; col < LIST_COLUMN_COUNT; ++col)
            table.SetCellValue(first + static_cast<int>(i), col,
                               wxString::FromUTF8(lists[i][static_cast<size_t>(col)]));
}

} // namespace window_controls
