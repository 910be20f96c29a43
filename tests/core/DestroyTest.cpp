// Deferred destruction and weak references.
#include <gtest/gtest.h>

#include "Stage.h"
#include "core/Ref.h"

using namespace coretest;
using engine::GameObject;
using engine::Ref;

namespace {

// A's own update hook destroys its parent object, so the rest of that frame shows what a pending
// destroy still allows.
TEST(Destroy, InsideUpdateIsDeferredToTheEndOfTheFrame) {
    Stage s;
    GameObject* parent = s.object("Hero", {"A"});
    GameObject* child = s.object("Sword", {"C"}, parent);
    s.world.awaken(parent);
    s.live("Other", {"B"});
    s.tick();
    // Empties the log of the load and first-frame callbacks, so the string compared below holds
    // exactly one frame.
    Probe::take();

    // Taken while both objects are alive; after the tick the raw pointers dangle, and only these
    // can be asked whether their target is gone.
    Ref<GameObject> heroRef(parent), swordRef(child);
    Ref<Probe> probeRef(s.probe(parent)), childProbeRef(s.probe(child));
    bool findableInLate = false;
    s.probe(parent)->on(Cb::Update, [&] { s.world.destroy(parent); });
    // Another component, later in the frame, still reaches the object.
    s.probe(s.world.findByName("Other"))->on(Cb::Late, [&] {
        findableInLate = s.world.findByName("Hero") == parent && s.world.findByPath("Hero/Sword") == child;
    });
    s.tick();

    EXPECT_TRUE(findableInLate);
    // C and B still get update and late after the destroy call. At the end of the frame both
    // disables come before either destroy, parent first in each pass.
    EXPECT_EQ(Probe::take(),
              "A:fixed C:fixed B:fixed A:update C:update B:update A:late C:late B:late A:disable C:disable "
              "A:destroy C:destroy");
    EXPECT_EQ(s.world.findByName("Hero"), nullptr);
    EXPECT_EQ(s.world.findByPath("Hero/Sword"), nullptr);
    EXPECT_FALSE(heroRef);
    EXPECT_FALSE(swordRef);
    EXPECT_EQ(probeRef.get(), nullptr);
    EXPECT_EQ(childProbeRef.get(), nullptr);
    EXPECT_EQ(s.world.objects().size(), 1u);
    s.tick();
    EXPECT_EQ(Probe::take(), "B:fixed B:update B:late");
}

// The slots of destroyed objects are handed out again; a reference kept from before reads empty,
// never the slot's next owner.
TEST(Destroy, RefsStayEmptyWhenTheirSlotsAreReused) {
    Stage s;
    GameObject* old = s.live("Old", {"A"});
    // Copied out now, because `old` can't be read once the tick has freed it.
    const engine::Handle oldHandle = old->handle();
    Ref<GameObject> oldRef(old);
    Ref<Probe> oldProbe(s.probe(old));
    s.world.destroy(old);
    s.tick();
    Probe::take();

    bool reused = false;
    for (int k = 0; k < 4; ++k) {
        GameObject* next = s.live("Next" + std::to_string(k), {"B"});
        // Either the new object or its probe may land on the old index, so both are compared.
        reused = reused || next->handle().index == oldHandle.index ||
                 s.probe(next)->handle().index == oldHandle.index;
    }
    // With no slot reused, the empty refs below would prove nothing about telling owners apart.
    ASSERT_TRUE(reused) << "the case needs a reused slot";
    EXPECT_EQ(oldRef.get(), nullptr);
    EXPECT_EQ(oldProbe.get(), nullptr);
    EXPECT_EQ(engine::HandleTable::resolve(oldHandle), nullptr);
}

TEST(Destroy, TwiceInOneFrameRunsCallbacksOnce) {
    Stage s;
    GameObject* o = s.live("O", {"A"});
    Probe::take();
    s.world.destroy(o);
    s.world.destroy(o);
    s.tick();
    // The start appears because no frame had run before the destroys: an object already marked
    // still gets its whole first frame, then one disable and one destroy.
    EXPECT_EQ(Probe::take(), "A:start A:fixed A:update A:late A:disable A:destroy");
}

TEST(Destroy, InactiveObjectIsNotDisabledAgain) {
    Stage s;
    GameObject* loadedThenOff = s.live("Off", {"A"});
    // Its disable callback fires here and is dropped by the take below, leaving destroy as the
    // only line expected.
    loadedThenOff->setActive(false);
    GameObject* neverLoaded = s.object("Never", {"N"}, nullptr, false);
    s.world.awaken(neverLoaded);
    Probe::take();
    Ref<GameObject> neverRef(neverLoaded);
    s.world.destroy(loadedThenOff);
    s.world.destroy(neverLoaded);
    s.tick();
    // Loaded components get their destroy callback; a never-loaded one gets nothing.
    EXPECT_EQ(Probe::take(), "A:destroy");
    // Getting no callback doesn't spare the object: it is removed all the same.
    EXPECT_FALSE(neverRef);
}

}  // namespace
