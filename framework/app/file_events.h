#pragma once
// The event records that carry file locations: the file event (kind 1) and the input/output event
// (kind 2), built by the application object's dispatchers like the others in
// framework/core/task_event.h.
#include <cstdint>

#include "GS/unistring.h"
#include "framework/core/task_event.h"
#include "framework/io/archi_file.h"

namespace IO
{
class Location;
}

namespace Archi_frame
{
// Kind 1 carries a host record the system does not read further, beyond its location.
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

} // namespace Archi_frame
