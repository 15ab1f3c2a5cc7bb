/*
 * An empty body: the window passed in is left untouched.
 */
#include "app/program_icon.h"

void set_program_icon(wxTopLevelWindow&) {}
