#pragma once
// The host's programming interface as the add-on sees it: result codes, the records that cross
// the interface, the callback types and the table of interface functions that the host hands to
// the add-on through SetImportedFuncAddrs. Every host operation is called through that table.
//
// Layouts: where the system pins a record's size or a field's offset, a static_assert below holds
// it. Every other layout is this stand-in's own choice and is described here, once.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "GS/guid.h"
#include "GS/types.h"
#include "GS/unistring.h"

namespace IO
{
class Location; // IO/location.h
}

struct host_teamwork_conflicts; // host/api_teamwork.h
struct host_library_list;       // host/api_views.h
struct host_attribute_record;   // host/api_attributes.h
struct host_attribute_defs;     // host/api_attributes.h
struct host_attribute_defs_ext; // host/api_attributes.h
struct host_attribute_head;     // host/api_attributes.h
struct host_3d_info;            // host/api_3d.h
union host_3d_component;
struct host_input_point_record; // host/api_input.h
struct host_input_line_record;
struct host_input_arc_record;
struct host_input_polygon_record;
struct host_libpart; // host/api_library.h
struct host_libpart_details;
struct host_libpart_section;
struct host_object_settings;
// host/api_elements.h
struct host_selection_info;
struct host_user_data;
struct host_edit_params;
struct host_sub_element;
struct host_listing_record;
struct host_guid_list;
struct host_element_conflicts;

// ---- result codes ---------------------------------------------------------------------------
constexpr GSErrCode HOST_ERR_GENERAL = static_cast<GSErrCode>(0x81060001u);      // general failure
constexpr GSErrCode HOST_ERR_MEMFULL = static_cast<GSErrCode>(0x81060002u);      // out of memory
constexpr GSErrCode HOST_ERR_CANCEL = static_cast<GSErrCode>(0x81060003u);       // the user cancelled
constexpr GSErrCode HOST_ERR_BADID = static_cast<GSErrCode>(0x81060004u);        // unknown selector or id
constexpr GSErrCode HOST_ERR_BADPARS = static_cast<GSErrCode>(0x81060005u);      // bad parameters
constexpr GSErrCode HOST_ERR_NOTSUPPORTED = static_cast<GSErrCode>(0x81060006u); // not available here
constexpr GSErrCode HOST_ERR_REFUSED = static_cast<GSErrCode>(0x81060007u);     // refused (server, no rights)
constexpr GSErrCode HOST_ERR_NOPLAN = static_cast<GSErrCode>(0x81060008u);      // no open project
constexpr GSErrCode HOST_ERR_BADINDEX = static_cast<GSErrCode>(0x8106000Bu);    // index out of range
constexpr GSErrCode HOST_ERR_BADNAME = static_cast<GSErrCode>(0x8106000Cu);     // name not found
constexpr GSErrCode HOST_ERR_NOTMINE = static_cast<GSErrCode>(0x81060011u);     // not reserved by the user
constexpr GSErrCode HOST_ERR_NOSELECTION = static_cast<GSErrCode>(0x8106001Bu); // nothing is selected
constexpr GSErrCode HOST_ERR_LIBPART_NOT_FOUND = static_cast<GSErrCode>(0x810600CCu);
constexpr GSErrCode HOST_ERR_NOTHING_SELECTED = static_cast<GSErrCode>(0x810600CEu);
// Answers of the add-on command test and calls: no add-on of those identifiers is loaded; the
// add-on is loaded but offers no such command; it offers the command, but not in that version.
constexpr GSErrCode HOST_ERR_ADDON_MISSING = static_cast<GSErrCode>(0x81060191u);
constexpr GSErrCode HOST_ERR_COMMAND_UNSUPPORTED = static_cast<GSErrCode>(0x81060193u);
constexpr GSErrCode HOST_ERR_COMMAND_VERSION = static_cast<GSErrCode>(0x81060194u);

constexpr std::uint32_t host_fourcc(const char (&s)[5])
{
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
           (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}

// ---- records ----------------------------------------------------------------------------------
// Element GUIDs of the interface: 16 bytes, the same layout as GS::Guid.
struct host_guid
{
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];
};
static_assert(sizeof(host_guid) == 16);

// Environment record of CheckEnvironment.
struct host_env_record
{
    std::int32_t server_application; // non-zero: the host runs as a server, add-ons must not load
    std::int16_t field_a;            // set by the add-on (10)
    std::int16_t field_b;            // set by the add-on (-1)
    char name[256];                  // the add-on's name, written by the add-on
    char description[256];           // the add-on's description, written by the add-on
    std::int32_t reserved[8];
};

// Menu-command record handed to the menu handler.
struct host_menu_params
{
    std::int16_t menu_res_id; // the string-list id of the menu (language offset included)
    std::int16_t pad;
    std::int32_t item_index; // 1-based, counted after the menu's title texts
    std::int64_t reserved;
};

