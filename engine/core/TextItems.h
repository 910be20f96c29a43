// Named text items kept outside the process: what a page has instead of files. BrowserStorage is
// the page's own; tests use a map.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class TextItems {
  public:
    virtual ~TextItems() = default;
    // False when there is no such item.
    virtual bool read(const std::string& name, std::string& text) const = 0;
    // Kept when it returns true; false when the storage refused it (full, switched off).
    virtual bool write(const std::string& name, const std::string& text) = 0;
    // Goes up when another holder of the same storage (another tab of the page) changed an item.
    virtual std::uint64_t changes() const { return 0; }
};

}  // namespace engine
