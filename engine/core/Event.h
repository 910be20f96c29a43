// A scene-bound event: listeners bound in the scene file (target object, component operation, an
// optional int argument) plus listeners added in code. Raising it runs the bound ones first, in
// their order, then the code ones.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Handle.h"
#include "core/TypeInfo.h"

namespace engine {

class Component;

struct EventBinding {
    Handle target;  // the bound object (weak: a destroyed target is skipped)
    const TypeInfo* type = nullptr;
    const OpInfo* op = nullptr;
    std::int32_t arg = 0;
    std::string targetPath;  // as written in the scene, for the console and errors
};

class Event {
  public:
    void addBinding(EventBinding b) { bindings_.push_back(std::move(b)); }
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void clear() {
        bindings_.clear();
        listeners_.clear();
    }
    const std::vector<EventBinding>& bindings() const { return bindings_; }
    std::size_t listenerCount() const { return bindings_.size() + listeners_.size(); }

    // `payload` is handed to operations that take a component (the component that raised the event).
    void invoke(Component* payload = nullptr) const;

  private:
    std::vector<EventBinding> bindings_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
