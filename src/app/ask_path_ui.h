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
    // Names the dialog whose last folder is remembered between runs; the
    // dialog starts there when default_dir is empty.
    wxString folder_key;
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

// The name a save dialog offers: the question's name with the extension of
// its filter when it has none of the filters' own (the project ID "Sale 7"
// is offered as "Sale 7.rtf"); as it is otherwise.
wxString preset_name(const PathQuestion& question);

// Shows the toolkit's file dialog for `question`, modal on `parent`, offering
// preset_name. Choosing another filter there changes the extension of the
// name in the dialog to that filter's.
PathAnswer show_file_dialog(wxWindow* parent, const PathQuestion& question);

// The path a save dialog's answer stands for: a name without an extension
// gets the chosen filter's; the offered name kept while another filter was
// chosen takes that filter's extension. Anything else is as answered.
wxString chosen_path(const PathQuestion& question, const PathAnswer& answer);

// What follows the dialog: the path is chosen_path; when that differs from
// the dialog's answer and already exists (the dialog could not know it), the
// user is asked before it is replaced. Empty
// when the user cancelled; nothing when the user declined to overwrite and
// wants the dialog again.
std::optional<wxString> complete_path(wxWindow* parent, const PathQuestion& question,
                                      const PathAnswer& answer);

// The dialog of `question` again, offering the name the user typed (or the
// offered name as the chosen filter made it) in the folder chosen before,
// with the filter chosen.
PathQuestion ask_again(const PathQuestion& question, const PathAnswer& answer);

// Asks the user for a file path: the dialog (or `answerer` when set), then
// complete_path, until the user gives a path or cancels. Empty on cancel.
wxString ask_path(wxWindow* parent, const PathQuestion& question, const PathAnswerer& answerer);
