#pragma once

#include <wx/valtext.h>

// Character filters of the entry fields. They act on typed characters only:
// anything else is swallowed with a beep, control keys pass.

// Digits, ASCII letters, "-", " ", "." and "_": project and list IDs.
wxTextValidator MakeIdFilter();

// Digits and "-": every numeric field. A minus is accepted anywhere.
wxTextValidator MakeNumberFilter();
