#include "core/FramePool.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>

namespace engine {
namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled; larger ones go to the heap
// A dry class grows by as many frames as it holds already, and by this many at first: the number of
// sequences alive at the same time climbs by a few now and then in a long session (and by dozens in
// a crowd of agents each running its own sequences), and each new high would otherwise
// allocate again. Doubling makes the highs that allocate rare, at no more than twice the memory.
constexpr std::size_t kGrowth = 64;

struct FreeNode {
    FreeNode* next;
};

std::array<FreeNode*, kClasses>& freeLists() {
    static std::array<FreeNode*, kClasses> lists{};
    return lists;
}

std::array<std::size_t, kClasses>& capacities() {
    static std::array<std::size_t, kClasses> held{};
    return held;
}

std::size_t classOf(std::size_t size) {
    return (size + kClassBytes - 1) / kClassBytes;
}

}  // namespace

void* FramePool::allocate(std::size_t size) {
    std::size_t c = classOf(size);
    if (c >= kClasses) return ::operator new(size);
    FreeNode*& head = freeLists()[c];
    if (head) {
        FreeNode* n = head;
        head = n->next;
        return n;
    }
    const std::size_t count = std::max(kGrowth, capacities()[c]);
    capacities()[c] += count;
    auto* block = static_cast<unsigned char*>(::operator new(count* c* kClassBytes));
    for (std::size_t k = 1; k < count; ++k) {
        auto* n = reinterpret_cast<FreeNode*>(block + k * c * kClassBytes);
        n->next = head;
        head = n;
    }
    return block;
}

void FramePool::release(void* p, std::size_t size) {
    std::size_t c = classOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = freeLists()[c];
    freeLists()[c] = n;
}

}  // namespace engine
