#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include "app/report_dialog_ui.h"

// GTK's overlay scrollbars show only as a thin line while the pointer
// moves: a table wider than the dialog must say plainly that there is more.
void keep_scrollbars_shown(wxTextCtrl* text) {
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(text->GetHandle()), FALSE);
}