// Item reference of the menu flag and text requests ('GMIF', 'SMIF', 'GMIT', 'SMIT').
struct host_menu_item_ref
{
    std::int16_t menu_res_id;
    std::int16_t pad;
    std::int32_t item_index;
};
// Menu item flags.
constexpr std::int32_t HOST_MENU_DISABLED = 0x0001;
constexpr std::int32_t HOST_MENU_CHECKED = 0x0002;

// Toolbox entry of 'GTBI' (16 bytes).
struct host_toolbox_item
{
    std::int32_t type_id;
    std::int32_t variation;
    std::int32_t reserved[2];
};
static_assert(sizeof(host_toolbox_item) == 16);

// Element head (104 bytes).
struct host_element_head
{
    std::int32_t type_id;       // 0
    std::int32_t variation_id;  // 4
    std::int32_t index;         // 8: 0 when the element is not in the host
    std::int32_t pad0;          // 12
    host_guid guid;             // 16
    std::int32_t reserved[2];   // 32..39
    host_guid group_guid;       // 40: the element group it belongs to; null when none
    host_guid group_guid2;      // 56: a second grouping; null when none
    std::int16_t story;         // 72
    std::int16_t layer;         // 74
    std::int8_t has_memo;       // 76
    std::int8_t pad1;           // 77
    std::int16_t owner_user;    // 78: Teamwork owner id, 0 when nobody holds the element
    std::int32_t modified_time; // 80
    std::int32_t reserved2[5];  // 84..103
};
static_assert(sizeof(host_element_head) == 104);
static_assert(offsetof(host_element_head, variation_id) == 4);
static_assert(offsetof(host_element_head, index) == 8);
static_assert(offsetof(host_element_head, guid) == 16);
static_assert(offsetof(host_element_head, group_guid) == 40);
static_assert(offsetof(host_element_head, group_guid2) == 56);
static_assert(offsetof(host_element_head, story) == 72);
static_assert(offsetof(host_element_head, layer) == 74);
static_assert(offsetof(host_element_head, has_memo) == 76);

// Element record (2768 bytes, the head first); the type-specific part is described by later records.
struct host_element
{
    host_element_head head;
    std::uint8_t body[2768 - sizeof(host_element_head)];
};
static_assert(sizeof(host_element) == 2768);

// Element memo: 344 bytes of handles.
struct host_element_memo
{
    GSHandle handles[43];
};
static_assert(sizeof(host_element_memo) == 344);

// Element notification record of the element handlers.
struct host_element_notify
{
    std::int32_t notification_id; // the host element event id (4: edited)
    std::int32_t pad;
    host_element_head head;    // the element's head: type id first, its GUID inside
    std::uint64_t database_id; // 8-byte database identifier
};

// Neighbour record (32 bytes) of the selection-change handler.
struct host_neig
{
    std::int32_t neig_id; // 0
    std::int32_t pad;
    host_guid guid;        // 8
    std::int32_t in_index; // 24
    std::int32_t reserved; // 28
};
static_assert(sizeof(host_neig) == 32);
static_assert(offsetof(host_neig, guid) == 8);

// Module data block of the add-on in the project, by name.
struct host_module_data
{
    std::int32_t data_version;
    GSPlatformSign platform;
    std::uint16_t pad;
    GSHandle data_handle; // owned by whoever holds the record
};

// The host's table of module-data records by name, handed to the save-in-older-format handler. The
// handler may replace or add entries; the table owns every record's data handle and frees them.
struct VQHOST_API host_module_data_table
{
    struct entry
    {
        GS::UniString name;
        host_module_data record; // its data_handle belongs to the table
    };
    std::vector<entry> entries;

    host_module_data_table() = default;
    host_module_data_table(const host_module_data_table&) = delete;
    host_module_data_table& operator=(const host_module_data_table&) = delete;
    ~host_module_data_table(); // frees the data handles
};

// Edit operation in progress ('DRAG', 'ROTZ', ...), read by host_notify_get_transformation.
struct host_edit_operation
{
    std::uint32_t type_id; // four-character operation code
    std::int32_t pad;
    double displacement[2]; // x, y
    double axis[2];         // x, y
    double origin[2];       // x, y
    double rotation[2];     // x, y
    double final_value;     // 72: the vertical displacement of 'DRAG', 'ELEV', 'VSTR' ...
    double resize_ratio;    // 80: the ratio of 'RSIZ'
};

// Identifiers of an add-on: its developer id and its local id.
struct host_module_id
{
    std::uint32_t developer_id;
    std::uint32_t local_id;
};

