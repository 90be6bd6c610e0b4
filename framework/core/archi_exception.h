#pragma once
// The framework's two exception families: Archi_exception with its subclasses, which carry a code and
// two texts and end at the host-callback wrapper, and the empty markers rooted in Archi_err, which
// steer control flow (user abort, geometry failures).
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

// The framework is built with hidden visibility; exception types must keep one shared type identity
// so that a handler in one module receives what another module (or the host stand-in) raised.
#define ARCHI_EXPORT_TYPE __attribute__((visibility("default")))

namespace Archi_frame
{
class ARCHI_EXPORT_TYPE Archi_exception
{
  public:
    Archi_exception();
    Archi_exception(std::string user_message, std::string system_message);
    Archi_exception(std::string user_message, std::string system_message, std::int32_t code);
    Archi_exception(const Archi_exception& other) = default;
    Archi_exception& operator=(const Archi_exception& other) = default;
    virtual ~Archi_exception();

    std::string get_system_message() const { return system_message; }
    std::string get_user_message() const { return user_message; }
    std::int32_t get_code() const { return code; }

  protected:
    void set_system_message(std::string text) { system_message = std::move(text); }

  private:
    std::int32_t code = 0;
    std::string user_message;
    std::string system_message;
};

// An index or count out of range.
class ARCHI_EXPORT_TYPE Archi_except_badindex : public Archi_exception
{
  public:
    Archi_except_badindex();
    explicit Archi_except_badindex(const std::string& class_name);
    Archi_except_badindex(const Archi_except_badindex& other) = default;
    ~Archi_except_badindex() override;
};

// A library-part parameter looked up by a name and type the part does not have.
class ARCHI_EXPORT_TYPE Archi_except_param : public Archi_exception
{
  public:
    Archi_except_param();
    Archi_except_param(const std::string& parameter_name, const std::string& type_name,
                       const std::string& lib_part_name);
    ~Archi_except_param() override;
};

// A standard-library exception reported through the same internal-error path.
class ARCHI_EXPORT_TYPE Archi_except_std : public Archi_exception
{
  public:
    Archi_except_std();
    explicit Archi_except_std(const std::exception& e);
    ~Archi_except_std() override;
};

// A geometric construction on degenerate input.
class ARCHI_EXPORT_TYPE Archi_except_geo : public Archi_exception
{
  public:
    Archi_except_geo();
    explicit Archi_except_geo(const std::string& class_name);
    ~Archi_except_geo() override;
};

// An attribute that an element refers to cannot be found.
class ARCHI_EXPORT_TYPE Archi_missing_attribute : public Archi_exception
{
  public:
    Archi_missing_attribute();
    explicit Archi_missing_attribute(const std::string& class_name);
    ~Archi_missing_attribute() override;
};

// A value that cannot be cast to the type asked for.
class ARCHI_EXPORT_TYPE Archi_bad_cast : public Archi_exception
{
  public:
    Archi_bad_cast();
    explicit Archi_bad_cast(const std::string& class_name);
    ~Archi_bad_cast() override;
};

// A database field value that cannot be cast to the type asked for.
class ARCHI_EXPORT_TYPE Archi_bad_oledb_cast : public Archi_exception
{
  public:
    Archi_bad_oledb_cast();
    Archi_bad_oledb_cast(const std::string& class_name, const std::string& field_name);
    ~Archi_bad_oledb_cast() override;
};
} // namespace Archi_frame

// Root of the marker family: no data, no virtual operations.
class ARCHI_EXPORT_TYPE Archi_err
{
};

// The user abandoned an interactive input.
class ARCHI_EXPORT_TYPE User_abort_err : public Archi_err
{
};

namespace Archi_frame
{
// Root of the geometry's own failures, raised and caught inside the geometry.
class ARCHI_EXPORT_TYPE Geometry_err : public Archi_err
{
};

// A line through two coincident points.
class ARCHI_EXPORT_TYPE Bad_line : public Geometry_err
{
};

// Two lines or segments without an intersection.
class ARCHI_EXPORT_TYPE No_intersect_err : public Geometry_err
{
};
} // namespace Archi_frame
