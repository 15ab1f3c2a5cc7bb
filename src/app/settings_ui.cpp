#include "app/settings_ui.h"

#include <algorithm>
#include <iterator>

#include <wx/config.h>
#include <wx/display.h>
#include <wx/file.h>
#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

namespace {

// Marlowen's settings are a few hundred bytes; a file far larger is not
// theirs, and reading it whole would cost the start-up.
constexpr wxFileOffset kMaxSettingsBytes = 64 * 1024;

// The line every settings file the store writes carries, at its head (a
// value outside any section): a file at the settings path without it is
// someone else's, however it reads, unless it is plainly one an earlier
// version wrote (see reads_as_earlier_settings).
const char kMarkName[] = "MarlowenSettings";
const char kMarkValue[] = "1";

// Where the store keeps the settings, for messages.
wxString& store_place() {
    static wxString place;
    return place;
}

// The store use_settings_file makes: a file that only flush writes, after
// judging it again (the destructor would write without asking whose the
// file has become).
class SettingsFile : public wxFileConfig {
public:
    explicit SettingsFile(const wxString& path)
        : wxFileConfig("Marlowen", wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE),
          m_path(path) {
        DisableAutoSave();
    }
    const wxString& path() const { return m_path; }

private:
    wxString m_path;
};

wxConfigBase* store() {
    return wxConfigBase::Get(false);
}

const wxString& not_kept_note() {
    static const wxString note = "\nIt is left as it is, and the settings (options, folders, the "
                                 "window's place, the recent projects) are not kept this run.";
    return note;
}

wxString settings_file_refusal(const wxString& path);

// Drops the store without writing anything more: nothing is kept from now on.
void drop_store() {
    wxLogNull quiet;
    delete wxConfigBase::Set(nullptr);
}

// Writes what was changed, but only into a file that is still Marlowen's
// settings as the file stands now: something else may have been copied onto
// the path since the start. A store that cannot be written, or whose file is
// no longer ours, is told about once, naming where, and then dropped, so that
// nothing complains (or writes) again at exit.
void flush(wxConfigBase& config) {
    if (const auto* file = dynamic_cast<const SettingsFile*>(&config)) {
        const wxString refusal = settings_file_refusal(file->path());
        if (!refusal.empty()) {
            drop_store();
            wxLogWarning("%s", refusal);
            return;
        }
    }
    bool written = false;
    {
        wxLogNull quiet;
        written = config.Flush();
    }
    if (written)
        return;
    drop_store();
    wxLogWarning("Marlowen's settings could not be written to %s; they are not kept this run.",
                 store_place());
}

// The lines of `text`, each without its surrounding blanks, blank lines and
// comments left out.
wxArrayString settings_lines(const wxString& text) {
    wxArrayString kept;
    for (wxString line : wxSplit(text, '\n', '\0')) {
        line.Trim().Trim(false);
        if (!line.empty() && !line.StartsWith("#") && !line.StartsWith(";"))
            kept.push_back(line);
    }
    return kept;
}

// Whether `text` carries the mark ahead of its first section.
bool carries_mark(const wxString& text) {
    for (const wxString& line : settings_lines(text)) {
        if (line.StartsWith("["))
            return false;
        if (line.BeforeFirst('=').Trim() == kMarkName &&
            line.AfterFirst('=').Trim(false) == kMarkValue)
            return true;
    }
    return false;
}

// Whether `text` is plainly a settings file of an earlier version, written
// before the mark: nothing but the sections and names those versions wrote,
// each name in its own section, and at least one of them. A file of
// "Name=value" notes, or an empty one, is not.
bool reads_as_earlier_settings(const wxString& text) {
    static const wxString kOutput[] = {"PageLayout", "ColorText",      "WritingSpace",
                                       "FontSize",   "ObscureNumbers", "PdfPaper"};
    static const wxString kFolders[] = {"Output", "SaveProject", "LoadProject"};
    static const wxString kWindow[] = {"X", "Y", "Width", "Height"};
    const auto holds = [](const auto& names, const wxString& name) {
        return std::find(std::begin(names), std::end(names), name) != std::end(names);
    };
    wxString section;
    int values = 0;
    for (const wxString& line : settings_lines(text)) {
        if (line == "[Output]" || line == "[Folders]" || line == "[Window]") {
            section = line;
            continue;
        }
        if (line.Find('=') == wxNOT_FOUND)
            return false;
        wxString name = line.BeforeFirst('=');
        name.Trim();
        const bool known = (section == "[Output]" && holds(kOutput, name)) ||
                           (section == "[Folders]" && holds(kFolders, name)) ||
                           (section == "[Window]" && holds(kWindow, name));
        if (!known)
            return false;
        ++values;
    }
    return values > 0;
}

// A stored position that is out of its radio box's range is not used.
int read_choice(wxConfigBase& config, const wxString& key, int count, int fallback) {
    long value = fallback;
    if (!config.Read(key, &value) || value < 0 || value >= count)
        return fallback;
    return static_cast<int>(value);
}

// Why the file at `path` is no store of ours ("" when it is one, or when
// there is no file there yet and one can be made).
wxString settings_file_refusal(const wxString& path) {
    const wxString& not_kept = not_kept_note();
    if (wxDirExists(path))
        return "The settings file " + path + " is a folder, not a file." + not_kept;
    if (wxFileExists(path)) {
        wxFile file;
        wxString text;
        {
            wxLogNull quiet;
            if (!file.Open(path))
                return "The settings file " + path + " cannot be read." + not_kept;
        }
        if (file.Length() > kMaxSettingsBytes)
            return "The settings file " + path + " is far larger than Marlowen's settings are." +
                   not_kept;
        if (!file.ReadAll(&text, wxConvUTF8) ||
            !(carries_mark(text) || reads_as_earlier_settings(text)))
            return "The settings file " + path + " does not read as Marlowen's settings." +
                   not_kept;
        if (!wxFileName::IsFileWritable(path))
            return "The settings file " + path + " cannot be written." + not_kept;
    } else if (!wxFileName::IsDirWritable(wxFileName(path).GetPath().empty()
                                              ? wxString(".")
                                              : wxFileName(path).GetPath())) {
        return "The settings file " + path + " cannot be made there." + not_kept;
    }
    return wxString();
}

} // namespace

