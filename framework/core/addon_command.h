#pragma once
// Calls of other add-ons' commands: the parameter record, the parameter list over the host's list
// handle, the availability tests and the two ways of calling. The receiving side of a command is
// the module-command event.
#include <cstdint>
#include <string>

#include "GS/types.h"
#include "GS/unistring.h"
#include "host/api.h"

namespace Archi_frame
{
// An add-on named by its developer id and local id.
using addon_identifier = host_module_id;

// One named parameter of a command: type 0 none, 1 text, 2 integer, 3 real. Only the value of its
// type is set; the others stay 0 or empty.
class command_parameter
{
  public:
    static constexpr std::int32_t none = 0;
    static constexpr std::int32_t text_type = HOST_PARAM_TEXT;
    static constexpr std::int32_t integer_type = HOST_PARAM_INTEGER;
    static constexpr std::int32_t real_type = HOST_PARAM_REAL;

    command_parameter() = default;
    command_parameter(std::string name, std::int32_t value);
    command_parameter(std::string name, double value);
    command_parameter(std::string name, std::string text);
    command_parameter(std::string name, const char* text);

    bool operator==(const command_parameter& other) const = default;

    const std::string& get_name() const { return name; }
    std::int32_t get_type() const { return type; }
    std::int32_t get_integer() const { return integer; }
    double get_number() const { return real; }
    const std::string& get_text() const { return text; }

  private:
    std::string name;
    std::int32_t type = none;
    std::int32_t integer = 0;
    double real = 0;
    std::string text;
};

// A host parameter list. A list created here owns its host list and frees it; a list made from a
// given handle only wraps it. Host failures give neutral answers (0, a default parameter, false);
// nothing raises.
class command_parameter_list
{
  public:
    command_parameter_list();                       // a new owned list; a null handle when the host fails
    explicit command_parameter_list(GSHandle list); // wraps, not owned
    ~command_parameter_list();
    // One owner per host list: a copy would free it twice.
    command_parameter_list(const command_parameter_list&) = delete;
    command_parameter_list& operator=(const command_parameter_list&) = delete;

    GSHandle get_handle() const { return handle; }
    bool is_owned() const { return owned; }

    // Appends the parameter; nothing without a handle or for a parameter of type 0.
    void add(command_parameter parameter);
    std::int32_t count() const;
    // The parameter at the 1-based index; a default parameter when there is none.
    command_parameter get(std::int32_t index) const;

    // Change the value (and type) of the parameter of that name or 1-based index; nothing without a
    // handle. The host's answer is not reported.
    void set_integer(const std::string& name, std::int32_t value);
    void set_integer(std::int32_t index, std::int32_t value);
    void set_real(const std::string& name, double value);
    void set_real(std::int32_t index, double value);
    void set_text(const std::string& name, const std::string& value);
    void set_text(std::int32_t index, const std::string& value);

    // Frees the owned host list and starts a new, empty one; true when the free succeeded. A list
    // that is only wrapped belongs to someone else: it is left alone and the answer is false.
    bool clear();
    // True when at least two parameters of the list equal `parameter`.
    bool has_duplicate(const command_parameter& parameter) const;

  private:
    void change(const char* name, std::int32_t index, std::int32_t type, std::int32_t integer, double real,
                const std::string& text);

    GSHandle handle = nullptr;
    bool owned = false;
};

// True when an add-on of these identifiers is there (its command test answers 0, or that it has no
// command 0 in version 0).
bool addon_command_available(const addon_identifier& addon);
// True only when the add-on offers that command in that version.
bool addon_command_available_version(const addon_identifier& addon, std::uint32_t command_id,
                                     std::int32_t version);
// Runs the command at once; `parameters` and `result` may be null. True when the host answers 0.
bool call_addon_command(const addon_identifier& addon, std::uint32_t command_id, std::int32_t version,
                        const command_parameter_list* parameters, GSHandle* result, bool silent);
// Asks the host to run the command of that add-on in the project file at `location`; `parameters`
// and `done` may be null. True when the host answers 0; the host's answer goes to `answer` when
// given.
bool call_addon_command_in_project(const addon_identifier& addon, const GS::UniString& location,
                                   std::uint32_t command_id, std::int32_t version,
                                   const command_parameter_list* parameters, bool silent,
                                   host_command_done_fn done, GSErrCode* answer = nullptr);
} // namespace Archi_frame
