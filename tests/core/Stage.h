// A world with probes on hand: objects are made with named probes, frames run at a given step.
#pragma once

#include <initializer_list>
#include <string>

#include "FakeScenes.h"
#include "Probe.h"
#include "Sequencer.h"
#include "core/Log.h"
#include "core/World.h"

namespace coretest {

class Stage {
  public:
    Stage() {
        Probe::registerType();
        Sequencer::registerType();
        Probe::trace.clear();
        engine::setLogStderrEnabled(false);
        engine::clearLogLines();
        world.setSceneSource(&scenes);
    }

    // An object with one probe per id, not yet awake (awaken() runs its callbacks).
    engine::GameObject* object(const std::string& name, std::initializer_list<const char*> ids,
                               engine::GameObject* parent = nullptr, bool active = true) {
        return build(world, name, ids, parent, active);
    }
    static engine::GameObject* build(engine::World& w, const std::string& name,
                                     std::initializer_list<const char*> ids,
                                     engine::GameObject* parent = nullptr, bool active = true) {
        engine::GameObject* o = w.createObject(name, parent);
        o->setActive(active);
        for (const char* id : ids) o->addComponent<Probe>()->id = id;
        return o;
    }
    static Probe* probe(engine::GameObject* o, std::size_t index = 0) {
        return static_cast<Probe*>(o->components().at(index).get());
    }
    engine::GameObject* live(const std::string& name, std::initializer_list<const char*> ids) {
        engine::GameObject* o = object(name, ids);
        world.awaken(o);
        return o;
    }
    // Frames of exactly one fixed step each, so a trace shows every phase of every frame.
    void tick(int n = 1) { frames(n, 0.02f); }
    void frames(int n, float dt = 1.f / 60.f) {
        for (int k = 0; k < n; ++k) world.frame(dt);
    }

    FakeScenes scenes;
    engine::World world;
};

}  // namespace coretest
