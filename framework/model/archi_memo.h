#pragma once
// The common base of every memo kind: the one loaded flag of an element's memo content and the four
// operations that the element class bringing the memo kinds together implements.
#include "host/api.h"

namespace Archi_frame
{
class Archi_memo
{
  public:
    Archi_memo() = default;
    Archi_memo(const Archi_memo& other) = default;
    Archi_memo& operator=(const Archi_memo& other)
    {
        if (this != &other)
            loaded = other.loaded;
        return *this;
    }
    virtual ~Archi_memo() = default;

    // Makes the content current if it is not yet; answers the loaded flag.
    virtual bool ensure_loaded() = 0;
    // Loads the content regardless of the flag.
    virtual bool load() = 0;
    // Reads the content from the element in the host again.
    virtual bool reload_from_host() = 0;
    // Fills a host element memo with the content.
    virtual bool write_to_host_memo(host_element_memo& memo) = 0;

    bool is_loaded() const { return loaded; }
    void set_loaded(bool value) { loaded = value; }

  private:
    bool loaded = false;
};
} // namespace Archi_frame
