#include <gtk/gtk.h>
#include <wx/textctrl.h>

#include "app/report_dialog_ui.h"

void prepare_report_box(wxTextCtrl* text) {
    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(text->GetHandle());
    // GTK's overlay scrollbars show only as a thin line while the pointer
    // moves: a table wider than the dialog must say plainly that there is more.
    gtk_scrolled_window_set_overlay_scrolling(scrolled, FALSE);
    GtkWidget* view = gtk_bin_get_child(GTK_BIN(scrolled));
    if (GTK_IS_TEXT_VIEW(view)) {
        gtk_text_view_set_left_margin(GTK_TEXT_VIEW(view), text->FromDIP(4));
        gtk_text_view_set_right_margin(GTK_TEXT_VIEW(view), text->FromDIP(4));
    }
}
