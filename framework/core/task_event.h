#pragma once
// Event records: built by the application object's dispatchers for one host notification and
// handed to the tasks. Records point at the host's own notification records and never copy or free them.
#include <cstdint>

#include "GS/guid.h"
#include "GS/unistring.h"
#include "framework/core/addon_command.h"
#include "framework/io/archi_file.h"
#include "host/api.h"

namespace Archi_frame
{
class task_event
{
  public:
    explicit task_event(std::int32_t kind) : kind(kind) {}
    task_event(const task_event&) = default;
    task_event& operator=(const task_event&) = default;
    virtual ~task_event() = default;

    std::int32_t get_kind() const { return kind; }
    std::int32_t get_result() const { return result; }
    void set_result(std::int32_t value) { result = value; }

  protected:
    std::int32_t kind;
    std::int32_t result = 0;
};

// Kinds 1, 2, 5 and 13 carry a host record the system does not read further.
class file_event : public task_event
{
  public:
    file_event() : task_event(1) {}
    // Layout this stand-in gives the host's file record: the location in the third 8-byte position.
    struct host_file_record
    {
        const void* reserved[2];
        const IO::Location* location;
    };
    explicit file_event(const void* record) : task_event(1), record(record) {}
    const void* get_record() const { return record; }
    // The file of the record's location; an empty file without a record.
    Archi_file get_location() const;

  private:
    const void* record = nullptr;
};

class io_event : public task_event
{
  public:
    // Layout this stand-in gives the host's input/output record.
    struct host_io_record
    {
        std::int16_t code;
        std::int16_t subcode;
        std::int32_t pad;
        const IO::Location* location; // second 8-byte position
        const GS::UniString* name;    // third 8-byte position
    };
    io_event() : task_event(2) {}
    explicit io_event(const host_io_record* record) : task_event(2), record(record) {}
    GS::UniString get_name() const;
    std::int16_t get_code() const { return record ? record->code : std::int16_t(-1); }
    std::int16_t get_subcode() const { return record ? record->subcode : std::int16_t(-1); }
    // The file of the record's location; an empty file without a record.
    Archi_file get_location() const;

  private:
    const host_io_record* record = nullptr;
};

class menu_event : public task_event
{
  public:
    menu_event() : task_event(3) {}
    explicit menu_event(const host_menu_params* params) : task_event(3), params(params) {}
    std::int16_t get_menu_id() const { return params ? params->menu_res_id : std::int16_t(0); }
    std::int16_t get_item_index() const
    {
        return params ? std::int16_t(params->item_index) : std::int16_t(0);
    }
    // Sets or clears the checked mark of this event's item; the other flag bits stay.
    void set_checked(bool checked) const;
    // Sets or clears the disabled flag of any item.
    static void set_item_disabled(std::int16_t menu_id, std::int32_t item_index, bool disabled);

  private:
    const host_menu_params* params = nullptr;
};

class command_event : public task_event
{
  public:
    command_event() : task_event(4) {}
    command_event(std::uint32_t command_id, std::int32_t version, GSHandle params, GSHandle* result_handle,
                  bool silent)
        : task_event(4), command_id(command_id), version(version), params(params),
          result_handle(result_handle), silent(silent)
    {
    }
    // The command's parameter list, wrapped: the host keeps it.
    command_parameter_list get_parameter_list() const { return command_parameter_list(params); }
    std::uint32_t command_id = 0;
    std::int32_t version = 0;
    GSHandle params = nullptr;
    GSHandle* result_handle = nullptr;
    bool silent = false;
};

class record_event : public task_event
{
  public:
    record_event() : task_event(5) {}
    explicit record_event(const void* record) : task_event(5), record(record) {}
    const void* get_record() const { return record; }

  private:
    const void* record = nullptr;
};

class project_event : public task_event
{
  public:
    project_event() : task_event(6) {}
    project_event(std::uint32_t event_id, std::int32_t parameter)
        : task_event(6), event_id(event_id), parameter(parameter)
    {
    }
    std::uint32_t get_event_id() const { return event_id; }
    std::int32_t get_parameter() const { return parameter; }

