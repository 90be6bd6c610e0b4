#pragma once
// Control surface of the stand-in's file-type manager, for the host program and tests: the groups
// and types registered so far, and which types recognise a file.
#include <cstdint>
#include <string>
#include <vector>

#include "FTM/file_type.h"
#include "IO/location.h"
#include "host/export.h"

namespace vqhost
{
struct ftm_group_record
{
    FTM::GroupID id = FTM::InvalidID;
    std::string manager; // the name of the manager that added it
    std::string name;
    FTM::GroupID parent = FTM::RootGroup;
    std::string further_text;
};

struct ftm_type_record
{
    FTM::TypeID id = FTM::InvalidID;
    std::string manager;
    FTM::GroupID group = FTM::RootGroup;
    FTM::FileType type;
};

// In the order of registration.
VQHOST_API const std::vector<ftm_group_record>& ftm_groups();
VQHOST_API const std::vector<ftm_type_record>& ftm_types();
// The registered type of that identifier, or null.
VQHOST_API const ftm_type_record* ftm_find_type(FTM::TypeID id);

// The registered types that take the file at `location` as theirs, in the order of registration:
// a type with a recogniser when it answers true for the file's bytes (each recogniser reads from
// the file's start), a type without one when the file's extension equals the type's, letter case
// ignored. The file's type codes are not consulted, as on Windows. Empty when the file cannot be read.
VQHOST_API std::vector<FTM::TypeID> ftm_recognising_types(const IO::Location& location);
// Whether the registered type `id` takes the file as its own, by the same rule.
VQHOST_API bool ftm_type_recognises(FTM::TypeID id, const IO::Location& location);

// Forgets every group and type.
VQHOST_API void ftm_reset();
} // namespace vqhost
