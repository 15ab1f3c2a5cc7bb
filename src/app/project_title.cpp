/*
 * Joins the title from its arguments alone: "/a/b.csv" with unsaved changes gives "Marlowen -
 * b.csv *".
 */
#include "app/project_title.h"

#include <wx/filename.h>

wxString project_title(const wxString& project_path, bool unsaved) {
    wxString title = "Marlowen";
    if (!project_path.empty())
        title += " - " + wxFileName(project_path).GetFullName();
    if (unsaved)
        title += " *";
    return title;
}
