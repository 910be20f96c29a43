#include "app/CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "combat/HealthScript.h"
#include "console/Console.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/ParseNumber.h"
#include "render/MeshRenderer.h"

namespace app {
namespace {

using engine::Vec3;

// A fighter as the picture shows it: a head, and a body that can stand in front of the other's head.
constexpr float kHeadHeight = 1.72f, kHeadRadius = 0.12f;
constexpr float kBodyLow = 0.3f, kBodyHigh = 1.55f, kBodyRadius = 0.27f;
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

// How much of the head at `head` the body standing at `feet` hides from the eye: the share of nine
// points over the head's disc whose sight line passes through that body.
float hiddenShare(const View& view, Vec3 head, Vec3 feet) {
    const Vec3 toEye = glm::normalize(view.eye - head);
    const Vec3 side =
        glm::normalize(glm::cross(toEye, std::abs(toEye.y) < 0.95f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
    const Vec3 up = glm::cross(side, toEye);
    int hidden = 0;
    for (int k = 0; k < 9; ++k) {
        const float a = static_cast<float>(k) * 0.785398f;
        const Vec3 p = k == 8 ? head : head + (side * std::cos(a) + up * std::sin(a)) * (kHeadRadius * 0.7f);
        hidden += segmentDistance(view.eye, p, feet + Vec3(0, kBodyLow, 0), feet + Vec3(0, kBodyHigh, 0)) <
                  kBodyRadius;
    }
    return static_cast<float>(hidden) / 9.f;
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

}  // namespace

void registerCameraFramingCommand(engine::Console& console) {
    console.addCommand("framing", [&console](const engine::Console::Words& w) -> std::string {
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
            const Vec3 a = player->position(), b = opponent->position();
            const Vec3 headA = a + Vec3(0, kHeadHeight, 0), headB = b + Vec3(0, kHeadHeight, 0);
            if (segmentDistance(view.eye, view.eye, a + Vec3(0, kOwnRadius, 0),
                                a + Vec3(0, kOwnTop - kOwnRadius, 0)) < kOwnRadius) {
                ++inside;
                if (firstBad.empty())
                    firstBad = "frame " + std::to_string(f) + ": camera in the player's body";
            }
            const bool seesA = view.sees(headA) && hiddenShare(view, headA, b) <= 0.5f;
            const bool seesB = view.sees(headB) && hiddenShare(view, headB, a) <= 0.5f;
            ++counted;
            framed += seesA && seesB;
            neither += !seesA && !seesB;
            if ((!seesA || !seesB) && firstBad.empty())
                firstBad = "frame " + std::to_string(f) + (seesA ? "" : ": no player") +
                           (seesB ? "" : ": no opponent");
        }
        if (seed != 0) run(console, "look 0 0");
        if (counted == 0) return "error: no frame with both fighters standing";
        const double share = 100.0 * framed / counted;
        engine::logf(engine::LogLevel::Info, "framing",
                     "%d of %d frames framed (%.2f%%), %d with neither, %d inside the player", framed,
                     counted, share, neither, inside);
        if (share >= static_cast<double>(percent) && neither == 0 && inside == 0) return "framed";
        char text[200];
        std::snprintf(text, sizeof text,
                      "%d of %d frames framed (%.2f%%), %d with neither, %d inside the player, first at %s",
                      framed, counted, share, neither, inside, firstBad.c_str());
        return text;
    });
}

}  // namespace app