// One parameter of an add-on command's parameter list, as exchanged by the list requests of
// host_utility_request. Types: 1 text, 2 integer, 3 real. The pointers of a record the host fills
// ('GCLP') point into the host's copy of the list and stay valid only until the list changes.
struct host_command_record
{
    std::int32_t index; // 1-based
    std::int32_t pad;
    const char* name; // zero-terminated narrow text; null: none
    std::int32_t type;
    std::int32_t integer;
    double real;
    const char* text; // zero-terminated narrow text; null: none
};
constexpr std::int32_t HOST_PARAM_TEXT = 1;
constexpr std::int32_t HOST_PARAM_INTEGER = 2;
constexpr std::int32_t HOST_PARAM_REAL = 3;

// Flags of the string-resource look-ups: 0 the add-on's localised texts, 1 its fixed texts. This
// host keeps both kinds in the one string-list store of the active resource module.
constexpr std::int32_t HOST_STRING_LOCALISED = 0;
constexpr std::int32_t HOST_STRING_FIXED = 1;

// ---- callback types ---------------------------------------------------------------------------
using host_menu_handler_fn = GSErrCode (*)(const host_menu_params* params);
using host_project_event_fn = GSErrCode (*)(std::uint32_t event_id, std::int32_t parameter);
using host_element_event_fn = GSErrCode (*)(const host_element_notify* notify);
using host_selection_fn = GSErrCode (*)(const host_neig* selected);
using host_merge_fn = GSErrCode (*)(std::int32_t mode, const GS::UniString* name,
                                    const host_module_data* existing, const host_module_data* to_merge,
                                    host_module_data* destination);
using host_module_command_fn = GSErrCode (*)(GSHandle params, GSHandle* result, bool silent);
using host_save_old_format_fn = GSErrCode (*)(std::uint32_t file_type, host_module_data_table* table);
using host_panel_create_fn = GSErrCode (*)(std::int32_t ref_con, void* tab_control, void* data, void** page);
using host_panel_destroy_fn = GSErrCode (*)(std::int32_t ref_con, void* arg);
// Called when a command asked for with host_addon_command_call_later has run: its parameter list
// (which the command may have appended to) and the command's answer.
using host_command_done_fn = void (*)(GSHandle params, GSErrCode answer);

// Placeholder signature of the operations whose callers are not built yet; each is given its
// real signature when its first caller arrives. The stand-in answers HOST_ERR_NOTSUPPORTED.
using host_unbound_fn = GSErrCode (*)(void* a, void* b, void* c, void* d);

// ---- the function table --------------------------------------------------------------------
struct host_function_table
{
    std::uint32_t size; // sizeof(host_function_table) of the host that filled it
    std::uint32_t version;

    // registration and keeping the add-on loaded
    GSErrCode (*host_registration_call_a)(std::int32_t value);
    GSErrCode (*host_registration_call_b)();
    GSErrCode (*host_keep_in_memory)(bool keep);
    GSErrCode (*host_menu_register)(std::int16_t string_list_id, std::int16_t prompt_id,
                                    std::int32_t position_code, std::int32_t flags);
    GSErrCode (*host_menu_handler_install)(std::int16_t string_list_id, host_menu_handler_fn handler);
    GSErrCode (*host_command_register)(std::uint32_t command_id, std::int32_t version);
    GSErrCode (*host_command_handler_install)(std::uint32_t command_id, std::int32_t version,
                                              host_module_command_fn handler);
    GSErrCode (*host_settings_panel_register)(std::int32_t ref_con, std::int32_t type_id,
                                              std::int32_t variation, std::int16_t icon_id,
                                              std::int16_t name_id, std::int16_t page_id,
                                              std::int32_t value_a, std::int32_t value_b);
    GSErrCode (*host_panel_handler_install)(std::int32_t ref_con, host_panel_create_fn create,
                                            host_panel_destroy_fn destroy);

    // notifications
    GSErrCode (*host_notify_new_element_install)(const host_toolbox_item* tool,
                                                 host_element_event_fn handler);
    GSErrCode (*host_notify_element_observer_install)(host_element_event_fn handler);
    GSErrCode (*host_notify_project_event_install)(std::uint32_t event_mask, host_project_event_fn handler);
    GSErrCode (*host_notify_selection_change_install)(host_selection_fn handler);
    GSErrCode (*host_notify_get_transformation)(host_edit_operation* operation);
    GSErrCode (*host_module_data_merge_handler_install)(host_merge_fn handler);
    GSErrCode (*host_module_data_old_format_handler_install)(host_save_old_format_fn handler);

