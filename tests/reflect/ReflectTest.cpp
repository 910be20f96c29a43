// Fields through Value and text, operations through OpInfo, event bindings.
#include <gtest/gtest.h>

#include "Sample.h"
#include "core/Log.h"
#include "core/World.h"
#include "reflect/ValueText.h"

using namespace reflecttest;
using engine::GameObject;
using engine::Value;

namespace {

// "Arena" holds a Sample with a child "Post"; "Plain" has no Sample.
class Reflect : public ::testing::Test {
  protected:
    // Sample::trace is static and would still hold the calls of an earlier test, so it is cleared.
    // The objects are awakened last, once the Sample is attached to Arena.
    void SetUp() override {
        type = Sample::registerType();
        Sample::trace.clear();
        engine::setLogStderrEnabled(false);
        arena = world.createObject("Arena");
        post = world.createObject("Post", arena);
        plain = world.createObject("Plain");
        sample = static_cast<Sample*>(engine::Registry::get().create(*type, *arena));
        for (GameObject* o : {arena, plain}) world.awaken(o);
    }
    // The name must be registered: EXPECT_NE reports a miss but does not leave the function, and
    // the pointer is dereferenced next.
    const engine::FieldInfo& field(const char* name) {
        const engine::FieldInfo* f = type->findField(name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }
    // Text -> Value -> component -> Value -> text.
    std::string roundTrip(const char* fieldName, const char* text) {
        const engine::FieldInfo& f = field(fieldName);
        Value v;
        std::string error;
        // The failure texts match no expected value in the tables, so a failed step shows up with
        // its reason in the comparison.
        if (!engine::parseValue(text, f, world, v, error)) return "parse error: " + error;
        if (!f.set(*sample, v)) return "refused";
        return engine::formatValue(f.get(*sample));
    }
    std::string parseError(const char* fieldName, const char* text) {
        Value v;
        std::string error;
        if (engine::parseValue(text, field(fieldName), world, v, error)) return "accepted";
        return error;
    }

    engine::World world;
    const engine::TypeInfo* type = nullptr;
    GameObject *arena = nullptr, *post = nullptr, *plain = nullptr;
    Sample* sample = nullptr;
};

TEST_F(Reflect, RegistryDescribesTheType) {
    EXPECT_EQ(engine::Registry::get().find("Sample"), type);
    EXPECT_EQ(engine::Registry::get().find("Nothing"), nullptr);
    EXPECT_EQ(sample->type(), type);
    EXPECT_EQ(field("Partner").refType, "Sample");
    EXPECT_EQ(field("Partner").kind, engine::FieldKind::ComponentRef);
    EXPECT_TRUE(field("Names").array);
    EXPECT_FALSE(field("Label").array);
    EXPECT_EQ(field("OnHit").kind, engine::FieldKind::Event);
    EXPECT_FALSE(field("secret").isPublic);
    EXPECT_EQ(type->findOp("Nothing"), nullptr);
}

TEST_F(Reflect, FieldsRoundTripThroughText) {
    // expected differs from text where printing normalises: +5 gives 5, -0 gives 0, and uneven
    // spaces in a vector or array become regular. Objects are written as paths from the root, as
    // in Arena/Post, and null stands for an empty reference.
    struct Case {
        const char* field;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"Count", "42", "42"},
        {"Count", "-7", "-7"},
        {"Count", "+5", "5"},
        {"Speed", "0.8", "0.8"},
        {"Speed", "80", "80"},
        {"Speed", "-20", "-20"},
        {"Speed", "0.1", "0.1"},
        {"Speed", "-0", "0"},
        {"Armed", "true", "true"},
        {"Armed", "false", "false"},
        {"Label", "Red Door", "Red Door"},
        {"Offset", "1 2 3", "1 2 3"},
        {"Offset", " 0.5  -1 2.25 ", "0.5 -1 2.25"},
        {"Pose", "Strike", "Strike"},
        {"Target", "Arena/Post", "Arena/Post"},
        {"Target", "null", "null"},
        {"Partner", "Arena", "Arena"},
        {"Partner", "null", "null"},
        {"Names", "[a, b, c]", "[a, b, c]"},
        {"Names", "[]", "[]"},
        {"Speeds", "[0.8, 80, -20]", "[0.8, 80, -20]"},
        {"Counts", "[1,2 , 3]", "[1, 2, 3]"},
        {"Waypoints", "[Arena, Arena/Post, null]", "[Arena, Arena/Post, null]"},
    };
    for (const Case& c : cases) EXPECT_EQ(roundTrip(c.field, c.text), c.expected) << c.field << " " << c.text;
}

TEST_F(Reflect, BadTextIsRefusedWithAReason) {
    // 99999999999 is well formed but exceeds 2147483647, the largest 32-bit int, while nan and inf
    // are refused for a float although C parsers accept them. Plain exists, but Partner needs an
    // object that has a Sample.
    struct Case {
        const char* field;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"Count", "4.5", "bad integer '4.5'"},
        {"Count", "", "bad integer ''"},
        {"Count", "99999999999", "bad integer '99999999999'"},
        {"Speed", "fast", "bad number 'fast'"},
        {"Speed", "nan", "bad number 'nan'"},
        {"Speed", "inf", "bad number 'inf'"},
        {"Armed", "yes", "bad boolean 'yes' (true or false)"},
        {"Offset", "1 2", "a vector needs three numbers: x y z"},
        {"Offset", "1 2 3 4", "a vector needs three numbers: x y z"},
        {"Offset", "1 x 3", "bad number 'x' in vector"},
        {"Pose", "Fly", "unknown value 'Fly' (one of Guard Strike)"},
        {"Target", "Nowhere", "no object 'Nowhere'"},
        {"Partner", "Plain", "object 'Plain' has no Sample"},
        {"Names", "a, b", "an array is written [a, b, c]"},
        {"Counts", "[1, x]", "bad integer 'x'"},
        {"OnHit", "anything", "an event cannot be set from text"},
    };
    for (const Case& c : cases) EXPECT_EQ(parseError(c.field, c.text), c.error) << c.field << " " << c.text;
}

