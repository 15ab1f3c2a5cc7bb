#pragma once

class wxTextCtrl;

// Puts one of the three switchable "  3-P" fields into its active (editable,
// black on white) or inactive (read-only, dark grey on grey) state. The
// text is left alone, and an inactive field still takes the focus.
void set_field_active(wxTextCtrl* field, bool active);
