// The page's storage (the browser's localStorage): synchronous, so an item written is kept when
// write() returns, also across a reload right after it. The page asks the browser to keep it
// (navigator.storage.persist()) rather than clear it under storage pressure. Only a page in a browser has it:
// natively and under node available() is false and the storage holds nothing.
#pragma once

#include "core/TextItems.h"

namespace engine {

class BrowserStorage : public TextItems {
  public:
    static BrowserStorage& get();
    static bool available();

    bool read(const std::string& name, std::string& text) const override;
    bool write(const std::string& name, const std::string& text) override;
    // Storage events: another tab of the page changed an item.
    std::uint64_t changes() const override;

  private:
    BrowserStorage() = default;
};

}  // namespace engine
