// Weak handles: an index into a process-wide slot table plus a generation. A handle to something
// that has been destroyed resolves to null instead of dangling.
#pragma once

#include <cstdint>
#include <vector>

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
    // Inline: references are resolved many times a frame.
    static void* resolve(Handle h) {
        const Table& t = table();
        if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
        const Slot& s = t.slots[h.index];
        return s.generation == h.generation ? s.target : nullptr;
    }
    // The slot's generation moves on, so every copy of the handle now reads null.
    static void release(Handle h);

  private:
    struct Slot {
        void* target = nullptr;
        std::uint32_t generation = 1;
    };
    struct Table {
        std::vector<Slot> slots{1};  // slot 0 stays unused so that a zero handle is null
        std::vector<std::uint32_t> freeList;
    };
    static Table& table() {
        static Table t;
        return t;
    }
};

}  // namespace engine
