#pragma once

// Pixels (at 96 dpi) between neighbouring option boxes in the Output page's
// row. The platforms differ in how much room a radio box leaves for its title.
int option_box_gap();
