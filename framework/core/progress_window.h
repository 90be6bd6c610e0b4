#pragma once
// The host's progress window, owned by the application object.
namespace Archi_frame
{
class progress_window
{
  public:
    progress_window() = default;
    ~progress_window() = default;
    progress_window(const progress_window&) = delete;
    progress_window& operator=(const progress_window&) = delete;
};
} // namespace Archi_frame
