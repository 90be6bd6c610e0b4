#include "addon/ui/settings_panel.h"

bool settings_panel::create_page(void*, void*, void**)
{
    (void)manager;
    (void)attach;
    (void)flag;
    // The notes page arrives with the notes user interface; until then no page can be made.
    return false;
}

void settings_panel::destroy_page() {}