  private:
    std::uint32_t event_id = 0x40;
    std::int32_t parameter = 0;
};

class toolbox_event : public task_event
{
  public:
    toolbox_event() : task_event(7) {}
    explicit toolbox_event(const host_toolbox_item* item) : task_event(7), item(item) {}
    std::int32_t get_type_id() const { return item->type_id; }
    std::int32_t get_variation() const { return item->variation; }

  protected:
    const host_toolbox_item* item = nullptr;
};

class element_event : public task_event
{
  public:
    element_event() : task_event(8) {}
    explicit element_event(const host_element_notify* notify) : task_event(8), notify(notify) {}
    std::int32_t get_event_id() const { return notify ? notify->notification_id : -1; }
    std::int32_t get_type_id() const { return notify ? notify->head.type_id : 0; }
    GS::Guid get_guid() const;
    host_element_head get_head() const;
    std::uint64_t get_database_id() const { return notify ? notify->database_id : 0; }

    // The edit operation in progress, as the element classes read it.
    struct transformation
    {
        std::uint32_t code;
        bool valid;
        double first[2];
        double second[2];
        double unused;
        double third[2];
        double value;
    };
    bool get_transformation(transformation& record) const;

  private:
    const host_element_notify* notify = nullptr;
};

class selection_event : public task_event
{
  public:
    selection_event() : task_event(9) {}
    explicit selection_event(const host_neig* neig) : task_event(9), neig(neig) {}
    std::int32_t get_type_id() const; // through the host's neighbour-to-type request; 0 on failure
    GS::Guid get_guid() const;
    // 0 when the event carries no selected element.
    std::int32_t get_neig_id() const { return neig != nullptr ? neig->neig_id : 0; }

  private:
    const host_neig* neig = nullptr;
};

class toolbox_event_2 : public toolbox_event
{
  public:
    toolbox_event_2() { kind = 10; }
    explicit toolbox_event_2(const host_toolbox_item* item) : toolbox_event(item) { kind = 10; }
};

class dialog_item_event : public task_event
{
  public:
    dialog_item_event() : task_event(11) {}
    dialog_item_event(std::int16_t message, std::int16_t dialog_id, std::int16_t item,
                      std::intptr_t user_data, std::intptr_t message_data)
        : task_event(11), message(message), dialog_id(dialog_id), item(item), user_data(user_data),
          message_data(message_data)
    {
    }
    std::int16_t get_message() const { return message; }
    std::int16_t get_item() const { return item; }
    std::intptr_t get_data() const { return message_data; }

    std::int16_t message = 0;
    std::int16_t dialog_id = 0;
    std::int16_t item = 0;
    std::intptr_t user_data = 0;
    std::intptr_t message_data = 0;
};

class command_call_event : public task_event
{
  public:
    command_call_event() : task_event(12) {}
    command_call_event(std::uint32_t command_id, std::int32_t version, GSHandle params, bool flag,
                       void* pointer)
        : task_event(12), command_id(command_id), version(version), params(params), flag(flag),
          pointer(pointer)
    {
    }
    std::uint32_t command_id = 0;
    std::int32_t version = 0;
    GSHandle params = nullptr;
    bool flag = false;
    void* pointer = nullptr;
};

class record_event_2 : public task_event
{
  public:
    record_event_2() : task_event(13) {}
    explicit record_event_2(const void* record) : task_event(13), record(record) {}
    const void* get_record() const { return record; }

  private:
    const void* record = nullptr;
};

class value_pair_event : public task_event
{
  public:
    value_pair_event() : task_event(14) {}
    value_pair_event(std::int32_t first, std::int32_t second) : task_event(14), first(first), second(second)
    {
    }
    std::int32_t first = 0;
    std::int32_t second = 0;
};
} // namespace Archi_frame
