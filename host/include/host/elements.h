#pragma once
// The stand-in host's element database: the elements of every database as full 2768-byte records
// with their memos (deep copies of the handles the add-on handed over), user data, links, observers
// and locks; the tool defaults per type and variation; the selection; the databases and windows;
// element Teamwork holdings. The interface calls of host/api.h answer from it; the host program and
// tests place and read elements through it.
//
// Rules: a read by GUID fills in the true type; create and change deep-copy the memo; a memo read
// from the host is a set of new handles the reader disposes of; every handle is a counted handle of
// the memory manager, so tests assert that none leaks. Walls: a wall's memo read under the mask bits
// of its opening lists also holds the GUIDs of the windows and doors it holds (create and change never
// take those slots), the host keeps its opening flags and the polygon block of its record current,
// and deleting a wall deletes its openings. Teamwork: in a Teamwork project only an element the
// user holds (owner id equal to the user's, compared by absolute value) may be changed or deleted.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/api.h"
#include "host/api_elements.h"
#include "host/api_views.h"

namespace vqhost
{
// A memo as the host keeps it: the bytes of each handle (none for a null handle; a zero-size handle
// is a real, empty handle) and the bytes of the array handles inside parameter records.
struct stored_memo
{
    std::array<std::optional<std::string>, HOST_MEMO_SLOTS> slots;
    std::map<std::size_t, std::string> param_arrays; // parameter record number -> array bytes
    bool empty() const;
    std::int64_t slot_size(int slot) const; // -1 for a null handle
};

// Deep copies between handles and the stored form. `mask` selects the slots (bit k: slot k; slots
// 32 and above always). fill_memo answers HOST_ERR_MEMFULL, after disposing of what it allocated,
// when the memory manager refuses a handle.
VQHOST_API stored_memo store_memo(const host_element_memo& memo, std::uint32_t mask = 0xFFFFFFFFu);
VQHOST_API GSErrCode fill_memo(const stored_memo& stored, host_element_memo& memo,
                               std::uint32_t mask = 0xFFFFFFFFu);
// Frees every handle and the array handles of parameter records; zero-fills the memo.
VQHOST_API void dispose_memo(host_element_memo& memo);
// Frees a handle of parameter records together with their array handles.
VQHOST_API void dispose_param_handle(GSHandle& params);

struct stored_user_data
{
    std::int16_t version = 0;
    std::uint16_t platform_sign = 0;
    std::int32_t flags = 0;
    std::string bytes;
};

// What 'GDLN' answers for a placed drawing: the kind of its source, the source's GUID (a view's
// navigator item), a file's Windows path (empty: no file location), the texts, value and flag.
// Path and texts are UTF-8, like every text of the model.
struct stored_drawing_link
{
    std::int32_t link_type = 0;
    host_guid link_guid{};
    std::string location;
    std::string first_text;
    std::string second_text;
    std::int32_t link_value = 0;
    bool link_flag = false;
};

struct element_entry
{
    host_element record{};
    stored_memo memo;
    std::optional<stored_user_data> user_data;
    bool observed = false;
    bool locked = false;
    bool deleted = false;         // the index stays taken
    std::vector<host_guid> links; // elements linked to this one (its labels ...)
    std::vector<host_component_ref> components;
    std::optional<stored_drawing_link> drawing_link; // placed drawings
};

struct element_database
{
    host_database_info info{};
    std::map<std::int32_t, std::vector<element_entry>> types; // entry i has index i + 1
    double scale = 100.0;
    std::string name; // the host program's name of the database ("Section A" ...)
    // Element references of an older release ('RFGU'): the small number that older user data kept,
    // and the element it names.
    std::map<std::int32_t, host_guid> old_references;

    element_entry* find(const host_guid& guid);
    element_entry* find(std::int32_t type_id, std::int32_t index);
    std::int32_t range(std::int32_t type_id) const; // the upper end of the type's indexes
    std::vector<const element_entry*> live() const; // every element not deleted, by type and index
};

struct tool_default
{
    host_element record{};
    stored_memo memo;
    std::optional<stored_user_data> user_data; // handed on to the elements the tool places
};

// Parameters opened by 'OPAR' until 'CPAR'.
struct open_parameters
{
    host_param_owner owner{};
    stored_memo params; // only the parameter slot is used
    bool changed = false;
    // Opened from a tool's default settings: closing hands nothing back, the caller stores the
    // changed list as the tool's defaults itself.
    bool of_tool_defaults = false;
};

class VQHOST_API element_store
{
  public:
    void reset();