wxString use_settings_file(const wxString& given) {
    // The file store takes a relative name as the home folder's; the user
    // means the working folder's, where it is judged: one absolute path,
    // made once, is judged and written.
    wxFileName name(given);
    name.MakeAbsolute();
    const wxString path = name.GetFullPath();
    const wxString refusal = settings_file_refusal(path);
    drop_store();
    if (!refusal.empty())
        return refusal;
    store_place() = path;
    auto* config = new SettingsFile(path);
    // Every file written from now on carries the mark.
    {
        wxLogNull quiet;
        config->Write(wxString("/") + kMarkName, kMarkValue);
    }
    wxConfigBase::Set(config);
    return wxString();
}

wxString use_application_settings() {
    wxString path;
    if (wxGetEnv("MARLOWEN_SETTINGS", &path) && !path.empty())
        return use_settings_file(path);
#ifdef __WXMSW__
    drop_store();
    store_place() = "the registry";
    wxConfigBase::Set(new wxConfig("Marlowen"));
    return wxString();
#else
    // ~/.config/Marlowen.conf, beside other programs' settings.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    const wxString file = wxFileConfig::GetLocalFileName("Marlowen");
    // The folder may not be there yet on a new account.
    wxFileName::Mkdir(wxFileName(file).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return use_settings_file(file);
#endif
}

Paper paper_for_choice(PaperChoice choice) {
    switch (choice) {
    case PaperChoice::Letter:
        return Paper::Letter;
    case PaperChoice::A4:
        return Paper::A4;
    case PaperChoice::System:
        break;
    }
    return paper_from_environment();
}

// The options are kept as the positions of the Output page's choices, so a
// file written by an earlier version still reads. A position out of its
// range is not used.
RememberedOutput load_output_settings() {
    RememberedOutput output;
    wxConfigBase* config = store();
    if (!config)
        return output;
    OutputOptions& o = output.options;
    const auto yes = [&](const wxString& key, bool fallback) {
        return read_choice(*config, key, 2, fallback ? 0 : 1) == 0;
    };
    o.layout = read_choice(*config, "/Output/PageLayout", 2, 0) == 1 ? PageLayout::Landscape
                                                                     : PageLayout::Portrait;
    o.coloured = yes("/Output/ColorText", o.coloured);
    o.writing_space = yes("/Output/WritingSpace", o.writing_space);
    o.font_size = kFontSizeChoices[read_choice(*config, "/Output/FontSize", kFontSizeCount,
                                               font_size_place(o.font_size))]
                      .size;
    o.obscured = yes("/Output/ObscureNumbers", o.obscured);
    output.paper = static_cast<PaperChoice>(
        read_choice(*config, "/Output/PdfPaper", 3, static_cast<int>(output.paper)));
    o.paper = paper_for_choice(output.paper);
    o.sheet_code = yes("/Output/SheetCode", o.sheet_code);
    return output;
}

void save_output_settings(const RememberedOutput& output) {
    wxConfigBase* config = store();
    if (!config)
        return;
    const OutputOptions& o = output.options;
    const auto position = [](bool yes) { return yes ? 0 : 1; };
    config->Write("/Output/PageLayout", o.layout == PageLayout::Landscape ? 1 : 0);
    config->Write("/Output/ColorText", position(o.coloured));
    config->Write("/Output/WritingSpace", position(o.writing_space));
    config->Write("/Output/FontSize", font_size_place(o.font_size));
    config->Write("/Output/ObscureNumbers", position(o.obscured));
    config->Write("/Output/PdfPaper", static_cast<int>(output.paper));
    config->Write("/Output/SheetCode", position(o.sheet_code));
    flush(*config);
}

wxString load_folder(const wxString& dialog) {
    wxConfigBase* config = store();
    return config ? config->Read("/Folders/" + dialog, wxString()) : wxString();
}

void save_folder(const wxString& dialog, const wxString& folder) {
    wxConfigBase* config = store();
    if (!config || folder.empty())
        return;
    config->Write("/Folders/" + dialog, folder);
    flush(*config);
}

bool load_window_place(wxRect& place) {
    wxConfigBase* config = store();
    long x = 0, y = 0, width = 0, height = 0;
    if (!config || !config->Read("/Window/X", &x) || !config->Read("/Window/Y", &y) ||
        !config->Read("/Window/Width", &width) || !config->Read("/Window/Height", &height) ||
        width < 100 || height < 100 || width > 100000 || height > 100000)
        return false;
    // No larger than the largest screen: a window beyond every screen
    // cannot be moved or resized by its edges.
    long widest = 0, tallest = 0;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect screen = wxDisplay(i).GetClientArea();
        widest = std::max<long>(widest, screen.width);
        tallest = std::max<long>(tallest, screen.height);
    }
    if (widest > 0 && tallest > 0) {
        width = std::min(width, widest);
        height = std::min(height, tallest);
    }
    place = wxRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                   static_cast<int>(height));
    // Where the window was, as long as the strip where its title bar is
    // still lies on one of the screens.
    const wxRect title_bar(place.x, place.y, place.width, 30);
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect screen = wxDisplay(i).GetClientArea();
        if (screen.Intersects(title_bar)) {
            const wxRect shared = screen.Intersect(title_bar);
            if (shared.width >= 50)
                return true;
        }
    }
    // A screen taken away since (a laptop off its dock): the window comes
    // back in its size, centred on the main screen.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    place.width = std::min(place.width, screen.width);
    place.height = std::min(place.height, screen.height);
    place.x = screen.x + (screen.width - place.width) / 2;
    place.y = screen.y + (screen.height - place.height) / 2;
    return true;
}