TEST_F(Reflect, SetRefusesValuesOfTheWrongKind) {
    // These calls bypass the text parser, so set() itself must check the kind held by the Value.
    // Text "3" does not become an integer, 1 does not become true, and a component handle does not
    // stand in for an object.
    EXPECT_FALSE(field("Count").set(*sample, Value::ofString("3")));
    EXPECT_FALSE(field("Armed").set(*sample, Value::ofInt(1)));
    EXPECT_FALSE(field("Offset").set(*sample, Value::ofFloat(1.f)));
    EXPECT_FALSE(field("Target").set(*sample, Value::ofComponent(sample->handle())));
    EXPECT_FALSE(field("Names").set(*sample, Value::ofString("a")));
    // An int is a fine float.
    EXPECT_TRUE(field("Speed").set(*sample, Value::ofInt(3)));
    EXPECT_EQ(sample->Speed, 3.f);
}

TEST_F(Reflect, ComponentRefOfAnotherTypeIsRefused) {
    // A component of this type must be told from a Sample by its handle alone. The Sample that
    // follows is accepted, even though it then refers to itself.
    struct Other : engine::Component {};
    auto* other = plain->addComponent<Other>();
    EXPECT_FALSE(field("Partner").set(*sample, Value::ofComponent(other->handle())));
    EXPECT_TRUE(field("Partner").set(*sample, Value::ofComponent(sample->handle())));
    EXPECT_EQ(sample->Partner.get(), sample);
}

TEST_F(Reflect, ReferencesReadNullOnceTheTargetIsDestroyed) {
    GameObject* rival = world.createObject("Rival");
    auto* rivalSample = static_cast<Sample*>(engine::Registry::get().create(*type, *rival));
    world.awaken(rival);
    sample->Target = rival;
    sample->Partner = rivalSample;
    sample->Waypoints = {rival, post};
    EXPECT_EQ(engine::formatValue(field("Target").get(*sample)), "Rival");
    EXPECT_EQ(engine::formatValue(field("Partner").get(*sample)), "Rival");
    world.destroy(rival);
    world.frame(0.02f);
    EXPECT_EQ(engine::formatValue(field("Target").get(*sample)), "null");
    EXPECT_EQ(engine::formatValue(field("Partner").get(*sample)), "null");
    // The array keeps its length: the destroyed Rival reads as null in its place and Post stays
    // second.
    EXPECT_EQ(engine::formatValue(field("Waypoints").get(*sample)), "[null, Arena/Post]");
}

