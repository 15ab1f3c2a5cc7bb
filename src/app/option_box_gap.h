#pragma once

// Pixels between neighbouring option boxes in the Output page's row. The
// platforms differ in how much room a radio box leaves for its own title.
int option_box_gap();
