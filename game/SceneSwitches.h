// Switching scene objects on and off through weak references: a reference left empty by the scene,
// or an index past the end of an array, skips the switch instead of failing.
#pragma once

#include <cstddef>
#include <vector>

#include "core/GameObject.h"
#include "core/Ref.h"

namespace game {

inline void setActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->setActive(on);
}

inline void setActiveAt(const std::vector<engine::Ref<engine::GameObject>>& objects, std::size_t index,
                        bool on) {
    if (index < objects.size()) setActive(objects[index], on);
}

}  // namespace game
