// World poses are remembered between reads: every way the local values up the chain can change
// must show at once, bit for bit as if made afresh.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "core/World.h"

using engine::GameObject;
using engine::Mat4;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;

namespace {

// The pose made from scratch, the way the remembered one must come out.
Mat4 freshMatrix(const GameObject& o) {
    Mat4 local = glm::translate(Mat4(1.f), o.localPosition) * glm::mat4_cast(o.localRotation) *
                 glm::scale(Mat4(1.f), o.localScale);
    return o.parent() ? freshMatrix(*o.parent()) * local : local;
}
Quat freshRotation(const GameObject& o) {
    return o.parent() ? freshRotation(*o.parent()) * o.localRotation : o.localRotation;
}
Vec3 freshPosition(const GameObject& o) {
    return o.parent() ? Vec3(freshMatrix(*o.parent()) * Vec4(o.localPosition, 1.f)) : o.localPosition;
}

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

struct Chain {
    engine::World world;
    GameObject* root = world.createObject("Root");
    GameObject* arm = world.createObject("Arm", root);
    GameObject* hand = world.createObject("Hand", arm);
    Chain() {
        root->localPosition = Vec3(1.f, 2.f, 3.f);
        arm->localRotation = glm::angleAxis(0.7f, Vec3(0.f, 1.f, 0.f));
        arm->localScale = Vec3(2.f, 1.f, 1.f);
        hand->localPosition = Vec3(0.5f, 0.f, 0.25f);
    }
    void expectFresh(const char* after) const {
        for (const GameObject* o : {root, arm, hand}) {
            SCOPED_TRACE(std::string(after) + ": " + o->name());
            EXPECT_TRUE(sameBits(o->localToWorld(), freshMatrix(*o)));
            EXPECT_TRUE(sameBits(o->position(), freshPosition(*o)));
            EXPECT_TRUE(sameBits(o->rotation(), freshRotation(*o)));
        }
    }
};

TEST(WorldPose, FollowsEveryChangeUpTheChain) {
    const struct {
        const char* name;
        std::function<void(Chain&)> change;
    } cases[] = {
        {"root moved", [](Chain& c) { c.root->localPosition.x += 4.f; }},
        {"root turned", [](Chain& c) { c.root->localRotation = glm::angleAxis(0.3f, Vec3(1.f, 0.f, 0.f)); }},
        {"arm scaled", [](Chain& c) { c.arm->localScale.z = 3.f; }},
        {"hand placed by world position", [](Chain& c) { c.hand->setPosition(Vec3(7.f, 1.f, -2.f)); }},
        {"arm turned by world rotation",
         [](Chain& c) { c.arm->setRotation(glm::angleAxis(1.1f, Vec3(0.f, 0.f, 1.f))); }},
        {"negative zero", [](Chain& c) { c.hand->localPosition.y = -0.f; }},
        {"hand kept alive (a root now)", [](Chain& c) { c.hand->setKeepAlive(true); }},
    };
    for (const auto& k : cases) {
        Chain c;
        c.expectFresh("before");  // every pose read once, so each is remembered
        k.change(c);
        c.expectFresh(k.name);
    }
}

TEST(WorldPose, StampMovesOnOnlyWhenThePoseMay) {
    Chain c;
    const std::uint64_t first = c.hand->poseStamp();
    c.hand->localPosition = c.hand->localPosition;  // the same value written again
    EXPECT_EQ(c.hand->poseStamp(), first);
    c.root->localPosition.y += 1.f;  // an ancestor moved
    const std::uint64_t second = c.hand->poseStamp();
    EXPECT_NE(second, first);
    EXPECT_EQ(c.hand->poseStamp(), second);
}

// A freeze trusts every pose it has checked until it ends, nested in another or not: a move made
// after it shows at once.
TEST(WorldPose, AFreezeEndsWithItsScope) {
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "inside an outer freeze" : "alone");
        Chain c;
        std::uint64_t frozen = 0;
        {
            std::optional<GameObject::PoseFreeze> outer;
            if (nested) outer.emplace();
            {
                const GameObject::PoseFreeze freeze;
                frozen = c.hand->poseStamp();
                EXPECT_EQ(c.hand->poseStamp(), frozen);
            }
            EXPECT_EQ(c.hand->poseStamp(), frozen);
        }
        c.root->localPosition.x += 4.f;
        EXPECT_NE(c.hand->poseStamp(), frozen);
        c.expectFresh("moved after the freeze");
    }
}

}  // namespace
