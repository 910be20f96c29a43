// Registration order: a type may be registered before the types and enumerations its fields name,
// as component references already allow.
#include <gtest/gtest.h>

#include "core/World.h"
#include "reflect/Registry.h"
#include "reflect/ValueText.h"

namespace {

enum class Mood { Calm = 1, Angry = 2 };
struct LaterTarget : engine::Component {};

struct EarlyType : engine::Component {
    Mood mood = Mood::Calm;
    engine::Ref<LaterTarget> target;
    static void reflect(engine::TypeBuilder<EarlyType>& t) {
        t.field("Mood", &EarlyType::mood).field("Target", &EarlyType::target);
    }
};

class RegisteredFirst : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        type = engine::Registry::get().add<EarlyType>("EarlyType");
        engine::Registry::get().add<LaterTarget>("LaterTarget");
        engine::Registry::get().addEnum<Mood>("Mood", {"Calm", "Angry"}, {1, 2});
    }
    inline static const engine::TypeInfo* type = nullptr;
    engine::World world;
};

TEST_F(RegisteredFirst, ComponentRefTypeIsFilledInLater) {
    EXPECT_EQ(type->findField("Target")->refType, "LaterTarget");
}

// The field keeps the enumeration it saw at registration (none), so names cannot be read or listed.
TEST_F(RegisteredFirst, EnumerationRegisteredLaterIsKnownToTheField) {
    const engine::FieldInfo* f = type->findField("Mood");
    engine::Value v;
    std::string error;
    EXPECT_TRUE(engine::parseValue("Angry", *f, world, v, error)) << error;
    EXPECT_EQ(v.i, 2);
}

}  // namespace
