#include "app/my_help_controller_ui.h"

#include <wx/filename.h>

#include "app/my_chm_fs_handler_ui.h"
#include "help/chm_archive.h"

// No bookmarks: the program keeps no settings between runs, so they would be
// lost on closing anyway. The one book's chapters stand at the top of the tree.
MyHelpController::MyHelpController()
    : wxHtmlHelpController((wxHF_DEFAULT_STYLE & ~wxHF_BOOKMARKS) | wxHF_MERGE_BOOKS) {
    SetTitleFormat("Marlowen Help: %s");
}

MyHelpController::~MyHelpController() {
    // The toolkit would destroy the viewer later and then call back into its
    // controller, which is gone by then; so the viewer goes first, now.
    if (wxWindow* viewer = FindTopLevelWindow())
        delete viewer;
    m_helpWindow = nullptr;
    m_helpFrame = nullptr;
    m_helpDialog = nullptr;
}

wxHtmlHelpFrame* MyHelpController::CreateHelpFrame(wxHtmlHelpData* data) {
    wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
    frame->SetSize(frame->FromDIP(wxSize(900, 650)));
    return frame;
}

bool MyHelpController::Initialize(const wxString& file) {
    m_file = file;
    MyChmFSHandler::Register();
    return wxFileName::FileExists(file);
}

bool MyHelpController::LoadFile(const wxString& file) {
    const wxString path = file.empty() ? m_file : file;
    if (!wxFileName::FileExists(path) || !read_chm_book_info(std::string(path.fn_str())))
        return false;
    return AddBook(MyChmFSHandler::BookLocation(path));
}
