#include "app/list_entry.h"

#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "sampling/parse_list.h"

bool refuse_unwritable(wxWindow* page, const ListDefinition& row,
                       const std::vector<EntryField>& fields) {
    ListParameters parameters;
    const std::string problem = list_problem(row, parameters);
    if (problem.empty())
        return false;
    // The field the refusal is about: the first one that, filled in,
    // changes it. The rule stays the core's.
    const EntryField* fill = nullptr;
    for (const EntryField& field : fields) {
        ListDefinition filled = row;
        filled[field.column] = field.column == COL_LIST_ID ? "A" : "1";
        if (list_problem(filled, parameters) != problem) {
            fill = &field;
            break;
        }
    }
    // The list is not in the table yet: it has no row to be named by.
    wxString message = "This list cannot be added: " + wxString::FromUTF8(problem);
    if (fill)
        message += "\n\nFill in " + fill->what + ".";
    wxMessageBox(message, "Message", wxOK | wxICON_WARNING, wxGetTopLevelParent(page));
    if (fill && fill->field)
        fill->field->SetFocus();
    return true;
}

wxString added_note(const wxString& list_id, int row) {
    const wxString id = list_id.empty() ? wxString("without an ID") : "\"" + list_id + "\"";
    return wxString::Format("List %s was added as row %d.", id, row);
}
