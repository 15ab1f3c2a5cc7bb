#include "app/my_frame.h"

void MyFrame::OnGenerateOutput(wxCommandEvent& event) { event.Skip(); }
