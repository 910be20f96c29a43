// Fields read and written through accessors: the component keeps its own invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/World.h"
#include "reflect/Registry.h"
#include "reflect/ValueText.h"

namespace {

// Registers accessors rather than member addresses, so a value written through the registry passes
// through setFill or setMarks.
class Gauge : public engine::Component {
  public:
    float fill() const { return fill_; }
    // The clamp sits in the setter, so a value set through reflection is held to the range too:
    // 1.5 is stored as 1 and -3 as 0.
    void setFill(float f) { fill_ = std::clamp(f, 0.f, 1.f); }
    std::vector<float> marks() const { return marks_; }
    void setMarks(std::vector<float> m) { marks_ = std::move(m); }
    static void reflect(engine::TypeBuilder<Gauge>& t) {
        t.property("Fill", &Gauge::fill, &Gauge::setFill).property("Marks", &Gauge::marks, &Gauge::setMarks);
    }

  private:
    float fill_ = 0.f;
    std::vector<float> marks_;
};

class Property : public ::testing::Test {
  protected:
    void SetUp() override {
        // SetUp runs again for each test, but the static makes the registration happen once per
        // process.
        static const engine::TypeInfo* info = engine::Registry::get().add<Gauge>("Gauge");
        type = info;
        engine::GameObject* o = world.createObject("Gauge");
        gauge = static_cast<Gauge*>(engine::Registry::get().create(*type, *o));
        world.awaken(o);
    }
    // Sends text through parseValue, the setter, the getter and formatValue, so the result is what
    // the component kept, not what was written. The name must be registered, as f is used without
    // a null test.
    std::string roundTrip(const char* name, const char* text) {
        const engine::FieldInfo* f = type->findField(name);
        engine::Value v;
        std::string error;
        if (!engine::parseValue(text, *f, world, v, error)) return "parse error: " + error;
        if (!f->set(*gauge, v)) return "refused";
        return engine::formatValue(f->get(*gauge));
    }
    engine::World world;
    const engine::TypeInfo* type = nullptr;
    Gauge* gauge = nullptr;
};

TEST_F(Property, SetterKeepsTheValueInRange) {
    EXPECT_EQ(roundTrip("Fill", "0.25"), "0.25");
    EXPECT_EQ(roundTrip("Fill", "1.5"), "1");
    EXPECT_EQ(roundTrip("Fill", "-3"), "0");
}

// property() leaves FieldInfo::array unset, so an array property is read as a single element.
TEST_F(Property, ArrayPropertyReadsAsAnArray) {
    EXPECT_TRUE(type->findField("Marks")->array);
    EXPECT_EQ(roundTrip("Marks", "[0.5, 1]"), "[0.5, 1]");
}

}  // namespace
