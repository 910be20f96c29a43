// The game's view of the save file: the engine store behind the world's IntStore interface.
#pragma once

#include <memory>

#include "core/IntStore.h"
#include "store/Store.h"

namespace app {

class SaveStore : public engine::IntStore {
  public:
    explicit SaveStore(std::unique_ptr<engine::Store> store) : store_(std::move(store)) {}
    std::int32_t getInt(std::string_view key) const override { return store_->getInt(key); }
    void setInt(std::string_view key, std::int32_t value) override { store_->setInt(key, value); }
    const engine::Store& store() const { return *store_; }

  private:
    std::unique_ptr<engine::Store> store_;
};

}  // namespace app
