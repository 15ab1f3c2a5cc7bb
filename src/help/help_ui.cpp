/*
 * Takes the help command event and does nothing with it.
 */
#include "app/my_frame.h"

void MyFrame::OnHelp(wxCommandEvent&) {}