    // environment, interface and utility requests by four-character selector
    // 'GTBI': par1 std::int32_t* count, par2 GSHandle* of host_toolbox_item entries (caller frees)
    // 'ULNG': par1 GS::UniString* (the host's UI language setting; answered until the language file exists)
    // 'ISSG': par1 bool* (filled): element groups are suspended
    // 'GDOP': par1 host_view_options* (filled), par2 std::int32_t* (filled): the view options and the
    //         index of the attribute they belong to; 'CDOP': par1 const host_view_options*, par2 const
    //         std::int32_t* that index: changes them (another index answers HOST_ERR_BADINDEX)
    GSErrCode (*host_environment_request)(std::uint32_t selector, void* par1, void* par2);
    // 'GMIF'/'SMIF': par1 const host_menu_item_ref*, par2 std::int32_t* flags
    // 'GMIT'/'SMIT': par1 const host_menu_item_ref*, par2 GS::UniString* item text (raw, control codes kept)
    // A missing menu or item answers HOST_ERR_BADID.
    // The process window (one at a time):
    // 'IPWD': par1 const GS::UniString* title, par2 const std::int16_t* number of phases: opens it
    // 'SPRP': par1 const GS::UniString* phase text, par2 const std::int32_t* maximum: next phase
    // 'IPRV': par1 const std::int32_t* increment: the current phase's value grows by it
    // 'CANC': no parameters; HOST_ERR_CANCEL when the user cancelled, else NoError
    // 'CPWD': no parameters: closes it
    // 'SPRP' and 'IPRV' without an open window, and 'CPWD' of a closed one, answer HOST_ERR_GENERAL.
    GSErrCode (*host_interface_request)(std::uint32_t selector, void* par1, void* par2);
    // 'NTOE': par1 const host_neig*, par2 std::int32_t* element type id
    // Parameter lists of add-on commands (GSHandle lists):
    // 'ICLP': par1 GSHandle* (out): a new empty list
    // 'FCLP': par1 GSHandle*: frees the list and clears the handle
    // 'NCLP': par1 GSHandle, par2 std::int32_t* count
    // 'GCLP': par1 GSHandle, par2 host_command_record* (index in; the rest filled)
    // 'ACLP': par1 GSHandle, par2 const host_command_record*: appends name, type and value
    // 'CCLP': par1 GSHandle, par2 const host_command_record*: changes the parameter of that name
    //         (the first of that name), or of that index when the name is null, to the type and value
    // A handle that is no list answers HOST_ERR_BADPARS, an index outside 1 to the count
    // HOST_ERR_BADINDEX, an unknown name HOST_ERR_BADNAME, a type other than 1 to 3 HOST_ERR_BADPARS.
    GSErrCode (*host_utility_request)(std::uint32_t selector, void* par1, void* par2);

    // resources: item `index` of string list `id` of the active resource module into `buffer`
    // (256 bytes, narrow ANSI); flags HOST_STRING_LOCALISED or HOST_STRING_FIXED, any other flag
    // answers HOST_ERR_BADPARS. Answers HOST_ERR_BADID when missing.
    GSErrCode (*host_resource_get_string)(char* buffer, std::int16_t id, std::int16_t index,
                                          std::int32_t flags);
    GSErrCode (*host_resource_get_string_converted)(char* buffer, std::int16_t id, std::int16_t index,
                                                    std::int32_t flags);

    // undoable operations: one at a time; a begin while one is open, or an end without one,
    // answers HOST_ERR_GENERAL
    GSErrCode (*host_undo_begin)(const GS::UniString* title);
    GSErrCode (*host_undo_end)();

    // module data of the add-on in the current project, by name (the empty name is a valid name).
    // _get_info: fills the record's data_version and platform sign; its data_handle is not touched.
    // _get: fills version, platform sign and the data: a handle already in the record is resized
    //   and filled, else a new one is allocated; either way the caller owns and frees it.
    // _store: stores a copy of the record's data (a null handle stores an empty block); the caller
    //   keeps its handle. All three answer HOST_ERR_BADPARS for null arguments, _get_info and _get
    //   HOST_ERR_BADNAME when the project holds no block of that name.
    GSErrCode (*host_module_data_get_info)(host_module_data* record, const GS::UniString* name);
    GSErrCode (*host_module_data_get)(host_module_data* record, const GS::UniString* name);
    GSErrCode (*host_module_data_store)(const host_module_data* record, const GS::UniString* name);

    // add-on preferences kept by the host across sessions: one block with its version and the
    // platform sign of the machine that stored it (0 and 0 when nothing is stored).
    // _get: with a null buffer, fills *version and *size with the stored block's; with a buffer,
    //   copies at most *size bytes (the buffer's capacity) of the block, sets *size to the number
    //   copied and *version, and *platform when it is not null. HOST_ERR_BADPARS for a null version
    //   or size, or a negative capacity.
    // _set: stores a copy of `size` bytes as `version`, with this platform's sign. HOST_ERR_BADPARS
    //   for a negative size or a null buffer with a positive size.
    GSErrCode (*host_preferences_get)(std::int32_t* version, std::int32_t* size, void* buffer,
                                      GSPlatformSign* platform);
    GSErrCode (*host_preferences_set)(std::int32_t version, std::int32_t size, const void* buffer);

