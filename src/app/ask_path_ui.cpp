#include "app/ask_path_ui.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/tokenzr.h>

#include "app/save_name_follower.h"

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

// Whether `name` ends in the extension of one of the wildcard's filters.
bool has_filter_extension(const wxString& name, const wxString& wildcard) {
    const wxString ext = wxFileName(name).GetExt();
    if (ext.empty())
        return false;
    const size_t filters = wxStringTokenize(wildcard, "|", wxTOKEN_RET_EMPTY_ALL).size() / 2;
    for (size_t index = 0; index < filters; ++index) {
        const wxString filter = filter_extension(wildcard, static_cast<int>(index));
        if (!filter.empty() && filter.CmpNoCase(ext) == 0)
            return true;
    }
    return false;
}

// A name with one of the filters' extensions, as the filter at `index` wants it.
wxString with_filter_extension(const wxString& name, const wxString& wildcard, int index) {
    const wxString ext = filter_extension(wildcard, index);
    if (ext.empty() || !has_filter_extension(name, wildcard))
        return name;
    wxFileName changed(name);
    changed.SetExt(ext);
    return changed.GetFullName();
}

} // namespace

wxString preset_name(const PathQuestion& question) {
    if (!question.save || question.default_name.empty() ||
        has_filter_extension(question.default_name, question.wildcard))
        return question.default_name;
    const wxString ext = filter_extension(question.wildcard, question.filter_index);
    return ext.empty() ? question.default_name : question.default_name + "." + ext;
}

PathAnswer show_file_dialog(wxWindow* parent, const PathQuestion& question) {
    const long style = question.save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN;
    wxFileDialog dialog(parent, question.message, question.default_dir, preset_name(question),
                        question.wildcard, style);
    dialog.SetFilterIndex(question.filter_index);
    // Only a save dialog offers a name to follow the filter.
    std::optional<SaveNameFollower> follower;
    if (question.save)
        follower.emplace(dialog, [wildcard = question.wildcard](const wxString& name, int index) {
            return with_filter_extension(name, wildcard, index);
        });
    PathAnswer answer;
    if (dialog.ShowModal() == wxID_OK) {
        answer.path = dialog.GetPath();
        answer.filter_index = dialog.GetFilterIndex();
    }
    return answer;
}

wxString chosen_path(const PathQuestion& question, const PathAnswer& answer) {
    const wxString& path = answer.path;
    if (path.empty() || !question.save)
        return path;
    const wxString ext = filter_extension(question.wildcard, answer.filter_index);
    if (ext.empty())
        return path;
    wxFileName name(path);
    if (!name.HasExt())
        return path + "." + ext;
    // The offered name kept while another filter was chosen: the filter is
    // what the user changed, so it decides ("Sale.rtf" with the PDF filter
    // is "Sale.pdf"), should the dialog not have followed it.
    const wxString preset = preset_name(question);
    if (answer.filter_index != question.filter_index && !preset.empty() &&
        name.GetFullName() == preset) {
        const wxString changed =
            with_filter_extension(preset, question.wildcard, answer.filter_index);
        if (changed != preset) {
            name.SetFullName(changed);
            return name.GetFullPath();
        }
    }
    return path;
}

std::optional<wxString> complete_path(wxWindow* parent, const PathQuestion& question,
                                      const PathAnswer& answer) {
    const wxString path = chosen_path(question, answer);
    if (path == answer.path)
        return path;
    // The dialog checked the name it returned; the name with its extension is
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
    // The name as typed, or the offered name as the chosen filter made it,
    // with that filter: the dialog comes back as the user left it.
    const wxString chosen = chosen_path(question, answer);
    const wxFileName typed(wxFileName(answer.path).HasExt() ? chosen : answer.path);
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
