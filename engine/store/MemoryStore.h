// An IntStore kept in memory: the default of a world that has no save file, and a fixture for tests.
#pragma once

#include <map>
#include <string>

#include "store/IntStore.h"

namespace engine {

class MemoryStore : public IntStore {
  public:
    std::int32_t getInt(std::string_view key) const override {
        auto it = values_.find(key);
        return it == values_.end() ? 0 : it->second;
    }
    void setInt(std::string_view key, std::int32_t value) override { values_[std::string(key)] = value; }
    bool persistent() const override { return false; }

  private:
    std::map<std::string, std::int32_t, std::less<>> values_;
};

}  // namespace engine
