#pragma once
// The base of the databases a project context owns (drawings, the specification, the library): the
// owner and a walk over 1-based indexes, where a failed move leaves the current record as it was.
namespace Archi_frame
{
class project_services;

class Archi_database
{
  public:
    Archi_database() = default;
    explicit Archi_database(project_services* owner) : owner(owner) {}

    virtual bool first() = 0;
    virtual bool last() = 0;
    virtual bool next() = 0;
    virtual bool previous() = 0;

    project_services* get_owner() const { return owner; }

  protected:
    // Owners delete each database through its own class.
    ~Archi_database() = default;
    Archi_database(const Archi_database&) = default;
    Archi_database& operator=(const Archi_database&) = default;

    project_services* owner = nullptr;
};
} // namespace Archi_frame
