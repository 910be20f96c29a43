// The page's storage (the browser's localStorage): synchronous, so an item written is kept when
// write() returns, also across a reload right after it. Only a page in a browser has it: natively and
// under node available() is false and the storage holds nothing.
#pragma once

#include "core/TextItems.h"

namespace engine {

class BrowserStorage : public TextItems {
  public:
    static BrowserStorage& get();
    static bool available();

    bool read(const std::string& name, std::string& text) const override;
    bool write(const std::string& name, const std::string& text) override;

  private:
    BrowserStorage() = default;
};

}  // namespace engine
