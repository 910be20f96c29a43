// Where the world gets its scenes and templates from (the scene module implements it).
#pragma once

#include <string>
#include <string_view>

#include "core/Math.h"

namespace engine {

class World;
class GameObject;

class SceneSource {
  public:
    virtual ~SceneSource() = default;
    // Build index -> scene name; "" when out of range.
    virtual std::string sceneName(int buildIndex) const = 0;
    virtual int buildIndex(std::string_view name) const = 0;  // -1 when unknown
    // Reads and checks the scene so that a later instantiate cannot fail half-way.
    virtual bool prepare(std::string_view name, std::string& error) = 0;
    // Creates the scene's objects in the world and activates them. False with `error` set when the
    // scene cannot be loaded; then nothing was created.
    virtual bool instantiate(World& world, std::string_view name, std::string& error) = 0;
    // Creates a copy of a template at a position and rotation; null (and a log line) on failure.
    virtual GameObject* spawn(World& world, std::string_view templateName, Vec3 position, Quat rotation) = 0;
};

}  // namespace engine
