#include "core/Handle.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    void* target = nullptr;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots{1};  // slot 0 stays unused so that a zero handle is null
    std::vector<std::uint32_t> freeList;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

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

void* HandleTable::resolve(Handle h) {
    Table& t = table();
    if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.target : nullptr;
}

void HandleTable::release(Handle h) {
    Table& t = table();
    if (h.index == 0 || h.index >= t.slots.size()) return;
    Slot& s = t.slots[h.index];
    if (s.generation != h.generation) return;
    s.target = nullptr;
    ++s.generation;
    t.freeList.push_back(h.index);
}

}  // namespace engine