    // commands of other add-ons
    // _test: HOST_ERR_ADDON_MISSING when no add-on of the identifiers is loaded; for a loaded one,
    //   NoError when it offers the command in that version, HOST_ERR_COMMAND_VERSION when it offers
    //   the command in other versions only, else HOST_ERR_COMMAND_UNSUPPORTED (so command 0,
    //   version 0 tests only that the add-on is there).
    // _call: runs the command at once with the parameter list (null: none); the command may append
    //   to the list and may hand back a result handle, which the caller frees. Answers the test's
    //   failure, or the command's answer.
    // _call_later: runs the command in the project file at `location` (the other instance runs it
    //   and the call returns when it has finished), then calls `done`, when given, for a command
    //   that ran. HOST_ERR_BADPARS for a null or empty location.
    GSErrCode (*host_addon_command_test)(const host_module_id* addon, std::uint32_t command_id,
                                         std::int32_t version);
    GSErrCode (*host_addon_command_call)(const host_module_id* addon, std::uint32_t command_id,
                                         std::int32_t version, GSHandle params, GSHandle* result,
                                         bool silent);
    GSErrCode (*host_addon_command_call_later)(const GS::UniString* location, const host_module_id* addon,
                                               std::uint32_t command_id, std::int32_t version,
                                               GSHandle params, bool silent, host_command_done_fn done);

    // files: the location of the running add-on's file (IO/sandbox.h); HOST_ERR_GENERAL when the
    // host cannot report it
    GSErrCode (*host_get_own_location)(IO::Location* location);

    // Teamwork. _has_connection: the project is shared and its server is reached; _is_online: the
    // user works online. The right checks: whether the current user holds the create or the modify
    // right of an object set (given by its GUID); false outside Teamwork and for unknown sets.
    bool (*host_teamwork_has_connection)();
    bool (*host_teamwork_is_online)();
    bool (*host_teamwork_has_create_right)(const GS::Guid* object_set);
    bool (*host_teamwork_has_modify_right)(const GS::Guid* object_set);
    // Teamwork object sets. _get_status answers a HOST_TW_ state (api_teamwork.h) and, when given a
    // conflict list, fills it with the member who holds the set. _reserve: HOST_ERR_REFUSED when
    // another member holds it (the conflicts name them), HOST_ERR_NOTSUPPORTED without a connection;
    // _release: HOST_ERR_NOTMINE when the user does not hold it. Null sets answer HOST_ERR_BADPARS.
    std::int32_t (*host_teamwork_get_object_set_status)(const GS::Guid* object_set,
                                                        host_teamwork_conflicts* conflicts);
    GSErrCode (*host_teamwork_reserve_object_set)(const GS::Guid* object_set,
                                                  host_teamwork_conflicts* conflicts);
    GSErrCode (*host_teamwork_release_object_set)(const GS::Guid* object_set);

    // databases and windows (records in host/api_views.h); without an open project HOST_ERR_NOPLAN
    // 'GDAT': par1 host_database_info* (filled): the current database
    // 'GWIN': par1 host_database_info* (filled): the database of the front window
    // 'STVS': par1 const std::int32_t* (1 on, 0 off): the view settings switch
    GSErrCode (*host_database_request)(std::uint32_t selector, void* par1, void* par2, void* par3);
    // 'PRNT': par1 const host_print_record*: prints the front window
    GSErrCode (*host_automation_request)(std::uint32_t selector, void* par1, void* par2);
    // Element tool commands on a handle of `count` element heads: 'SUSP' (null, 0) switches the
    // suspension of element groups on or off.
    GSErrCode (*host_element_tool)(GSHandle elements, std::int32_t count, std::uint32_t command, void* par);
    // 'GLIB': the loaded libraries (host_library_list, api_views.h)
    GSErrCode (*host_environment_get_libraries)(host_library_list* list);

    // ---- attributes (records in host/api_attributes.h); without an open project HOST_ERR_NOPLAN.
    // Types are 1 to 14, indexes 1 to the type's count; a deleted index reads HOST_ERR_DELETED.
    // _get: the record's head gives the type and the index, or index 0 and the name (found ignoring
    //   case); the record is filled. HOST_ERR_BADID for another type, HOST_ERR_BADINDEX outside the
    //   count, HOST_ERR_BADNAME for a name no attribute of the type holds.
    // _get_count: the count of a type's indexes, deleted ones included.
    // _create: a new attribute of the head's type and name (an empty name HOST_ERR_BADPARS, a name
    //   in use HOST_ERR_NAME_USED), taking skins and layer entries from the definitions when given;
    //   the record is filled with the new attribute (its index and GUID).
    // _modify: writes the record over the attribute of its type and index, keeping its GUID and,
    //   unless the definitions give new ones, its skins and layer entries.
    // _defs_dispose: releases every handle of the record and zero-fills it.
    // _get_definitions_ext: fills the record with new handles of the attribute's skins (composite)
    //   or layer entries (layer combination), which the caller releases; other types fill nothing.
    GSErrCode (*host_attribute_get)(host_attribute_record* record);
    GSErrCode (*host_attribute_get_count)(std::int32_t type_id, std::int16_t* count);
    GSErrCode (*host_attribute_create)(host_attribute_record* record, host_attribute_defs* defs);
    GSErrCode (*host_attribute_modify)(host_attribute_record* record, host_attribute_defs* defs);
    GSErrCode (*host_attribute_defs_dispose)(host_attribute_defs* defs);
    GSErrCode (*host_attribute_get_definitions_ext)(std::int32_t type_id, std::int16_t index,
                                                    host_attribute_defs_ext* defs);
    // User data of an attribute, addressed by the head's type and index. _get fills the record with
    //   a new data handle (the caller frees it), HOST_ERR_BADNAME when the attribute carries none;
    //   _set stores a copy of the record's data (a null handle stores an empty block).
    GSErrCode (*host_attribute_get_user_data)(const host_attribute_head* head, host_user_data* data);
    GSErrCode (*host_attribute_set_user_data)(const host_attribute_head* head, const host_user_data* data);

