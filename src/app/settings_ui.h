#pragma once

#include <cstddef>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "documents/document_form.h"
#include "sampling/output_options.h"

class wxConfigBase;
class wxFileHistoryBase;

// What the window remembers between runs: the Output page's options, the
// PDF's paper, the folder each file dialog was last left in, and the
// window's place. It lives in the settings store the application chose
// (wxConfigBase::Get without creating one): with none, as in the tests that
// set none, nothing is read or kept and every start is a first start.

// The application's store: the file MARLOWEN_SETTINGS names when it is
// set, else the platform's own place (the registry under Windows, the
// user's configuration folder elsewhere). A file goes through
// use_settings_file. Returns "" or the note for the user that it gives.
wxString use_application_settings();

// Makes the file at `path` (a relative one is the working folder's, made
// absolute once) the store when it is Marlowen's own and can be
// written: missing (it is made at the first change), carrying the mark line
// the store writes at its head, or plainly the settings of an earlier version
// (only the sections and names those wrote). Any other file (a project file,
// notes of "Name=value" lines, an empty file, a folder, a file far too large)
// is left untouched and there is no store, so nothing is kept this run; the
// result is then a note naming the path and why. The file is judged again
// each time the store writes: one that has stopped being Marlowen's since is
// left as it is, and that is told once, as are settings that cannot be
// written.
wxString use_settings_file(const wxString& path);

// The paper the window writes PDFs on: the locale's, Letter or A4 (the
// positions of its choice control).
enum class PaperChoice { System = 0, Letter = 1, A4 = 2 };
Paper paper_for_choice(PaperChoice choice);

// The paper kept is the choice; options.paper is what it gives today.
struct RememberedOutput {
    OutputOptions options;
    PaperChoice paper = PaperChoice::System;
};

// The defaults of a first start where nothing (or nothing valid) is stored.
RememberedOutput load_output_settings();
void save_output_settings(const RememberedOutput& output);

// The folder a file dialog was last left in ("" when none); `dialog` names
// the dialog.
wxString load_folder(const wxString& dialog);
void save_folder(const wxString& dialog, const wxString& folder);

// The window's last place and size, when they were kept; a place whose title
// bar would be on no screen attached now is moved to the main screen's middle,
// and a size larger than its screen is cut down to the screen.
bool load_window_place(wxRect& place);
void save_window_place(const wxRect& place);

// The project files last loaded or saved, newest first, at most
// kRecentProjects of them.
constexpr size_t kRecentProjects = 5;
std::vector<wxString> load_recent_projects();
void save_recent_projects(const std::vector<wxString>& paths);
// The same list read into, or written from, the window's file history.
void load_recent_projects(wxFileHistoryBase& history);
void save_recent_projects(const wxFileHistoryBase& history);
