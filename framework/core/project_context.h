#pragma once
// The per-project services, created on first use and dropped when the project closes.
#include <cstdint>

namespace Archi_frame
{
class Archi_plan;
class project_data_provider;

class project_context
{
  public:
    project_context(std::uint32_t value, project_data_provider* provider) : value(value), provider(provider) {}
    ~project_context();
    project_context(const project_context&) = delete;
    project_context& operator=(const project_context&) = delete;

    // The plan, created on first use from the first caller's arguments; later calls ignore them.
    Archi_plan* get_plan(std::uint32_t value, bool flag);
    // Makes the plan drop the element list it holds (creating the plan when missing).
    void refresh_plan();

    std::uint32_t get_value() const { return value; }
    project_data_provider* get_provider() const { return provider; }
    bool is_opened() const { return opened; }

  private:
    std::uint32_t value;
    project_data_provider* provider;
    Archi_plan* plan = nullptr;
    bool opened = false;
};
} // namespace Archi_frame
