// A component with a field of every kind and an operation of every argument kind; its operations
// write what they got into one shared trace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "reflect/Registry.h"

namespace reflecttest {

// The numbers leave a gap, so Strike sits at position 1 but has the value 3, and mixing up
// position and value shows.
enum class Stance { Guard = 0, Strike = 3 };

class Sample : public engine::Component {
  public:
    // Shared by all instances and only ever appended to here, so a caller that wants a fresh trace
    // has to clear it first.
    inline static std::string trace;
    // Puts one space between entries and none before the first: "A:Reset" followed by "A:Add 2"
    // reads "A:Reset A:Add 2".
    static void note(const std::string& entry) {
        if (!trace.empty()) trace += ' ';
        trace += entry;
    }

    std::int32_t Count = 0;
    float Speed = 0.f;
    bool Armed = false;
    std::string Label;
    engine::Vec3 Offset{0.f};
    Stance Pose = Stance::Guard;
    engine::Ref<engine::GameObject> Target;
    engine::Ref<Sample> Partner;
    std::vector<std::string> Names;
    std::vector<float> Speeds;
    std::vector<std::int32_t> Counts;
    std::vector<engine::Ref<engine::GameObject>> Waypoints;
    engine::Event OnHit;
    // Public in C++; what marks it as private is the Access::Private passed along in reflect().
    std::int32_t secret = 0;

    static void reflect(engine::TypeBuilder<Sample>& t) {
        t.field("Count", &Sample::Count)
            .field("Speed", &Sample::Speed)
            .field("Armed", &Sample::Armed)
            .field("Label", &Sample::Label)
            .field("Offset", &Sample::Offset)
            .field("Pose", &Sample::Pose)
            .field("Target", &Sample::Target)
            .field("Partner", &Sample::Partner)
            .field("Names", &Sample::Names)
            .field("Speeds", &Sample::Speeds)
            .field("Counts", &Sample::Counts)
            .field("Waypoints", &Sample::Waypoints)
            .field("OnHit", &Sample::OnHit)
            .field("secret", &Sample::secret, engine::Access::Private);
        t.op("Reset", &Sample::Reset)
            .op("Add", &Sample::Add)
            .op("Scale", &Sample::Scale)
            .op("Absorb", &Sample::Absorb);
    }
    // Registered once per test binary (the enumeration first, as the app does).
    static const engine::TypeInfo* registerType() {
        // The static local runs the lambda on the first call alone; later calls return the same
        // pointer without registering again.
        static const engine::TypeInfo* info = [] {
            // Names and numbers pair up by position, Guard with 0 and Strike with 3, and must
            // follow Stance when it changes.
            engine::Registry::get().addEnum<Stance>("Stance", {"Guard", "Strike"}, {0, 3});
            return engine::Registry::get().add<Sample>("Sample");
        }();
        return info;
    }

    void Reset() { note(gameObject().name() + ":Reset"); }
    void Add(std::int32_t n) { note(gameObject().name() + ":Add " + std::to_string(n)); }
    // std::to_string writes six decimals and the cut keeps four characters, sign and point
    // included: 1.5 becomes "1.50", -1.5 becomes "-1.5".
    void Scale(float f) { note(gameObject().name() + ":Scale " + std::to_string(f).substr(0, 4)); }
    // A null argument is accepted and traced as "null".
    void Absorb(Sample* from) {
        note(gameObject().name() + ":Absorb " + (from ? from->gameObject().name() : "null"));
    }
};

}  // namespace reflecttest