void save_window_place(const wxRect& place) {
    wxConfigBase* config = store();
    if (!config)
        return;
    config->Write("/Window/X", place.x);
    config->Write("/Window/Y", place.y);
    config->Write("/Window/Width", place.width);
    config->Write("/Window/Height", place.height);
    flush(*config);
}

std::vector<wxString> load_recent_projects() {
    std::vector<wxString> paths;
    wxConfigBase* config = store();
    for (size_t i = 1; config && i <= kRecentProjects; ++i) {
        const wxString path = config->Read(wxString::Format("/Recent/Project%zu", i), wxString());
        if (!path.empty())
            paths.push_back(path);
    }
    return paths;
}

void save_recent_projects(const std::vector<wxString>& paths) {
    wxConfigBase* config = store();
    if (!config)
        return;
    config->DeleteGroup("/Recent");
    for (size_t i = 0; i < paths.size() && i < kRecentProjects; ++i)
        config->Write(wxString::Format("/Recent/Project%zu", i + 1), paths[i]);
    flush(*config);
}

void load_recent_projects(wxFileHistoryBase& history) {
    const std::vector<wxString> paths = load_recent_projects();
    // The history puts each file it is given ahead of the others: the oldest
    // goes in first.
    for (auto path = paths.rbegin(); path != paths.rend(); ++path)
        history.AddFileToHistory(*path);
}

void save_recent_projects(const wxFileHistoryBase& history) {
    std::vector<wxString> paths;
    for (size_t i = 0; i < history.GetCount(); ++i)
        paths.push_back(history.GetHistoryFile(i));
    save_recent_projects(paths);
}