    // ---- databases: [0] is the floor plan (id 0/0/0). The current database and the front
    // window are host_model::current_database / front_window.
    std::vector<element_database> databases;
    element_database& current();
    element_database* find_database(const host_database_id& id);
    element_database& add_database(std::int32_t type_id, std::int16_t family, std::int32_t number,
                                   const std::string& name);

    // ---- placing and reading as the host program and tests do
    // Stores a new element in the current database: gives it the next index of its type and a new
    // GUID (both written into `record`), and the memo's content.
    element_entry& place(host_element& record, const stored_memo& memo = {});
    element_entry* find(const host_guid& guid) { return current().find(guid); }

    // ---- tool defaults by (type id, variation id); a type without its own row answers a zeroed
    // record of its type.
    std::map<std::pair<std::int32_t, std::int32_t>, tool_default> defaults;

    // ---- the selection, in order
    std::vector<host_neig> selection;

    // ---- editing, reports, zoom
    std::vector<host_edit_params> edits;       // host_element_edit, in order
    std::vector<std::string> report;           // host_report_write, in order
    std::optional<std::array<double, 4>> zoom; // 'GZOM' / 'SZOM': min x, min y, max x, max y
    std::map<std::pair<std::int32_t, std::int32_t>, host_listing_record> listings; // by fields 4, 8

    // ---- parameters opened by 'OPAR'. Owner index 0 opens the default settings of the tool of the
    // owner's type when they are of the owner's library part (a symbol label or an object of it),
    // else the library part's default parameters, which come from this hook, which the library
    // model sets; without it they cannot be opened.
    std::optional<open_parameters> open_params;
    std::function<bool(std::int32_t library_index, stored_memo& params)> libpart_defaults;
    std::function<void(std::int32_t library_index, const stored_memo& params)> libpart_defaults_changed;

    // ---- scripted failures: the next call of the named operation ("create", "delete", "change",
    // "get", "get_memo", "change_parameters", "get_defaults", "select", "user_data", ...) answers
    // the code and does nothing else; the entry is used up.
    std::map<std::string, GSErrCode> fail_next;
    // The same for a later call: the named operation goes through `first` more times, then answers
    // `second` once.
    std::map<std::string, std::pair<int, GSErrCode>> fail_later;
    bool take_failure(const std::string& operation, GSErrCode& answer);

    // ---- the element calls received, by operation name, in order ("reserve" and "release"
    // followed by the GUIDs they name, "window" by the window's name)
    std::vector<std::string> calls;

    // ---- walls: the plan outline 'POLY' answers for a wall by GUID text (its contours, each
    // without the closing point); walls without one answer the outline of their record.
    std::map<std::string, std::vector<std::vector<host_coord>>> wall_plan_polygons;
};

VQHOST_API element_store& elements();

// Teamwork reservations of elements, in any database of the project, as the Teamwork server grants
// them to `member`: the add-on's reserve and release calls come here for the user, and the host
// program comes here for a member working in a host of their own. Ids compare by absolute value.
// Reserving takes every named element that is free or the member's already and refuses those another
// member holds (HOST_ERR_REFUSED, each listed in `refused` with its holder); releasing frees them
// only when the member holds all of them (else HOST_ERR_NOTMINE, nothing changes). An unknown
// element answers HOST_ERR_BADID and changes nothing; outside a Teamwork project HOST_ERR_NOTSUPPORTED.
// Every call is entered in the project's Teamwork journal.
VQHOST_API GSErrCode teamwork_reserve_for(std::int16_t member, bool by_addon,
                                          const std::vector<host_guid>& guids,
                                          std::vector<std::pair<host_guid, std::int16_t>>* refused);
VQHOST_API GSErrCode teamwork_release_for(std::int16_t member, bool by_addon,
                                          const std::vector<host_guid>& guids);
// The element of that GUID in any database, and that database; nullptr when there is none.
VQHOST_API element_entry* find_in_any_database(const host_guid& guid, element_database** database = nullptr);

// The element type of a neighbour id (0 when none), and a neighbour record of an element.
VQHOST_API std::int32_t element_type_of_neig(std::int32_t neig_id);
VQHOST_API host_neig neig_of(const host_element_head& head);
VQHOST_API bool same_guid(const host_guid& a, const host_guid& b);
VQHOST_API bool is_null(const host_guid& guid);
VQHOST_API std::string guid_text(const host_guid& guid);
} // namespace vqhost