    // ---- element groups (of the elements of the current database; without an open project
    // HOST_ERR_NOPLAN). A member's head keeps the group that holds it directly (group_guid, the
    // innermost when groups of grouped elements are made); the groups do not touch group_guid2.
    // _create: a new group of the listed elements (none, or one not in the database: HOST_ERR_BADPARS
    //   / HOST_ERR_BADID), with a copy of the user data when given; its GUID written to `group`.
    // _delete: dissolves the group (HOST_ERR_BADID when there is none).
    // _get_items: the member GUIDs in order and a copy of the user data (a new handle the caller
    //   frees; no handle when the group has none).
    // _get_of_element: the groups that hold the element, the innermost first; the null GUID: every
    //   group, in the order they were made.
    GSErrCode (*host_group_create)(const host_guid_list* members, const host_user_data* data,
                                   host_guid* group);
    GSErrCode (*host_group_delete)(const host_guid* group);
    GSErrCode (*host_group_get_items)(const host_guid* group, host_guid_list* members, host_user_data* data);
    GSErrCode (*host_group_get_of_element)(const host_guid* element, host_guid_list* groups);

    // ---- library parts (records in host/api_library.h)
    // _get_count: the number of loaded library parts. _get: the record whose index field is set
    // (HOST_ERR_BADINDEX outside 1 to the count). _get_details: the details of an index.
    // _search: the first part whose document name, else file name, else unique identifier equals
    // the one set in the record (a type set in the record restricts the search to that type); the
    // record is filled, its index included; HOST_ERR_LIBPART_NOT_FOUND when none.
    GSErrCode (*host_libpart_get_count)(std::int32_t* count);
    GSErrCode (*host_libpart_get)(host_libpart* record);
    GSErrCode (*host_libpart_get_details)(std::int32_t index, host_libpart_details* details);
    GSErrCode (*host_libpart_search)(host_libpart* record, bool dirs_only);
    // _get_params: the nominal A and B sizes and a new handle of `count` parameter records with
    // their array handles (the caller frees it with host_memo_dispose_handle_array).
    GSErrCode (*host_libpart_get_params)(std::int32_t index, double* a, double* b, std::int32_t* count,
                                         GSHandle* parameters);
    // Sections. _get: a new handle of the section's data (HOST_ERR_BADNAME when the part lacks it)
    // and, when asked, its section string. _get_section_list: a new handle of `count` section
    // records. _update: replaces (or adds) the section's data with a copy of `data`.
    // _build_param_section: a new 'PARD' section handle from the parameters and sizes.
    GSErrCode (*host_libpart_get_section)(std::int32_t index, const host_libpart_section* section,
                                          GSHandle* data, GS::UniString* section_string);
    GSErrCode (*host_libpart_get_section_list)(std::int32_t index, std::int32_t* count, GSHandle* sections);
    GSErrCode (*host_libpart_update_section)(std::int32_t index, const host_libpart_section* section,
                                             GSHandle data, const GS::UniString* section_string);
    GSErrCode (*host_libpart_build_param_section)(const host_libpart* record, GSHandle parameters, double a,
                                                  double b, GSHandle drawing_2d, GSHandle* section);
    // Frees a handle of parameter records: the array handle of every record whose modifier is 2,
    // then the handle itself; the handle is set to null. A null handle is harmless.
    GSErrCode (*host_memo_dispose_handle_array)(GSHandle* parameters);
    // 'COMP': NoError when the two unique identifiers are equal, HOST_LIBPART_OTHER_REVISION when
    // only their main GUIDs are, else HOST_LIBPART_DIFFERENT. 'CLST': NoError when the part of the
    // first identifier is the class of the second or descends from it (through its parents).
    GSErrCode (*host_utility_libpart_compare)(const char* class_id, const char* part_id);
    GSErrCode (*host_utility_libpart_is_subtype)(const char* part_id, const char* class_id);
    // 'OBJS': the object settings dialog for the record's element type and variation, answered by
    // the script of host_model::object_settings_answers; NoError when the user confirmed, the record
    // then filled (library index, layer, the parameter handle); HOST_ERR_CANCEL when cancelled.
    GSErrCode (*host_interface_place_object)(host_object_settings* settings, void* par2, void* par3);

