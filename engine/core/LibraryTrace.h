// A record of what the physics and navigation modules asked of their libraries, call by call, with
// what the libraries answered. bench/fight_bench writes one for a whole bot fight and
// bench/floor_bench replays it on the libraries alone: the same bodies, steps, ray casts, path and
// crowd queries with no scene objects or game code around them, the floor a fight frame is measured
// against. Off (one untaken branch per call) unless a benchmark switches it on.
//
// Header-only on purpose: floor_bench links no engine library.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::trace {

enum class Op : std::uint32_t {
    // Benchmark marks: the timed part begins; a frame begins and ends.
    Measure = 1,
    FrameBegin,
    FrameEnd,
    // Physics. `id` is the body's slot; poses are position xyz then a unit quaternion xyzw.
    WorldCreate,        // v: gravity xyz
    BodyCreate,         // a: Flag bits, b: layer group, c: collision mask; v: see kCreate*
    BodyDestroy,        //
    BodyEnable,         // a: 1 on, 0 off; b: group, c: mask (bodies that rejoin the world)
    BodySetPose,        // v[0..7): the pose (a teleport)
    BodyMoveKinematic,  // v[0..7): the pose reached over the next step
    BodyGetPose,        // v[0..7): the pose read back
    BodyAddForce,       // v[0..3)
    BodySetVelocity,    // v[0..3)
    BodySetSpin,        // v[0..3): before the body's angular factor
    SetGravity,         // v[0..3)
    Step,               // v[0]: dt; a: trigger entries found
    Raycast,            // v: from xyz, to xyz, answer: v[6] hit fraction, v[7..10) point; a: layer
                        // mask, b: 1 with triggers, c: 1 when it hit, id: the slot hit
    SetFilterMask,      // c: the body's new collision mask
    // Navigation. `id` is the agent; `b` the mesh or crowd.
    NavMeshLoad,   // b: mesh; text: the .nav file's name without the folder
    NavNearest,    // b: mesh; v: point xyz, answer: a 1 when found, v[3..6) the point
    CrowdCreate,   // b: crowd, c: mesh, a: most agents
    CrowdDestroy,  // b: crowd
    AgentAdd,      // v: position xyz, then kParams*; answer: id (-1 refused)
    AgentRemove,
    AgentDestination,  // v: target xyz
    AgentStop,
    AgentTeleport,   // v: position xyz
    AgentParams,     // v[kParams...]
    CrowdUpdate,     // v[0]: dt
    AgentRemaining,  // answer: v[0]
    AgentPosition,   // answer: v[0..3)
};

// Body flags, in `a` of BodyCreate.
enum Flag : std::uint32_t {
    kBox = 0,
    kCapsule = 1,
    kSphere = 2,
    kShapeMask = 3,
    kTrigger = 1u << 2,
    kDynamic = 1u << 3,
    kKinematic = 1u << 4,
    kFreezeX = 1u << 5,
    kFreezeY = 1u << 6,
    kFreezeZ = 1u << 7,
    kGravity = 1u << 8,
    kRaysOnly = 1u << 9,
};

// Where BodyCreate keeps its numbers in v.
enum : int {
    kCreateHalfExtents = 0,  // xyz
    kCreateRadius = 3,
    kCreateHeight = 4,
    kCreateCenter = 5,  // xyz
    kCreateMass = 8,
    kCreateDrag = 9,
    kCreateAngularDrag = 10,
    kCreatePose = 11,  // position xyz, quaternion xyzw
};

// Where AgentAdd and AgentParams keep the agent's parameters in v.
enum : int {
    kParamsRadius = 3,
    kParamsHeight,
    kParamsSpeed,
    kParamsAcceleration,
    kParamsStopping,
};

struct Record {
    Op op{};
    std::int32_t id = 0;
    std::uint32_t a = 0, b = 0, c = 0;
    union {
        float v[20];
        char text[80];
    };
    Record() : v{} {}
};

inline constexpr std::uint32_t kMagic = 0x43525442u;  // "BTRC"
inline constexpr std::uint32_t kVersion = 1;

// Where records go while a benchmark records; null otherwise.
inline std::vector<Record>* sink = nullptr;

inline Record* record(Op op, std::int32_t id = 0) {
    sink->emplace_back();
    Record& r = sink->back();
    r.op = op;
    r.id = id;
    return &r;
}

inline void put(float* to, float x, float y, float z) {
    to[0] = x, to[1] = y, to[2] = z;
}

}  // namespace engine::trace
