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

// The options are kept as the positions of the Output page's choices, so a
// file written by an earlier version still reads. A position out of its
// range is not used.
RememberedOutput load_output_settings() {
    RememberedOutput output;
    wxConfigBase* config = store();
    if (!config)
        return output;
    OutputOptions& o = output.options;
    static const FontSize kSizes[3] = {FontSize::Pt8, FontSize::Pt10, FontSize::Pt12};
    const auto yes = [&](const wxString& key, bool fallback) {
        return read_choice(*config, key, 2, fallback ? 0 : 1) == 0;
    };
    o.layout = read_choice(*config, "/Output/PageLayout", 2, 0) == 1 ? PageLayout::Landscape
                                                                     : PageLayout::Portrait;
    o.coloured = yes("/Output/ColorText", o.coloured);
    o.writing_space = yes("/Output/WritingSpace", o.writing_space);
    o.font_size = kSizes[read_choice(*config, "/Output/FontSize", 3, 1)];
    o.obscured = yes("/Output/ObscureNumbers", o.obscured);
    output.paper = static_cast<PaperChoice>(
        read_choice(*config, "/Output/PdfPaper", 3, static_cast<int>(output.paper)));
    o.paper = paper_for_choice(output.paper);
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
    config->Write("/Output/FontSize", font_points(o.font_size) / 2 - 4);
    config->Write("/Output/ObscureNumbers", position(o.obscured));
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
