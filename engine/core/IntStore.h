// The persistent integer store as the game sees it: a read of an absent key is 0, a write is
// durable when it returns. The app wires the real store in; tests use a map.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

class IntStore {
  public:
    virtual ~IntStore() = default;
    virtual std::int32_t getInt(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
};

}  // namespace engine
