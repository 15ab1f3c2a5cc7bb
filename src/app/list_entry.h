#pragma once

#include <wx/string.h>

#include <vector>

#include "project/list_definition.h"

class wxTextCtrl;
class wxWindow;

// What the list pages (SRS, 3-P) share: the project they add their lists to,
// and how they refuse a list the output run would refuse.

// The project a list page adds its lists to: the window that holds it.
class ListTaker {
public:
    // Adds `row` to the project, unless the user declines to add a list ID
    // the table holds already. The row it became, from 1; 0 when not added.
    virtual int TakeList(const ListDefinition& row) = 0;

protected:
    ~ListTaker() = default;
};

// A page's field, the column of the new row it fills, and how a message
// asks for it.
struct EntryField {
    ListColumn column;
    wxTextCtrl* field;
    wxString what;
};

// True (the user told which of `fields` to fill, and that field focused)
// when `row` may not be added: the output run would refuse it.
bool refuse_unwritable(wxWindow* page, const ListDefinition& row,
                       const std::vector<EntryField>& fields);

// What a page says once the list `list_id` was added as row `row`.
wxString added_note(const wxString& list_id, int row);
