#pragma once
// An undoable host operation held open for one scope: opened with its title, closed when the scope
// ends, also when an exception passes.
#include <string>

namespace Archi_frame
{
class undo_scope
{
  public:
    explicit undo_scope(const std::string& title);
    ~undo_scope();
    undo_scope(const undo_scope&) = delete;
    undo_scope& operator=(const undo_scope&) = delete;

    // The host opened the operation (it answered 0); only then is it closed.
    bool is_open() const { return open; }
    // Closes it now; the scope's end then does nothing more.
    void close();

  private:
    bool open = false;
};
} // namespace Archi_frame
