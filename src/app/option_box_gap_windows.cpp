#include "app/option_box_gap.h"

// Windows' group box already sizes itself to its title with room to spare.
// With a gap as well, the row of five is wider than the page at Windows' 8 pt
// dialog font, and the sizer takes the difference off the last box, cutting
// the end of "Obscure Numbers?".
int option_box_gap() {
    return 0;
}
