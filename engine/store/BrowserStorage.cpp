/*
 * Passes reads, writes and the change count through to the page's JavaScript functions when built
 * with Emscripten. In other builds the same methods compile to fixed answers: nothing available,
 * nothing read, nothing written, no changes.
 */
#include "store/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <cstdlib>

// The JavaScript side is BrowserStorage.js, linked in as a library of the page.
extern "C" {
int brawlerStorageAvailable();
char* brawlerStorageRead(const char* name);
int brawlerStorageWrite(const char* name, const char* text);
double brawlerStorageChanges();
}
#endif

namespace engine {

BrowserStorage& BrowserStorage::get() {
    static BrowserStorage storage;
    return storage;
}

bool BrowserStorage::available() {
#ifdef __EMSCRIPTEN__
    // Asked once, on first use; the answer holds for the rest of the run.
    static const bool there = brawlerStorageAvailable() != 0;
    return there;
#else
    return false;
#endif
}

bool BrowserStorage::read(const std::string& name, std::string& text) const {
#ifdef __EMSCRIPTEN__
    if (!available()) return false;
    char* found = brawlerStorageRead(name.c_str());
    if (!found) return false;
    text.assign(found);
    // The text has been copied by now, and the returned buffer is this side's to release.
    std::free(found);
    return true;
#else
    (void)name;
    (void)text;
    return false;
#endif
}

bool BrowserStorage::write(const std::string& name, const std::string& text) {
#ifdef __EMSCRIPTEN__
    return available() && brawlerStorageWrite(name.c_str(), text.c_str()) != 0;
#else
    (void)name;
    (void)text;
    return false;
#endif
}

std::uint64_t BrowserStorage::changes() const {
#ifdef __EMSCRIPTEN__
    // The count crosses as a double, which is exact for whole numbers up to 2^53.
    return available() ? static_cast<std::uint64_t>(brawlerStorageChanges()) : 0;
#else
    return 0;
#endif
}

}  // namespace engine
