#include "core/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>

// Each call is wrapped: a browser may refuse storage altogether (privacy settings, a full quota)
// by throwing, which must not end the game.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, brawlerStorageAvailable, (), {
    try {
        return typeof window !== "undefined" && window.localStorage ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(char*, brawlerStorageRead, (const char* name), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(name));
        if (text === null) return 0;
        var size = lengthBytesUTF8(text) + 1;
        var out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, brawlerStorageWrite, (const char* name, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on
#endif

namespace engine {

BrowserStorage& BrowserStorage::get() {
    static BrowserStorage storage;
    return storage;
}

bool BrowserStorage::available() {
#ifdef __EMSCRIPTEN__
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

}  // namespace engine
