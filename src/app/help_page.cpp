/*
 * Builds the notebook page that shows the About text above a Help button, and opens the help file
 * in a viewer. The button leads to ShowHelp, which finds the file, makes a controller, loads the
 * book and shows its contents. A file that is missing or cannot be loaded ends in a message box
 * instead.
 */
#include "app/help_page.h"

#include <wx/filename.h>
#include <wx/wx.h>

#include "app/page_controls.h"
#include "app/program_directory_ui.h"
#include "app/window_ids.h"

#ifdef __WXMSW__
#include <wx/msw/helpchm.h>
#else
#include "app/my_help_controller_ui.h"
#endif

// Defined here, where the controller's full type is included: the header only forward-declares it,
// and deleting an incomplete type would not run its destructor properly.
void HelpControllerDeleter::operator()(HelpController* help) const {
    delete help;
}

namespace {

const char kAboutText[] = "\n"
                          "Marlowen ver. 1.3\n"
                          "3P and Simple Random Number List Generator\n"
                          "\n"
                          "Release Date: June 1, 2007\n"
                          "Made by the Marlowen developers for forest inventory crews\n"
                          "Questions and reports: through the project's issue tracker\n";

} // namespace

HelpPage::HelpPage(wxWindow* notebook)
    : wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, kPageStyle) {
    wxButton* help = new wxButton(this, ID_HELP, "Help");
    SetTextMinSize(help, wxSize(-1, 20));

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, kAboutText, wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE),
               0, wxEXPAND, 0);
    sizer->Add(help, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    SetSizer(sizer);

    // The button is a child of this page and is destroyed with it, so the captured pointer does
    // not outlive the page.
    help->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowHelp(); });
}

void HelpPage::ShowHelp() {
    wxWindow* window = wxGetTopLevelParent(this);
    const wxString path = help_file_path();
    if (path.empty()) {
        // The '\0' turns off wxJoin's escaping, so the places appear unchanged, one per line.
        wxMessageBox("The help file was not found. Marlowen looked for it here:\n" +
                         wxJoin(help_file_places(), '\n', '\0'),
                     "Message", wxOK | wxICON_INFORMATION, window);
        return;
    }
    m_help.reset(new HelpController);
    m_help->Initialize(path);
    if (!m_help->LoadFile("")) {
        wxMessageBox("The help file could not be read:\n" + path, "Message",
                     wxOK | wxICON_INFORMATION, window);
        return;
    }
    m_help->DisplayContents();
}
