#include "addon/notes/note_manager.h"

note_manager::~note_manager()
{
    first_list.clear();
    second_list.clear();
    third_list.clear();
}
