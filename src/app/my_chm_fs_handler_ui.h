#pragma once

#include <wx/filesys.h>

// Serves the files inside a .chm to the toolkit's HTML viewer under
// locations such as "file:/dir/Marlowen.chm#mchm:/html/index.html". The
// name "/book.hhp" yields a help project that describes the book.
class MyChmFSHandler : public wxFileSystemHandler {
public:
    bool CanOpen(const wxString& location) override;
    wxFSFile* OpenFile(wxFileSystem& fs, const wxString& location) override;

    // The location of the synthesized help project of a .chm file.
    static wxString BookLocation(const wxString& chm_path);
    // Registers the handler with wxFileSystem once.
    static void Register();
};
