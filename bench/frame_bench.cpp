// The frame loop at fight scale: 1,000 objects with an update, a late update and a fixed update
// component each, plus one component that starts a one-second timed sequence every frame. Reports
// time per frame and heap allocations per frame (allocs_per_frame), which must be 0 once warm.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "RepetitionStats.h"
#include "core/World.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

class Spinner : public engine::Component {
  public:
    void update() override { gameObject().localRotation *= engine::Quat(engine::Vec3(0.f, 0.01f, 0.f)); }
};

class Follower : public engine::Component {
  public:
    void lateUpdate() override { offset = gameObject().localPosition.x * 0.5f + offset * 0.5f; }
    float offset = 0.f;
};

class Drifter : public engine::Component {
  public:
    void fixedUpdate() override { gameObject().localPosition.x += 0.001f; }
};

// Keeps about 60 sequences alive at once; after warm-up their frames come from the pool.
class Pulser : public engine::Component {
  public:
    void update() override { startSequence(pulse()); }
    engine::Task pulse() {
        ++pulses;
        co_await engine::wait(1.0);
        --pulses;
    }
    std::int64_t pulses = 0;
};

void BM_Frame(benchmark::State& state) {
    const std::uint64_t setUpStart = testsupport::totalAllocations();
    engine::World world;
    const int objects = static_cast<int>(state.range(0));
    for (int k = 0; k < objects; ++k) {
        engine::GameObject* o = world.createObject("Fighter");
        o->addComponent<Spinner>();
        o->addComponent<Follower>();
        o->addComponent<Drifter>();
        world.awaken(o);
    }
    engine::GameObject* pulseObject = world.createObject("Pulse");
    auto* pulser = pulseObject->addComponent<Pulser>();
    world.awaken(pulseObject);

    // Warm-up: two seconds, so the sequence pool and every list reach their steady size.
    for (int k = 0; k < 120; ++k) world.frame(kFrame);
    // Building the scene allocates; reporting it shows that the counter is live.
    const std::uint64_t setUpAllocations = testsupport::totalAllocations() - setUpStart;

    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = testsupport::totalAllocations();
        world.frame(kFrame);
        allocations += testsupport::totalAllocations() - before;
    }
    benchmark::DoNotOptimize(pulser->pulses);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["setup_allocs"] = static_cast<double>(setUpAllocations);
    state.counters["live_sequences"] = static_cast<double>(world.routineCount());
    state.counters["objects"] = static_cast<double>(world.objects().size());
}

BENCHMARK(BM_Frame)->Arg(1000)->Unit(benchmark::kMicrosecond)->ComputeStatistics("max", benchstats::largest);

}  // namespace

BENCHMARK_MAIN();
