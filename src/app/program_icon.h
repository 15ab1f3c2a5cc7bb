#pragma once

class wxTopLevelWindow;

// Gives the main window the program's icon where the window itself must
// carry it (Windows: from the executable's resources). On Linux desktops the
// menu entry's icon is used, and this does nothing.
void set_program_icon(wxTopLevelWindow& window);
