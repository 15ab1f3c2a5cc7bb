#include "app/settings_ui.h"

#include <algorithm>

#include <wx/config.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/stdpaths.h>

namespace {

wxConfigBase* store() {
    return wxConfigBase::Get(false);
}

// A stored position that is out of its radio box's range is not used.
int read_choice(wxConfigBase& config, const wxString& key, int count, int fallback) {
    long value = fallback;
    if (!config.Read(key, &value) || value < 0 || value >= count)
        return fallback;
    return static_cast<int>(value);
}

} // namespace

void use_application_settings() {
    wxString path;
    if (wxGetEnv("MARLOWEN_SETTINGS", &path) && !path.empty()) {
        wxConfigBase::Set(new wxFileConfig("Marlowen", wxEmptyString, path, wxEmptyString,
                                           wxCONFIG_USE_LOCAL_FILE));
        return;
    }
#ifndef __WXMSW__
    // ~/.config/Marlowen.conf, beside other programs' settings.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
#endif
    wxConfigBase::Set(new wxConfig("Marlowen"));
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

RememberedOutput load_output_settings() {
    RememberedOutput output;
    wxConfigBase* config = store();
    if (!config)
        return output;
    OutputOptions& o = output.options;
    o.page_layout = read_choice(*config, "/Output/PageLayout", 2, o.page_layout);
    o.color_text = read_choice(*config, "/Output/ColorText", 2, o.color_text);
    o.writing_space = read_choice(*config, "/Output/WritingSpace", 2, o.writing_space);
    o.font_size = read_choice(*config, "/Output/FontSize", 3, o.font_size);
    o.obscure = read_choice(*config, "/Output/ObscureNumbers", 2, o.obscure);
    output.paper = static_cast<PaperChoice>(
        read_choice(*config, "/Output/PdfPaper", 3, static_cast<int>(output.paper)));
    return output;
}

void save_output_settings(const RememberedOutput& output) {
    wxConfigBase* config = store();
    if (!config)
        return;
    const OutputOptions& o = output.options;
    config->Write("/Output/PageLayout", o.page_layout);
    config->Write("/Output/ColorText", o.color_text);
    config->Write("/Output/WritingSpace", o.writing_space);
    config->Write("/Output/FontSize", o.font_size);
    config->Write("/Output/ObscureNumbers", o.obscure);
    config->Write("/Output/PdfPaper", static_cast<int>(output.paper));
    config->Flush();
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
    config->Flush();
}

bool load_window_place(wxRect& place) {
    wxConfigBase* config = store();
    long x = 0, y = 0, width = 0, height = 0;
    if (!config || !config->Read("/Window/X", &x) || !config->Read("/Window/Y", &y) ||
        !config->Read("/Window/Width", &width) || !config->Read("/Window/Height", &height) ||
        width < 100 || height < 100 || width > 100000 || height > 100000)
        return false;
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
    config->Flush();
}
