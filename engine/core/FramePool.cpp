#include "core/FramePool.h"

#include <array>
#include <cstdlib>
#include <new>

namespace engine {
namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled; larger ones go to the heap

struct FreeNode {
    FreeNode* next;
};

std::array<FreeNode*, kClasses>& freeLists() {
    static std::array<FreeNode*, kClasses> lists{};
    return lists;
}

std::size_t classOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes; }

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
    return ::operator new(c * kClassBytes);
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
