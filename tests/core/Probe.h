// A component that writes every callback it gets into one shared trace ("A:loaded A:enable ..."),
// so a lifecycle test reads as the sequence it expects. Hooks let a case act from inside a callback.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/Component.h"
#include "reflect/Registry.h"

namespace coretest {

enum class Cb { Loaded, Enable, Start, Update, Fixed, Late, Disable, Destroy, Count };

class Probe : public engine::Component {
  public:
    inline static std::string trace;
    static void note(std::string_view entry) {
        if (!trace.empty()) trace += ' ';
        trace += entry;
    }
    // Separates the steps of a case: "A:loaded A:enable | A:start ...".
    static void mark() { note("|"); }
    static std::string take() { return std::exchange(trace, {}); }

    static void reflect(engine::TypeBuilder<Probe>& t) {
        t.op("Ping", &Probe::Ping);
        t.op("Hit", &Probe::Hit);
    }
    // Registered once per test binary; later calls return the same description.
    static const engine::TypeInfo* registerType() {
        static const engine::TypeInfo* info = engine::Registry::get().add<Probe>("Probe");
        return info;
    }

    std::string id = "A";
    int fixedSteps = 0;
    bool quietFrames = false;  // leave update/fixed/late out of the trace (long runs)
    std::array<std::function<void()>, static_cast<std::size_t>(Cb::Count)> hooks;
    void on(Cb cb, std::function<void()> f) { hooks[static_cast<std::size_t>(cb)] = std::move(f); }

    void onLoaded() override { record(Cb::Loaded, "loaded"); }
    void onEnable() override { record(Cb::Enable, "enable"); }
    void start() override { record(Cb::Start, "start"); }
    void update() override { record(Cb::Update, "update", quietFrames); }
    void fixedUpdate() override {
        ++fixedSteps;
        record(Cb::Fixed, "fixed", quietFrames);
    }
    void lateUpdate() override { record(Cb::Late, "late", quietFrames); }
    void onDisable() override { record(Cb::Disable, "disable"); }
    void onDestroy() override { record(Cb::Destroy, "destroy"); }

    void Ping() { note(id + ":Ping"); }
    void Hit(std::int32_t amount) { note(id + ":Hit " + std::to_string(amount)); }

  private:
    void record(Cb cb, const char* what, bool quiet = false) {
        if (!quiet) note(id + ":" + what);
        if (auto& h = hooks[static_cast<std::size_t>(cb)]) h();
    }
};

}  // namespace coretest
