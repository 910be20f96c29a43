#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// GCC says so with __SANITIZE_ADDRESS__, Clang with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define BRAWLER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRAWLER_ASAN 1
#endif
#endif

namespace {

std::atomic<long> gTotal{0};
std::atomic<long> gCounted{0};
std::atomic<bool> gCounting{false};
std::atomic<long> gNew{0};

void note() {
    gTotal.fetch_add(1, std::memory_order_relaxed);
    if (gCounting.load(std::memory_order_relaxed)) gCounted.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

namespace testsupport {
long totalAllocations() {
    return gTotal.load();
}
long newAllocations() {
    return gNew.load();
}
#if defined(BRAWLER_ASAN)
bool countsMalloc() {
    return false;
}
#else
bool countsMalloc() {
    return true;
}
#endif
void setCounting(bool on) {
    gCounting.store(on);
}
void resetCounted() {
    gCounted.store(0);
}
long counted() {
    return gCounted.load();
}
}  // namespace testsupport

// operator new is replaced everywhere: it counts the game's own allocations apart. Outside the
// sanitizer it reaches the counting malloc below, which counts it in the total as well.
namespace {

#if defined(BRAWLER_ASAN)
// The sanitizer owns the C library's allocator; operator new is the level left to count.
void noteNew() {
    gNew.fetch_add(1, std::memory_order_relaxed);
    note();
}
#else
void noteNew() {
    gNew.fetch_add(1, std::memory_order_relaxed);
}
#endif

void* allocate(std::size_t size) {
    noteNew();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    noteNew();
    std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    noteNew();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    noteNew();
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

#if !defined(BRAWLER_ASAN)
// The C library's entry points, replaced in this executable and forwarded to glibc's own. The
// standard library's operator new allocates through malloc, so it is counted once, here.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
#ifdef __EMSCRIPTEN__
// Emscripten's C library names its aligned allocation differently.
void* emscripten_builtin_memalign(std::size_t alignment, std::size_t size);
#define __libc_memalign emscripten_builtin_memalign
#else
void* __libc_memalign(std::size_t alignment, std::size_t size);
#endif
void __libc_free(void* pointer);

void* malloc(std::size_t size) {
    note();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    note();
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    note();
    return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    note();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    note();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    note();
    *out = __libc_memalign(alignment, size);
    return *out != nullptr ? 0 : 12;  // ENOMEM
}
void free(void* pointer) {
    __libc_free(pointer);
}
}
#endif
