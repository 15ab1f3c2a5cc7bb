#include "app/ask_path_ui.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/tokenzr.h>

namespace {

// "RTF files (*.rtf)|*.rtf|DOC files (*.doc)|*.doc", index 1 -> "doc".
wxString filter_extension(const wxString& wildcard, int index) {
    wxArrayString parts = wxStringTokenize(wildcard, "|", wxTOKEN_RET_EMPTY_ALL);
    const size_t pattern = static_cast<size_t>(index) * 2 + 1;
    if (index < 0 || pattern >= parts.size())
        return wxString();
    const wxString ext = parts[pattern].AfterLast('.');
    return ext.find_first_of("*?;") == wxString::npos ? ext : wxString();
}

} // namespace

PathAnswer show_file_dialog(wxWindow* parent, const PathQuestion& question) {
    const long style = question.save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN;
    wxFileDialog dialog(parent, question.message, question.default_dir, question.default_name,
                        question.wildcard, style);
    dialog.SetFilterIndex(question.filter_index);
    PathAnswer answer;
    if (dialog.ShowModal() == wxID_OK) {
        answer.path = dialog.GetPath();
        answer.filter_index = dialog.GetFilterIndex();
    }
    return answer;
}

std::optional<wxString> complete_path(wxWindow* parent, const PathQuestion& question,
                                      const PathAnswer& answer) {
    wxString path = answer.path;
    if (path.empty() || !question.save || wxFileName(path).HasExt())
        return path;
    const wxString ext = filter_extension(question.wildcard, answer.filter_index);
    if (ext.empty())
        return path;
    path += "." + ext;
    // The dialog checked the name as typed; the name with its extension is
    // new to it, so its overwrite question falls to us.
    if (wxFileName::Exists(path) &&
        wxMessageBox(wxString::Format("File '%s' already exists, do you really want to "
                                      "overwrite it?",
                                      path),
                     "Confirm", wxYES_NO | wxICON_QUESTION, parent) != wxYES)
        return std::nullopt;
    return path;
}

PathQuestion ask_again(const PathQuestion& question, const PathAnswer& answer) {
    PathQuestion again = question;
    const wxFileName typed(answer.path);
    again.default_dir = typed.GetPath();
    again.default_name = typed.GetFullName();
    again.filter_index = answer.filter_index;
    return again;
}

wxString ask_path(wxWindow* parent, const PathQuestion& question, const PathAnswerer& answerer) {
    PathQuestion asked = question;
    for (;;) {
        const PathAnswer answer = answerer ? answerer(asked) : show_file_dialog(parent, asked);
        if (const std::optional<wxString> path = complete_path(parent, asked, answer))
            return *path;
        asked = ask_again(asked, answer);
    }
}