    // ---- element database (elements, memos, user data, tool defaults, selection, links,
    // observers, locks, element Teamwork). Records in host/api_elements.h. Elements live in the
    // current database ('GDAT'); without an open project every call answers HOST_ERR_NOPLAN.
    // _get: by GUID when the record's GUID is not null, else by type id and index; fills the whole
    //   record, the true type id included. HOST_ERR_BADINDEX / HOST_ERR_BADID when there is none.
    GSErrCode (*host_element_get)(host_element* element);
    // _get_memo: new handles of the slots the mask selects (bit k: slot k; slots 32-42 always);
    //   the caller disposes of the memo. An element without memo content answers an all-null memo.
    GSErrCode (*host_element_get_memo)(const host_guid* guid, host_element_memo* memo, std::uint32_t mask);
    // _get_defaults: the tool defaults of the record's type id and variation id (record and memo).
    GSErrCode (*host_element_get_defaults)(host_element* element, host_element_memo* memo);
    GSErrCode (*host_element_change_defaults)(host_element* element, host_element_memo* memo,
                                              const host_element* mask);
    // _create: stores a new element from the record (and the memo when the head's has-memo flag is
    //   set); fills the head with its new index and GUID. The host keeps a deep copy of the memo.
    GSErrCode (*host_element_create)(host_element* element, host_element_memo* memo);
    // _create_linked: the element and `count` marker sub-elements (1 or 2), linked to it.
    GSErrCode (*host_element_create_linked)(host_element* element, host_element_memo* memo,
                                            std::int32_t count, host_sub_element* entries);
    // _change: the element of the record's GUID takes the record's bytes where the mask bytes are
    //   not zero (the head's identity is kept) and the memo's slots the memo mask selects.
    GSErrCode (*host_element_change)(host_element* element, const host_element* mask, host_element_memo* memo,
                                     std::uint32_t memo_mask, bool with_delete);
    // _change_parameters: each listed element takes the template's bytes under the mask, and the
    //   memo when given.
    GSErrCode (*host_element_change_parameters)(const host_element_head* heads, std::int32_t count,
                                                const host_element* templ, const host_element_memo* memo,
                                                const host_element* mask);
    // _delete: a handle of `count` element heads (GUID, else type id and index).
    GSErrCode (*host_element_delete)(GSHandle heads, std::int32_t count);
    // _filter: whether the element passes the filter flags (HOST_FILTER_ in api_elements.h) and,
    //   when not 0, has that variation.
    bool (*host_element_filter)(const host_guid* guid, std::uint32_t flags, std::uint32_t variation);
    // _query_112: the upper end of the type's index range (deleted indexes included).
    GSErrCode (*host_element_query_112)(std::int32_t type_id, std::int32_t* count);
    // _get_list: the GUIDs of the type's elements in index order.
    GSErrCode (*host_element_get_list)(std::int32_t type_id, host_guid_list* list);
    // _select: with no handle, count 0 and false: empties the selection; otherwise adds (true) or
    //   removes (false) the elements of `count` 32-byte neighbour records.
    GSErrCode (*host_element_select)(GSHandle neigs, std::int32_t count, bool add);
    // _selection_get: the selection info (its marquee handle is the caller's) and a new handle of
    //   neighbour records; HOST_ERR_NOTHING_SELECTED (type 0, empty handle) when nothing is selected.
    GSErrCode (*host_selection_get)(host_selection_info* info, GSHandle* neigs);
    GSErrCode (*host_element_set_user_data)(const host_element_head* head, const host_user_data* data);
    // _get_user_data: fills the record with a new data handle (the caller frees it);
    //   HOST_ERR_BADNAME when the element carries none.
    GSErrCode (*host_element_get_user_data)(const host_element_head* head, host_user_data* data,
                                            std::int32_t flags);
    GSErrCode (*host_element_clear_user_data)(const host_element_head* head);
    GSErrCode (*host_element_observer_attach)(const host_element_head* head, std::int32_t flags);
    GSErrCode (*host_element_observer_detach)(const host_element_head* head, std::int32_t flags_a,
                                              std::int32_t flags_b);
    // _observer_list: a new handle of the observed elements' heads and their count.
    GSErrCode (*host_element_observer_list)(GSHandle* heads, std::int32_t* count);
    // _edit: moves, rotates ... the elements of `count` neighbour records as the edit record says.
    GSErrCode (*host_element_edit)(GSHandle neigs, std::int32_t count, const host_edit_params* edit);
    // _get_components: a new handle of 56-byte component references and their count.
    GSErrCode (*host_element_get_components)(std::int32_t type_id, std::int32_t index, GSHandle* refs,
                                             std::int32_t* count);
    GSErrCode (*host_listdata_get)(host_listing_record* record);
    GSErrCode (*host_listdata_get_local)(std::int32_t library_index, std::int32_t type_id, std::int32_t index,
                                         host_listing_record* record);
    // _memo_dispose: frees every handle of the memo (and the array handles inside parameter
    //   records) and zero-fills it; disposing of an all-null memo does nothing.
    GSErrCode (*host_element_memo_dispose)(host_element_memo* memo);
    // _link: links `to` to `from` (a label to its element); _get_links: the GUIDs linked to `from`.
    GSErrCode (*host_element_link)(const host_guid* from, const host_guid* to);
    GSErrCode (*host_element_get_links)(const host_guid* from, host_guid_list* list);
    // Element Teamwork: _reserve fills the conflicts with the elements held by other members
    //   (GUID -> member id) and answers HOST_ERR_REFUSED when there are some; the others are
    //   reserved. _release: elements not held by the user answer HOST_ERR_NOTMINE. In a Teamwork
    //   project the user holds an element once reserved or made by the user, until released;
    //   _change, _change_parameters, _delete, _edit, the user data calls of an element and 'CPAR'
    //   of a placed element's parameters answer HOST_ERR_NOTMINE for one the user does not hold.
    GSErrCode (*host_teamwork_reserve_elements)(const host_guid_list* list,
                                                host_element_conflicts* conflicts);
    GSErrCode (*host_teamwork_release_elements)(const host_guid_list* list);
    // 'CDRS': the drawing scale of the current database.
    GSErrCode (*host_database_request_cdrs)(double scale);
    // The report window: `text` written, with its dialog when `show` is 1.
    GSErrCode (*host_report_write)(const char* text, std::int32_t show);

