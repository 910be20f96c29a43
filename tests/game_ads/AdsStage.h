// A world on a memory store, made current so the ad relay and the saved entries reach it, and a
// mediation agent back at its launch state before and after every test.
#pragma once

#include <string>

#include "ads/AdsTypes.h"
#include "core/Log.h"
#include "core/World.h"
#include "mediation/Agent.h"
#include "store/MemoryStore.h"

namespace adstest {

inline constexpr float kFrame = 1.f / 60.f;
// Long enough for any load of the stand-in to finish.
inline constexpr float kLoadTime = 0.5f;

class AdsStage {
  public:
    AdsStage() {
        static const bool registered = (game::registerAdsTypes(), true);
        (void)registered;
        agent().reset();
        agent().setPacing(engine::mediation::Agent::Pacing::off());  // the queue's exact walk
        engine::setLogStderrEnabled(false);
        engine::clearLogLines();
        world.setStore(&store);
        world.makeCurrent();
    }
    ~AdsStage() { agent().reset(); }

    // A live object carrying one component of each given type.
    template <class... Cs>
    engine::GameObject* live(const std::string& name) {
        engine::GameObject* o = world.createObject(name);
        (o->addComponent<Cs>(), ...);
        world.awaken(o);
        return o;
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) world.frame(kFrame);
    }
    static engine::mediation::Agent& agent() { return engine::mediation::Agent::get(); }
    static std::string calls() { return agent().takeCalls(); }

    engine::MemoryStore store;
    engine::World world;
};

}  // namespace adstest
