#pragma once
// Drawing databases. Only the part the application core needs exists so far: a drawing that may
// hold an element list, which a refresh releases.
#include <cstdint>

namespace Archi_frame
{
class project_context;

class Archi_drawing
{
  public:
    Archi_drawing(project_context* owner, std::uint32_t value, bool flag)
        : owner(owner), value(value), flag(flag)
    {
    }
    virtual ~Archi_drawing() = default;
    Archi_drawing(const Archi_drawing&) = delete;
    Archi_drawing& operator=(const Archi_drawing&) = delete;

    // Releases a held element list and clears its held flag; nothing when none is held.
    void end_element_list() { element_list_held = false; }
    bool holds_element_list() const { return element_list_held; }
    std::uint32_t get_value() const { return value; }
    bool get_flag() const { return flag; }
    project_context* get_owner() const { return owner; }

  protected:
    project_context* owner;
    std::uint32_t value;
    bool flag;
    bool element_list_held = false;
};

// The floor plan of the project.
class Archi_plan : public Archi_drawing
{
  public:
    using Archi_drawing::Archi_drawing;
};
} // namespace Archi_frame