    // ---- geometry and 3D model, interactive input
    // 3D data (records in host/api_3d.h): the range of an element's bodies (HOST_ERR_BADINDEX for an
    // element without 3D data), and one component of a body, its kind and index set by the caller.
    GSErrCode (*host_element_get_3d_info)(std::int32_t type_id, std::int32_t index, host_3d_info* info);
    GSErrCode (*host_3d_get_component)(host_3d_component* component);
    // Interactive input (records in host/api_input.h): the user clicks in the current view; an
    // abandoned input answers HOST_ERR_CANCEL. A polygon's coordinate handle belongs to the caller.
    GSErrCode (*host_interface_input_point)(host_input_point_record* record);
    GSErrCode (*host_interface_input_line)(host_input_line_record* record);
    GSErrCode (*host_interface_input_arc)(host_input_arc_record* record);
    GSErrCode (*host_interface_input_polygon)(host_input_polygon_record* record);

    // ---- labels, schedules and the notes store
    // _notify_get_parent_element: during an element notification, the notified element's previous
    //   state (for a deleted element its last record), the element given by the record's GUID; the
    //   memo slots the mask selects are new handles the caller disposes of. HOST_ERR_BADID when the
    //   host keeps no state of that element.
    GSErrCode (*host_notify_get_parent_element)(host_element* element, host_element_memo* memo,
                                                std::uint32_t mask);

    // Operations whose callers are not built yet (see host_unbound_fn).
    host_unbound_fn host_automation_change_window, host_database_change_current, host_database_delete,
        host_database_get_current, host_database_get_drawing_link, host_database_get_front_window,
        host_database_get_info, host_database_new, host_environment_change_layer_combination,
        host_environment_change_story, host_environment_get_layer_combination, host_environment_get_stories,
        host_interface_set_user_control_callback, host_utility_convert_picture,
        host_utility_neig_to_coordinate, host_utility_neig_to_element_type;
};

// ---- the add-on binding -------------------------------------------------------------------------
// What the add-on's GetExportedFuncAddrs fills: its four entry calls.
struct addon_entry_table
{
    std::uint32_t size;
    std::int32_t (*check_environment)(host_env_record* env); // 0: do not load; 2: load
    GSErrCode (*register_interface)();
    GSErrCode (*initialize)();
    GSErrCode (*free_data)();
};

// Exported by the add-on module (extern "C"):
//   GSErrCode GetExportedFuncAddrs(std::int32_t format, addon_entry_table* table)
//   GSErrCode SetImportedFuncAddrs(std::int32_t format, const host_function_table* table)
// `format` is HOST_BINDING_FORMAT.
constexpr std::int32_t HOST_BINDING_FORMAT = 1;
using GetExportedFuncAddrs_fn = GSErrCode (*)(std::int32_t format, addon_entry_table* table);
using SetImportedFuncAddrs_fn = GSErrCode (*)(std::int32_t format, const host_function_table* table);

// The host's table (the stand-in's own instance).
VQHOST_API const host_function_table* vqhost_function_table();
