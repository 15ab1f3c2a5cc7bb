#pragma once

#include <wx/html/helpctrl.h>

// Shows a compiled HTML help file (.chm) in the toolkit's HTML help viewer,
// for platforms without a CHM viewer of their own. Used like
// wxCHMHelpController: Initialize(path), LoadFile(""), DisplayContents().
class MyHelpController : public wxHtmlHelpController {
public:
    MyHelpController();
    ~MyHelpController() override;

    // Remembers the help file; false when there is no such file.
    bool Initialize(const wxString& file) override;
    // Reads the book's contents and index out of the file ("" means the file
    // given to Initialize); false when it is not a readable help file.
    bool LoadFile(const wxString& file = wxString()) override;

protected:
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override;

private:
    wxString m_file;
};
