/*
 * Replaces the global allocation operators with ones that add one to a shared counter and leave
 * the work to the C heap. The throwing forms go through allocate or allocateAligned; the nothrow
 * forms count for themselves and hand a null back to the caller. Each delete here ends in
 * std::free, which takes plain and aligned blocks alike. A measurement reads allocationCount()
 * before and after a stretch of work and subtracts.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
// Single-threaded like the game loop; the benchmark library's own threads are not measured.
std::uint64_t gAllocations = 0;

void* allocate(std::size_t size) {
    ++gAllocations;
    // Zero bytes are asked for as one: malloc(0) may return null, which would be thrown as
    // bad_alloc.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

// The size is rounded up: 40 bytes at alignment 32 become (40 + 31) / 32 * 32 = 64.
void* allocateAligned(std::size_t size, std::align_val_t align) {
    ++gAllocations;
    std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace bench {
std::uint64_t allocationCount() {
    return gAllocations;
}
}  // namespace bench

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
