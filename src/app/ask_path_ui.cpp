#include "app/ask_path_ui.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include "app/my_frame.h"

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

wxString ask_path(MyFrame& frame, const PathQuestion& question) {
    if (frame.m_ask_path)
        return frame.m_ask_path(question);

    const long style = question.save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN;
    wxFileDialog dialog(&frame, question.message, wxEmptyString, question.default_name,
                        question.wildcard, style);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    wxString path = dialog.GetPath();
    if (question.save && !wxFileName(path).HasExt()) {
        const wxString ext = filter_extension(question.wildcard, dialog.GetFilterIndex());
        if (!ext.empty())
            path += "." + ext;
    }
    return path;
}
