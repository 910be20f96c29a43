// Shared by the animation tests: a sink that records events with the time they arrived, and a
// loader that fails the test with the loader's own message.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "anim/Animator.h"
#include "anim/ControllerLoader.h"
#include "anim/Skeleton.h"

namespace animtest {

struct RecordingSink : engine::anim::EventSink {
    std::vector<std::pair<std::string, float>> events;  // name, clock when delivered
    float clock = 0.0f;

    void onAnimEvent(std::string_view name) override { events.emplace_back(std::string(name), clock); }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.first);
        return out;
    }
};

// Steps `seconds` of game time in frames of `dt`, keeping the sink's clock.
inline void run(engine::anim::Animator& animator, RecordingSink& sink, float seconds, float dt = 0.01f) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) {
        sink.clock += dt;
        animator.update(dt, sink);
    }
}

inline std::shared_ptr<const engine::anim::AnimController> parseOrFail(const std::string& text) {
    auto result = engine::anim::parseController(text, "test.json");
    EXPECT_TRUE(result.ok()) << result.error;
    return result.controller;
}

inline std::string contentPath(const std::string& relative) {
    return std::string(BRAWLER_CONTENT_DIR) + "/" + relative;
}

// The content's rig, in use before any test: controllers name its bones.
struct RigEnvironment : ::testing::Environment {
    void SetUp() override {
        engine::anim::Skeleton rig;
        std::string error;
        ASSERT_TRUE(engine::anim::loadSkeletonFile(contentPath("anim/skeleton.json"), rig, error)) << error;
        engine::anim::useSkeleton(std::move(rig));
    }
};
inline ::testing::Environment* const kRigEnvironment =
    ::testing::AddGlobalTestEnvironment(new RigEnvironment);

// A bone's index in the rig by its name.
inline std::size_t bone(std::string_view name) {
    const int i = engine::anim::skeleton().find(name);
    EXPECT_NE(i, engine::anim::kNoBone) << name;
    return i < 0 ? 0 : static_cast<std::size_t>(i);
}

}  // namespace animtest
