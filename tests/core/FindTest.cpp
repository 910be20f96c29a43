// Find by name, tag, path and component type.
#include <gtest/gtest.h>

#include "Stage.h"

using namespace coretest;
using engine::GameObject;

namespace {

// Load order: an inactive "Enemy", an active one with a disabled probe, another active one, and an
// inactive parent whose child is active itself but not in the hierarchy.
class Find : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* hidden = s.object("Enemy", {"e1"}, nullptr, false);
        GameObject* second = s.object("Enemy", {"e2"});
        GameObject* third = s.object("Enemy", {"e3"});
        GameObject* box = s.object("Box", {}, nullptr, false);
        GameObject* lid = s.object("Lid", {"lid"}, box);
        for (GameObject* o : {hidden, second, third}) o->setTag("Foe");
        for (GameObject* o : {hidden, second, third, box}) s.world.awaken(o);
        Stage::probe(second)->setEnabled(false);
        lid->setTag("Cover");
    }
    static std::string idOf(const GameObject* o) {
        if (!o) return "none";
        return o->components().empty() ? o->name() : Stage::probe(const_cast<GameObject*>(o))->id;
    }
    Stage s;
};

TEST_F(Find, FirstActiveInLoadOrder) {
    EXPECT_EQ(idOf(s.world.findByName("Enemy")), "e2");
    EXPECT_EQ(idOf(s.world.findByTag("Foe")), "e2");
    EXPECT_EQ(idOf(s.world.findByName("Lid")), "none");
    EXPECT_EQ(idOf(s.world.findByTag("Cover")), "none");
    EXPECT_EQ(idOf(s.world.findByTag("")), "none");
    EXPECT_EQ(idOf(s.world.findByName("Nobody")), "none");
}

TEST_F(Find, ByPathIncludesInactive) {
    EXPECT_EQ(idOf(s.world.findByPath("Box/Lid")), "lid");
    EXPECT_EQ(idOf(s.world.findByPath("Box")), "Box");
    EXPECT_EQ(idOf(s.world.findByPath("Box/Nothing")), "none");
    EXPECT_EQ(idOf(s.world.findByPath("Lid")), "none");  // not a root
}

TEST_F(Find, ComponentTypeSkipsInactiveAndDisabled) {
    EXPECT_EQ(s.world.findComponent<Probe>()->id, "e3");
    EXPECT_EQ(static_cast<Probe*>(s.world.findComponent(Probe::registerType()))->id, "e3");
    EXPECT_EQ(static_cast<Probe*>(s.world.findComponent(Probe::registerType(), false))->id, "e1");
    s.world.findByPath("Box")->setActive(true);
    s.world.destroy(s.world.findByName("Enemy"));  // e2's object: destroyed, e3 stays first
    s.frames(1);
    EXPECT_EQ(idOf(s.world.findByName("Enemy")), "e3");
    EXPECT_EQ(idOf(s.world.findByName("Lid")), "lid");
}

// getComponent remembers its answer per type: a component added later must still be found, and the
// first of a type stays the first.
TEST_F(Find, ComponentOfAnObjectFollowsComponentsAddedLater) {
    GameObject* o = s.object("Mixed", {});
    EXPECT_EQ(o->getComponent<Probe>(), nullptr);
    o->addComponent<Sequencer>();
    EXPECT_EQ(o->getComponent<Probe>(), nullptr);
    Probe* first = o->addComponent<Probe>();
    EXPECT_EQ(o->getComponent<Probe>(), first);
    o->addComponent<Probe>();
    EXPECT_EQ(o->getComponent<Probe>(), first);
    EXPECT_EQ(o->getComponent<engine::Component>(), o->components().front().get());
    EXPECT_NE(o->getComponent<Sequencer>(), nullptr);
}

struct Clock : engine::System {};
struct Alarm : Clock {};

// Systems are looked up by class and the answer kept: adding or removing one must show at once,
// and a system is found by a class it derives from.
TEST_F(Find, SystemsFollowAddingAndRemoving) {
    EXPECT_EQ(s.world.system<Clock>(), nullptr);
    Alarm alarm;
    s.world.addSystem(&alarm);
    EXPECT_EQ(s.world.system<Clock>(), &alarm);
    EXPECT_EQ(s.world.system<Alarm>(), &alarm);
    Clock clock;
    s.world.addSystem(&clock);
    EXPECT_EQ(s.world.system<Clock>(), &clock);  // its own class before a derived one
    s.world.removeSystem(&clock);
    s.world.removeSystem(&alarm);
    EXPECT_EQ(s.world.system<Clock>(), nullptr);
    EXPECT_EQ(s.world.system<Alarm>(), nullptr);
}

}  // namespace
