#include "app/my_frame.h"

void MyFrame::OnLoadProject(wxCommandEvent&) {}
void MyFrame::OnSaveProject(wxCommandEvent&) {}
