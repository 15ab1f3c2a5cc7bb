#include "app/program_icon.h"

#include <wx/iconbndl.h>
#include <wx/toplevel.h>

void set_program_icon(wxTopLevelWindow& window) {
    // All sizes of the "marlowen" icon resource: the small one for the title
    // bar, the large one for Alt+Tab.
    window.SetIcons(wxIconBundle("marlowen", nullptr));
}
