#pragma once

#include <wx/uiaction.h>

#include "app/printout_ui.h"
#include "gui_test.h"

// The print preview that Print... opened and that is not closing, or none.
inline DocumentPreviewFrame* open_preview() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = dynamic_cast<DocumentPreviewFrame*>(window))
            if (!preview->IsBeingDeleted())
                return preview;
    return nullptr;
}

// Ctrl+P with no row selected, answered "Yes" to "Use all list(s)...?": the
// preview it opens, or none.
inline DocumentPreviewFrame* preview_all_lists_by_ctrl_p() {
    wxUIActionSimulator sim;
    wxTEST_DIALOG(
        {
            sim.Char('p', wxMOD_CONTROL);
            gui_test::WaitFor([] { return open_preview() != nullptr; }, 3000);
        },
        gui_test::ExpectMessageBox("Use all list(s) in the current project?", "List(s) Generation",
                                   wxICON_QUESTION, wxYES));
    return open_preview();
}
