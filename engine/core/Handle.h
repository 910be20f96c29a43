// Weak handles: an index into a process-wide slot table plus a generation. A handle to something
// that has been destroyed resolves to null instead of dangling.
#pragma once

#include <cstdint>

namespace engine {

struct Handle {
    std::uint32_t index = 0;  // 0 is never a live slot
    std::uint32_t generation = 0;
    bool isNull() const { return index == 0; }
    friend bool operator==(Handle, Handle) = default;
};

class HandleTable {
  public:
    static Handle create(void* target);
    static void* resolve(Handle h);
    // The slot's generation moves on, so every copy of the handle now reads null.
    static void release(Handle h);
};

}  // namespace engine
