/*
 * Supplies the program's entry point, which creates and runs MyApp.
 */
#include "app/my_app.h"

wxIMPLEMENT_APP(MyApp);
