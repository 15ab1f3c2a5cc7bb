#pragma once

#include <wx/panel.h>

#include <memory>

// The help viewer: the platform's own for .chm files on Windows, ours elsewhere.
#ifdef __WXMSW__
class wxCHMHelpController;
using HelpController = wxCHMHelpController;
#else
class MyHelpController;
using HelpController = MyHelpController;
#endif
struct HelpControllerDeleter {
    void operator()(HelpController* help) const;
};

// "  Help": the About text, and the button that opens the help file.
class HelpPage : public wxPanel {
public:
    explicit HelpPage(wxWindow* notebook);

    // Opens the help viewer on its first topic, as "Help" and F1 do.
    void ShowHelp();

private:
    // Made by the latest press of "Help"; empty until then.
    std::unique_ptr<HelpController, HelpControllerDeleter> m_help;
};
