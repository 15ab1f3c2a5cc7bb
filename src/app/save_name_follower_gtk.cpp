/*
 * Listens for the GTK chooser's filter changing, passes the name then in the field through the
 * rename callback, and writes a differing result back.
 */
#include "app/save_name_follower.h"

#include <gtk/gtk.h>
#include <wx/filedlg.h>

namespace {

void on_filter_changed(GObject* chooser, GParamSpec*, gpointer follower) {
    gchar* current = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(chooser));
    if (!current)
        return;
    const wxString name = wxString::FromUTF8(current);
    // GTK hands over ownership of this string; `name` already holds its own copy.
    g_free(current);
    static_cast<SaveNameFollower*>(follower)->OnFilterChanged(name);
}

} // namespace

SaveNameFollower::SaveNameFollower(wxFileDialog& dialog, Rename rename)
    : m_dialog(dialog), m_rename(std::move(rename)) {
    // The signal keeps a raw `this`, so the destructor disconnects it, and the dialog must outlive
    // this object.
    m_handler =
        g_signal_connect(dialog.GetHandle(), "notify::filter", G_CALLBACK(on_filter_changed), this);
}

SaveNameFollower::~SaveNameFollower() {
    if (m_handler)
        g_signal_handler_disconnect(m_dialog.GetHandle(), m_handler);
}

void SaveNameFollower::OnFilterChanged(const wxString& name) {
    const wxString changed = m_rename(name, m_dialog.GetFilterIndex());
    if (changed != name)
        m_dialog.SetFilename(changed);
}
