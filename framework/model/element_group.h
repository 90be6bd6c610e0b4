#pragma once
// An element group of the host: its GUID, its members' GUIDs and the user data that travels with
// it, loaded from the host on first use, changed in memory and written back by replacing the group.
#include <cstdint>
#include <vector>

#include "host/api.h"

namespace Archi_frame
{
class Archi_element;
class Archi_select;
class element_user_data;

class element_group
{
  public:
    // A group known to exist in the host.
    explicit element_group(const host_guid& group_guid);
    // A new group of the selection's elements (picks without an element skipped) or of the list's
    // non-null elements. The group takes the user-data record over, its data handle included.
    element_group(const Archi_select& selection, element_user_data* user_data);
    element_group(std::vector<Archi_element*> elements, element_user_data* user_data);
    // A copy has its own user-data record and handle.
    element_group(const element_group& other);
    element_group& operator=(const element_group& other);
    ~element_group();

    // Writes the group into the host: dissolves the old one when it changed, then creates it anew.
    bool store();
    // Dissolves the group in the host; the group forgets the host group even when the host refuses.
    bool delete_in_host();
    // Reads the members and the user data from the host.
    bool load();

    bool add_member(const Archi_element* element);
    bool remove_member(const Archi_element* element);
    bool set_members(std::vector<Archi_element*> elements);
    // The user data after loading; null when there is none or the group cannot be loaded.
    element_user_data* get_user_data();
    // Takes the record over (deleting the one held before); does not mark the group changed.
    void set_user_data(element_user_data* record);
    // Adds every member element to the selection; true when it took at least one.
    bool add_members_to(Archi_select& selection);

    const host_guid& get_guid() const { return group_guid; }
    const std::vector<host_guid>& get_members() const { return members; }
    bool is_modified() const { return modified; }
    bool is_in_host() const { return in_host; }
    bool is_loaded() const { return loaded; }

  private:
    bool ensure_loaded();
    void drop_user_data();

    host_guid group_guid{};
    std::vector<host_guid> members;
    element_user_data* user_data = nullptr;
    bool modified = false;
    bool in_host = false;
    bool loaded = false;
};
} // namespace Archi_frame
