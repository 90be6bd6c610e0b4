#pragma once
// Ready-made message tasks that show one host alert.
#include <cstdint>
#include <string>

#include "framework/core/archi_task.h"

namespace Archi_frame
{
class Archi_notify : public Archi_task, public Archi_pane
{
  public:
    Archi_notify(std::int16_t kind, const std::string& title) : kind(kind), title(title) {}
    std::string get_name() override { return "Notify"; }
    // An alert of the object's kind with its title, the message and one "OK" button.
    virtual std::int16_t show(const std::string& message);

    std::int16_t get_kind() const { return kind; }
    const std::string& get_title() const { return title; }

  protected:
    std::int16_t kind;
    std::string title;
};

// Information alert (kind -3).
class Archi_message : public Archi_notify
{
  public:
    explicit Archi_message(const std::string& title) : Archi_notify(-3, title) {}
    virtual bool is_question() { return false; }
};

// Confirmation alert with "OK" and "Cancel" (callers use kind -2 and the title "Proceed?").
class Archi_confirm : public Archi_task, public Archi_pane
{
  public:
    Archi_confirm(std::int16_t kind, const std::string& title) : kind(kind), title(title) {}
    std::string get_name() override { return "Confirm"; }
    virtual bool show_nothing() { return false; }
    // True exactly when the first button ("OK") was pressed.
    bool ask(const std::string& message);

  private:
    std::int16_t kind;
    std::string title;
};
} // namespace Archi_frame
