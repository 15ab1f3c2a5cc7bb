#include "app/option_box_gap.h"

// GTK's frame leaves no room beside its title, and the titles are wider than
// the choices under them: without a gap one title runs into the next.
int option_box_gap() {
    return 4;
}
