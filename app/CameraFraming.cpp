#include "app/CameraFraming.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "anim/AnimatorComponent.h"
#include "anim/Rig.h"
#include "combat/HealthScript.h"
#include "console/Console.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/ParseNumber.h"
#include "render/MeshRenderer.h"
#include "render/SkinnedModel.h"

namespace app {
namespace {

using engine::Vec3;

constexpr float kAspect = 16.f / 9.f;
// The player's body as the camera must keep out of it: its capsule (radius 0.4, 1.8 tall) and the
// head above it, with the near plane's reach (0.08).
constexpr float kOwnRadius = 0.48f, kOwnTop = 2.0f;

float segmentDistance(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1) {
    // The closest points of two segments (clamped parameters, the usual two-step solve).
    const Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    const float c = glm::dot(d1, r), b = glm::dot(d1, d2), denom = a * e - b * b;
    float s = denom > 1e-9f ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
    float t = e > 1e-9f ? (b * s + f) / e : 0.f;
    if (t < 0.f || t > 1.f) {
        t = std::clamp(t, 0.f, 1.f);
        s = a > 1e-9f ? std::clamp((b * t - c) / a, 0.f, 1.f) : 0.f;
    }
    return glm::length((p0 + d1 * s) - (q0 + d2 * t));
}

struct View {
    Vec3 eye;
    engine::Quat toLocal;
    float tanHalfY, tanHalfX;
    bool sees(Vec3 p) const {
        const Vec3 q = toLocal * (p - eye);
        return q.z > 0.05f && std::abs(q.x) <= q.z * tanHalfX && std::abs(q.y) <= q.z * tanHalfY;
    }
};

// A fighter as it is drawn this frame: every limb of its skinned model's pose as a capsule in the
// world, from the limb's joint to its tip, as thick as the rig makes it.
struct Body {
    std::array<Vec3, engine::anim::kMaxBones> joint, tip;
    std::array<float, engine::anim::kMaxBones> radius;
    std::size_t bones = 0;
};

// The fighter's bones the measure looks at, found in the rig by name once it is in use.
struct FighterBones {
    std::size_t head, spine, upperArmL, upperArmR;
};

const FighterBones& fighterBones() {
    static const FighterBones bones = [] {
        const auto& rig = engine::anim::skeleton();
        const auto find = [&rig](const char* name) {
            const int i = rig.find(name);
            if (i == engine::anim::kNoBone)
                engine::logf(engine::LogLevel::Error, "framing", "the rig has no bone '%s'", name);
            return i == engine::anim::kNoBone ? std::size_t{0} : static_cast<std::size_t>(i);
        };
        return FighterBones{find("Head"), find("Spine"), find("UpperArmL"), find("UpperArmR")};
    }();
    return bones;
}

Body drawnBody(engine::GameObject& o) {
    Body body{};
    const auto* animator = o.getComponent<engine::anim::AnimatorComponent>();
    const auto* model = o.getComponent<engine::render::SkinnedModel>();
    const engine::Mat4 toWorld = o.localToWorld() * engine::anim::rigToObject(model ? model->height : 1.f);
    const engine::anim::Pose rest{};
    const auto transforms = engine::anim::boneTransforms(animator ? animator->pose() : rest);
    const auto& rig = engine::anim::skeleton();
    body.bones = rig.size();
    const float scale = model ? model->height : 1.f;
    for (std::size_t i = 0; i < body.bones; ++i) {
        body.joint[i] = Vec3(toWorld * (transforms[i] * glm::vec4(0.f, 0.f, 0.f, 1.f)));
        body.tip[i] = Vec3(toWorld * glm::vec4(engine::anim::boneTip(transforms, i), 1.f));
        body.radius[i] = rig[i].thickness * 0.5f * scale;
    }
    return body;
}

Vec3 headOf(const Body& b) {
    const std::size_t head = fighterBones().head;
    return (b.joint[head] + b.tip[head]) * 0.5f;
}

bool blocks(const Body& body, Vec3 eye, Vec3 point) {
    for (std::size_t i = 0; i < body.bones; ++i)
        if (segmentDistance(eye, point, body.joint[i], body.tip[i]) < body.radius[i]) return true;
    return false;
}

// How much of the head and torso of `seen` the body `front` hides from the eye, as the picture shows
// them: the share of points spread over the outline of that head and chest (across the line of
// sight, the chest as wide as the shoulders, on the skin that faces the eye: a fist pressed to a chest
// hides no more of it than the fist's own size) whose sight line passes through a limb of the other.
float hiddenShare(const View& view, const Body& seen, const Body& front) {
    int hidden = 0, points = 0;
    const auto sample = [&](Vec3 from, Vec3 to, float halfWidth, int along, float depth) {
        const Vec3 middle = (from + to) * 0.5f;
        const Vec3 toEye = glm::normalize(view.eye - middle);
        Vec3 across = glm::cross(toEye, to - from);
        if (glm::length(across) < 1e-5f) across = glm::cross(toEye, Vec3(1, 0, 0));
        across = glm::normalize(across);
        for (int a = 0; a < along; ++a) {
            const Vec3 centre =
                glm::mix(from, to, (static_cast<float>(a) + 0.5f) / static_cast<float>(along)) +
                toEye * depth;
            for (int c = -2; c <= 2; ++c) {
                hidden +=
                    blocks(front, view.eye, centre + across * (halfWidth * 0.4f * static_cast<float>(c)));
                ++points;
            }
        }
    };
    const FighterBones& b = fighterBones();
    sample(seen.joint[b.head], seen.tip[b.head], seen.radius[b.head], 2, seen.radius[b.head]);
    // The chest reaches out to the shoulders.
    sample(seen.joint[b.spine], seen.tip[b.spine],
           glm::length(seen.joint[b.upperArmR] - seen.joint[b.upperArmL]) * 0.5f, 4, seen.radius[b.spine]);
    return static_cast<float>(hidden) / static_cast<float>(points);
}

bool standing(engine::GameObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    const auto* health = o->getComponent<game::HealthScript>();
    return !health || health->HitPoints > 0.f;
}

std::string run(engine::Console& console, const std::string& line) {
    std::string out;
    console.execute(line, out);
    return out;
}

// The frames of every fight measured since the last `framing total`, so that a script can hold a
// figure over many fights rather than each one.
struct Tally {
    int counted = 0, framed = 0, neither = 0, inside = 0;
};

std::string verdict(const Tally& t, double percent, const std::string& firstBad) {
    const double share = 100.0 * t.framed / t.counted;
    if (share >= percent && t.neither == 0 && t.inside == 0) return "framed";
    char text[200];
    std::snprintf(text, sizeof text,
                  "%d of %d frames framed (%.2f%%), %d with neither, %d inside the player%s%s", t.framed,
                  t.counted, share, t.neither, t.inside, firstBad.empty() ? "" : ", first at ",
                  firstBad.c_str());
    return text;
}

}  // namespace

void registerCameraFramingCommand(engine::Console& console) {
    auto total = std::make_shared<Tally>();
    console.addCommand("framing", [&console, total](const engine::Console::Words& w) -> std::string {
        if (w.size() == 3 && w[1] == "total") {
            float percent = 0.f;
            if (!engine::parseNumber(w[2], percent)) return "error: usage: framing total PERCENT";
            const Tally all = *total;
            *total = Tally{};
            if (all.counted == 0) return "error: no fight measured since the last total";
            engine::logf(
                engine::LogLevel::Info, "framing",
                "over the fights: %d of %d frames framed (%.2f%%), %d with neither, %d inside the player",
                all.framed, all.counted, 100.0 * all.framed / all.counted, all.neither, all.inside);
            return verdict(all, static_cast<double>(percent), "");
        }
        int frames = 0;
        std::uint64_t seed = 0;
        float percent = 0.f;
        if (w.size() != 7 || !engine::parseNumber(w[4], frames) || frames < 1 ||
            !engine::parseNumber(w[5], seed) || !engine::parseNumber(w[6], percent))
            return "error: usage: framing PLAYER OPPONENT CAMERA FRAMES SEED PERCENT";
        std::string error;
        for (int k = 1; k <= 3; ++k)
            if (!console.findTarget(w[static_cast<std::size_t>(k)], error)) return "error: " + error;
        // The look input's own stream, so that it does not shift the fight's random choices.
        std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
        const auto uniform = [&state] {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
        };
        int counted = 0, framed = 0, neither = 0, inside = 0, nextChange = 0;
        bool lookingNow = false;
        std::string firstBad;
        for (int f = 0; f < frames; ++f) {
            if (seed != 0 && f == nextChange) {
                // A burst of 0.1-0.6 s of look, then a rest of 0.2-1.5 s.
                lookingNow = !lookingNow;
                char line[64];
                const float h = lookingNow ? uniform() * 2.f - 1.f : 0.f;
                const float v = lookingNow ? (uniform() * 2.f - 1.f) * 0.7f : 0.f;
                std::snprintf(line, sizeof line, "look %.3f %.3f", static_cast<double>(h),
                              static_cast<double>(v));
                run(console, line);
                nextChange = f + (lookingNow ? 6 + static_cast<int>(uniform() * 30.f)
                                             : 12 + static_cast<int>(uniform() * 78.f));
            }
            run(console, "step");
            engine::GameObject* player = console.findTarget(w[1], error);
            engine::GameObject* opponent = console.findTarget(w[2], error);
            engine::GameObject* camera = console.findTarget(w[3], error);
            if (!camera || !standing(player) || !standing(opponent)) break;
            const auto* lens = camera->getComponent<engine::render::CameraComponent>();
            const float fov = lens ? lens->fieldOfView : 60.f;
            View view{camera->position(), glm::inverse(camera->rotation()),
                      std::tan(glm::radians(fov) * 0.5f), std::tan(glm::radians(fov) * 0.5f) * kAspect};
            const Vec3 a = player->position();
            const Body bodyA = drawnBody(*player), bodyB = drawnBody(*opponent);
            if (segmentDistance(view.eye, view.eye, a + Vec3(0, kOwnRadius, 0),
                                a + Vec3(0, kOwnTop - kOwnRadius, 0)) < kOwnRadius) {
                ++inside;
                if (firstBad.empty())
                    firstBad = "frame " + std::to_string(f) + ": camera in the player's body";
            }
            const bool inA = view.sees(headOf(bodyA)), inB = view.sees(headOf(bodyB));
            const bool seesA = inA && hiddenShare(view, bodyA, bodyB) <= 0.5f;
            const bool seesB = inB && hiddenShare(view, bodyB, bodyA) <= 0.5f;
            ++counted;
            framed += seesA && seesB;
            // A picture of neither fighter: both out of the view (two bodies pressed together, one
            // in front of the other, still show the fight).
            neither += !inA && !inB;
            if ((!seesA || !seesB) && firstBad.empty())
                firstBad = "frame " + std::to_string(f) + (seesA ? "" : ": no player") +
                           (seesB ? "" : ": no opponent");
        }
        if (seed != 0) run(console, "look 0 0");
        if (counted == 0) return "error: no frame with both fighters standing";
        const Tally fight{counted, framed, neither, inside};
        total->counted += counted;
        total->framed += framed;
        total->neither += neither;
        total->inside += inside;
        engine::logf(engine::LogLevel::Info, "framing",
                     "%d of %d frames framed (%.2f%%), %d with neither, %d inside the player", framed,
                     counted, 100.0 * framed / counted, neither, inside);
        return verdict(fight, static_cast<double>(percent), firstBad);
    });
}

}  // namespace app
