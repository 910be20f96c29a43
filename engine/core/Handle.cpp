/*
 * Slots are recycled through a free list: release bumps the generation before queuing the index,
 * and create reuses the last one freed before it grows the table.
 */
#include "core/Handle.h"

namespace engine {

Handle HandleTable::create(void* target) {
    Table& t = table();
    std::uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].target = target;
    return Handle{index, t.slots[index].generation};
}

void HandleTable::release(Handle h) {
    Table& t = table();
    if (h.index == 0 || h.index >= t.slots.size()) return;
    Slot& s = t.slots[h.index];
    // Stops a second release from queuing the index twice.
    if (s.generation != h.generation) return;
    s.target = nullptr;
    ++s.generation;
    t.freeList.push_back(h.index);
}

}  // namespace engine