TEST_F(Reflect, FloatsPrintInShortestForm) {
    // The text is the shortest that reads back as the same float: 0.8f prints without the extra
    // digits its double value would show, and one third needs eight digits. Minus zero loses its
    // sign.
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {{0.8f, "0.8"}, {80.f, "80"}, {-20.f, "-20"},
                          {0.f, "0"},    {-0.f, "0"},  {1.f / 3.f, "0.33333334"}};
    for (const Case& c : cases) EXPECT_EQ(engine::formatFloat(c.value), c.text);
}

TEST_F(Reflect, EnumValueWithoutANamePrintsAsItsNumber) {
    // The names are Guard and Strike, so 7 has none, and its number is printed instead of an empty
    // text.
    sample->Pose = static_cast<Stance>(7);
    EXPECT_EQ(engine::formatValue(field("Pose").get(*sample)), "7");
}

TEST_F(Reflect, OperationsOfEveryArgumentKind) {
    GameObject* other = world.createObject("Other");
    auto* from = static_cast<Sample*>(engine::Registry::get().create(*type, *other));
    // An OpArg holds an int, a float and a component side by side; the operation's kind decides
    // which one counts, and the rest are 0 or null. The last row's null component must reach
    // Absorb as such.
    struct Case {
        const char* op;
        engine::ArgKind kind;
        engine::OpArg arg;
    };
    const Case cases[] = {
        {"Reset", engine::ArgKind::None, {}},
        {"Add", engine::ArgKind::Int, {3, 0.f, nullptr}},
        {"Scale", engine::ArgKind::Float, {0, 0.5f, nullptr}},
        {"Absorb", engine::ArgKind::Component, {0, 0.f, from}},
        {"Absorb", engine::ArgKind::Component, {0, 0.f, nullptr}},
    };
    for (const Case& c : cases) {
        const engine::OpInfo* op = type->findOp(c.op);
        ASSERT_NE(op, nullptr) << c.op;
        EXPECT_EQ(op->arg, c.kind) << c.op;
        op->call(*sample, c.arg);
    }
    EXPECT_EQ(Sample::trace, "Arena:Reset Arena:Add 3 Arena:Scale 0.50 Arena:Absorb Other Arena:Absorb null");
}

TEST_F(Reflect, EventBindingsCallTheirTargetsThenListeners) {
    GameObject* door = world.createObject("Door");
    auto* doorSample = static_cast<Sample*>(engine::Registry::get().create(*type, *door));
    GameObject* gone = world.createObject("Gone");
    engine::Registry::get().create(*type, *gone);
    for (GameObject* o : {door, gone}) world.awaken(o);

    engine::Event& onHit = sample->OnHit;
    // The number in a binding is the operation's fixed argument: Add gets 5, and Scale gets 2 as a
    // float, logged as 2.00. Absorb takes the component passed to invoke() instead, so its 0 is
    // not used.
    onHit.addBinding({door->handle(), type, type->findOp("Add"), 5, "Door"});
    onHit.addBinding({gone->handle(), type, type->findOp("Reset"), 0, "Gone"});
    onHit.addBinding({door->handle(), type, type->findOp("Absorb"), 0, "Door"});
    onHit.addBinding({plain->handle(), type, type->findOp("Reset"), 0, "Plain"});  // no Sample there
    onHit.addBinding({door->handle(), type, type->findOp("Scale"), 2, "Door"});
    onHit.addListener([] { Sample::note("listener"); });
    // Five bindings and one listener: the binding to Plain counts although it has no Sample to
    // call.
    EXPECT_EQ(onHit.listenerCount(), 6u);

    // Calls follow the order of adding, with the listener after the bindings. Plain's binding is
    // passed over without stopping the Scale behind it.
    onHit.invoke(doorSample);
    EXPECT_EQ(Sample::trace, "Door:Add 5 Gone:Reset Door:Absorb Door Door:Scale 2.00 listener");

    Sample::trace.clear();
    // Gone's binding is not removed by hand, yet its call must drop out while the others keep
    // their order. Absorb now logs Arena, as invoke() is given sample instead of doorSample.
    world.destroy(gone);
    world.frame(0.02f);
    onHit.invoke(sample);
    EXPECT_EQ(Sample::trace, "Door:Add 5 Door:Absorb Arena Door:Scale 2.00 listener");
}

TEST_F(Reflect, EventFieldReachesTheEvent) {
    // The field hands out the component's own event and no copy, so a binding added through the
    // field is one that OnHit.invoke() runs.
    EXPECT_EQ(field("OnHit").event(*sample), &sample->OnHit);
}

}  // namespace
