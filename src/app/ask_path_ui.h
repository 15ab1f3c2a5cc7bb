#pragma once

#include <functional>
#include <optional>

#include <wx/string.h>

class wxWindow;

// What a file dialog asks: its message, its filter list, the folder and name
// it offers, the filter it starts with, and whether it saves or opens.
struct PathQuestion {
    wxString message;
    wxString wildcard;
    wxString default_dir;
    wxString default_name;
    int filter_index = 0;
    bool save = false;
};

// What the dialog answered: the path as the user chose it (empty when the
// user cancelled) and the filter selected at that moment.
struct PathAnswer {
    wxString path;
    int filter_index = 0;
};

// Answers a file dialog in place of the user: tests answer here, since a
// hooked GTK file dialog reports no path.
using PathAnswerer = std::function<PathAnswer(const PathQuestion&)>;

// Shows the toolkit's file dialog for `question`, modal on `parent`.
PathAnswer show_file_dialog(wxWindow* parent, const PathQuestion& question);

// What follows the dialog. A saved name typed without an extension gets the
// one of the selected filter; when that completed name already exists (the
// dialog could not know it), the user is asked before it is replaced. Empty
// when the user cancelled; nothing when the user declined to overwrite and
// wants the dialog again.
std::optional<wxString> complete_path(wxWindow* parent, const PathQuestion& question,
                                      const PathAnswer& answer);

// The dialog of `question` again, offering the name the user typed in the
// folder chosen before, with the same filter.
PathQuestion ask_again(const PathQuestion& question, const PathAnswer& answer);

// Asks the user for a file path: the dialog (or `answerer` when set), then
// complete_path, until the user gives a path or cancels. Empty on cancel.
wxString ask_path(wxWindow* parent, const PathQuestion& question, const PathAnswerer& answerer);
