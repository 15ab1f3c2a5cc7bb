#pragma once

#include <functional>

#include <wx/string.h>

class wxFileDialog;

// While it lives, the name typed into a save dialog follows the filter the
// user picks: `rename` gives, for the name in the field and the filter now
// chosen, the name the field should hold ("Sale.rtf" with the PDF filter
// becomes "Sale.pdf"). GTK's dialog keeps the typed extension whatever the
// filter; Windows' changes it itself, so there it does nothing.
class SaveNameFollower {
public:
    using Rename = std::function<wxString(const wxString& name, int filter_index)>;
    SaveNameFollower(wxFileDialog& dialog, Rename rename);
    ~SaveNameFollower();
    SaveNameFollower(const SaveNameFollower&) = delete;
    SaveNameFollower& operator=(const SaveNameFollower&) = delete;

#ifdef __WXGTK__
    // Called by GTK's signal (save_name_follower_gtk.cpp).
    void OnFilterChanged(const wxString& name);

private:
    wxFileDialog& m_dialog;
    Rename m_rename;
    unsigned long m_handler = 0;
#endif
};

#ifndef __WXGTK__
inline SaveNameFollower::SaveNameFollower(wxFileDialog&, Rename) {}
inline SaveNameFollower::~SaveNameFollower() = default;
#endif
