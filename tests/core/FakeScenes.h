// A scene source made of code: each scene is a function that creates its objects. Unknown names
// are refused by prepare(), as a missing scene file would be.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/SceneSource.h"
#include "core/World.h"

namespace coretest {

class FakeScenes : public engine::SceneSource {
  public:
    using Builder = std::function<void(engine::World&)>;
    void add(std::string name, Builder build) {
        order_.push_back(name);
        builders_[std::move(name)] = std::move(build);
    }

    std::string sceneName(int buildIndex) const override {
        return buildIndex >= 0 && buildIndex < static_cast<int>(order_.size()) ? order_[buildIndex] : "";
    }
    int buildIndex(std::string_view name) const override {
        for (std::size_t k = 0; k < order_.size(); ++k)
            if (order_[k] == name) return static_cast<int>(k);
        return -1;
    }
    bool prepare(std::string_view name, std::string& error) override {
        if (builders_.count(std::string(name))) return true;
        error = "no scene " + std::string(name);
        return false;
    }
    bool instantiate(engine::World& world, std::string_view name, std::string& error) override {
        if (!prepare(name, error)) return false;
        builders_.at(std::string(name))(world);
        return true;
    }
    engine::GameObject* spawn(engine::World&, std::string_view, engine::Vec3, engine::Quat) override {
        return nullptr;
    }

  private:
    std::vector<std::string> order_;
    std::map<std::string, Builder> builders_;
};

}  // namespace coretest
