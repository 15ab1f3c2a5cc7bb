#include "app/ask_path_ui.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/tokenzr.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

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

#ifdef __WXGTK__
// GTK's save dialog keeps the name's extension when the user picks another
// filter, so "Sale.rtf" would be saved as an RTF under the PDF filter. The
// dialog is told to follow the filter.
// GTK's own headers are not part of the toolkit's development files, so
// the few functions needed are looked up in the GTK the toolkit has loaded.
class FilterFollower {
public:
    FilterFollower(wxFileDialog& dialog, const PathQuestion& question)
        : m_dialog(dialog), m_wildcard(question.wildcard) {
        if (!question.save || !Gtk().connect)
            return;
        m_handler = Gtk().connect(dialog.GetHandle(), "notify::filter",
                                  reinterpret_cast<void*>(&FilterFollower::OnFilterChanged), this,
                                  nullptr, 0);
    }
    ~FilterFollower() {
        if (m_handler)
            Gtk().disconnect(m_dialog.GetHandle(), m_handler);
    }
    FilterFollower(const FilterFollower&) = delete;
    FilterFollower& operator=(const FilterFollower&) = delete;

private:
    struct Functions {
        unsigned long (*connect)(void*, const char*, void*, void*, void*, int) = nullptr;
        void (*disconnect)(void*, unsigned long) = nullptr;
        char* (*current_name)(void*) = nullptr;
        void (*free)(void*) = nullptr;
    };
    static const Functions& Gtk() {
        static const Functions functions = [] {
            Functions f;
            f.connect = reinterpret_cast<decltype(f.connect)>(
                ::dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
            f.disconnect = reinterpret_cast<decltype(f.disconnect)>(
                ::dlsym(RTLD_DEFAULT, "g_signal_handler_disconnect"));
            f.current_name = reinterpret_cast<decltype(f.current_name)>(
                ::dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_current_name"));
            f.free = reinterpret_cast<decltype(f.free)>(::dlsym(RTLD_DEFAULT, "g_free"));
            if (!f.disconnect || !f.current_name || !f.free)
                f.connect = nullptr;
            return f;
        }();
        return functions;
    }
    static void OnFilterChanged(void* chooser, void*, void* self) {
        auto* follower = static_cast<FilterFollower*>(self);
        char* current = Gtk().current_name(chooser);
        if (!current)
            return;
        const wxString name = wxString::FromUTF8(current);
        Gtk().free(current);
        const wxString changed =
            with_filter_extension(name, follower->m_wildcard, follower->m_dialog.GetFilterIndex());
        if (changed != name)
            follower->m_dialog.SetFilename(changed);
    }

    wxFileDialog& m_dialog;
    wxString m_wildcard;
    unsigned long m_handler = 0;
};
#else
// The Windows dialog changes the typed name's extension with the file type
// itself; chosen_path covers a dialog that does not.
class FilterFollower {
public:
    FilterFollower(wxFileDialog&, const PathQuestion&) {}
};
#endif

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
    FilterFollower follower(dialog, question);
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
