// A component that runs timed sequences and records the frame of every step, plus an operation
// for scheduled calls. A guard inside the sequence tells whether its coroutine frame was freed.
#pragma once

#include <cstdint>
#include <vector>

#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/World.h"
#include "reflect/Registry.h"

namespace coretest {

class Sequencer : public engine::Component {
  public:
    static void reflect(engine::TypeBuilder<Sequencer>& t) { t.op("Ping", &Sequencer::Ping); }
    static const engine::TypeInfo* registerType() {
        static const engine::TypeInfo* info = engine::Registry::get().add<Sequencer>("Sequencer");
        return info;
    }

    std::vector<std::uint64_t> steps;  // frame count at each step of the sequence
    std::vector<std::uint64_t> pings;  // frame count at each scheduled Ping
    // Coroutine frames not yet destroyed, and whether the last one to go still had its owner.
    inline static int liveSequences = 0;
    inline static bool ownerAliveAtEnd = false;

    // Steps at once, then after each wait.
    engine::Task run(std::vector<double> waits) {
        Alive alive{engine::Ref<Sequencer>(this)};
        steps.push_back(world().frameCount());
        for (double w : waits) {
            co_await engine::wait(w);
            steps.push_back(world().frameCount());
        }
    }
    void Ping() { pings.push_back(world().frameCount()); }

  private:
    struct Alive {
        engine::Ref<Sequencer> owner;
        explicit Alive(engine::Ref<Sequencer> o) : owner(o) { ++liveSequences; }
        ~Alive() {
            --liveSequences;
            ownerAliveAtEnd = owner.get() != nullptr;
        }
    };
};

}  // namespace coretest
