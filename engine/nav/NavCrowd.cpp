/*
 * Runs agents on Detour's dtCrowd behind ids of its own. An id is an index into a fixed array of
 * slots, and each used slot holds the dtCrowd index, the parameters and the current destination.
 * Positions and targets are first snapped to the mesh, because Detour needs a polygon to start
 * from or walk to. Each update steps dtCrowd and then looks at the moving slots, halting those
 * whose path failed or that have arrived. If dtCrowd could not be created, no slot is ever filled,
 * so the calls on ids find no agent.
 */
#include "NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourStatus.h>

#include <vector>

#include "NavMeshImpl.h"
#include "core/LibraryTrace.h"
#include "core/Log.h"

namespace engine::nav {
namespace {

// Neighbour search cells are sized from this; our agents are far smaller.
constexpr float kMaxAgentRadius = 2.f;
// dtCrowd eases into the end of a path without ever quite reaching it, so "arrived" needs a margin.
constexpr float kArrivalEpsilon = 0.05f;
// Corners kept for measuring the path left; longer paths add the straight line from the last one.
constexpr int kMaxStraightPath = 64;
// Raised before use, so a traced crowd starts at 1 and a traceId of 0 means its creation was not
// recorded.
std::uint32_t traceCrowds = 0;

Vec3 toVec3(const float* v) {
    return Vec3(v[0], v[1], v[2]);
}

void putParams(float* v, const AgentParams& p) {
    v[trace::kParamsRadius] = p.radius;
    v[trace::kParamsHeight] = p.height;
    v[trace::kParamsSpeed] = p.speed;
    v[trace::kParamsAcceleration] = p.acceleration;
    v[trace::kParamsStopping] = p.stoppingDistance;
}

// The ranges grow with the agent: a radius of 0.4 looks 4.8 m around for neighbours and 12 m ahead
// when shortening its path. Stopping distance and angular speed are not passed on; update()
// applies the first, and the crowd does no turning.
dtCrowdAgentParams toDetour(const AgentParams& p) {
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = p.height;
    d.maxAcceleration = p.acceleration;
    d.maxSpeed = p.speed;
    d.collisionQueryRange = p.radius * 12.f;
    d.pathOptimizationRange = p.radius * 30.f;
    d.separationWeight = 2.f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE;
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = 0;
    return d;
}

}  // namespace

struct NavCrowd::Impl {
    struct Slot {
        bool used = false;
        // dtCrowd's own index, which may change in a teleport while the slot's id stays the same.
        int crowdIndex = -1;
        // True from an accepted destination until halt() or a teleport; velocity, path and
        // distance queries answer "stopped" without it.
        bool moving = false;
        AgentParams params;
        Vec3 destination{0.f};
    };

    const NavMesh::Impl& mesh;
    dtCrowd* crowd = nullptr;
    std::vector<Slot> slots;
    std::uint32_t traceId = 0;
    // Scratch for remainingDistance, sized once so measuring a path never allocates.
    mutable std::vector<float> straightPath = std::vector<float>(kMaxStraightPath * 3);

    explicit Impl(const NavMesh::Impl& m) : mesh(m) {}
    ~Impl() {
        // A crowd whose creation was not traced has no id, so its end is not recorded either.
        if (trace::sink && traceId) [[unlikely]]
            trace::record(trace::Op::CrowdDestroy)->b = traceId;
        dtFreeCrowd(crowd);
    }

    // A call on agent `id`, for the library trace.
    void traceAgent(trace::Op op, int id, Vec3 v = Vec3(0.f)) const {
        if (trace::sink) [[unlikely]] {
            trace::Record* r = trace::record(op, id);
            r->b = traceId;
            trace::put(r->v, v.x, v.y, v.z);
        }
    }

    // Gives null for -1, for ids past the end and for freed slots, so callers need just one test.
    // The array is sized once in the constructor, so a returned pointer is not invalidated by
    // adding agents.
    const Slot* slot(int id) const {
        if (id < 0 || id >= static_cast<int>(slots.size()) || !slots[id].used) return nullptr;
        return &slots[id];
    }
    // Casting const away is sound here because this overload is chosen for a non-const Impl.
    Slot* slot(int id) { return const_cast<Slot*>(static_cast<const Impl*>(this)->slot(id)); }

    Slot* slotOrWarn(int id, const char* what) {
        Slot* s = slot(id);
        if (!s) logf(LogLevel::Warning, "nav", "%s: no agent %d", what, id);
        return s;
    }

    // Needs a used slot. Slots are filled only after dtCrowd has accepted an agent, so crowd is
    // not null here.
    const dtCrowdAgent* agent(const Slot& s) const { return crowd->getAgent(s.crowdIndex); }

    // Finds the polygon and the point on it closest to p. Detour also reports success when the
    // search box holds no polygon, leaving ref at 0, so both must be tested before out is used.
    bool snap(Vec3 p, dtPolyRef& ref, float* out) const {
        const float center[3] = {p.x, p.y, p.z};
        ref = 0;
        const dtStatus status = crowd->getNavMeshQuery()->findNearestPoly(center, kSnapHalfExtents,
                                                                          crowd->getFilter(0), &ref, out);
        return dtStatusSucceed(status) && ref != 0;
    }

    void halt(Slot& s) {
        crowd->resetMoveTarget(s.crowdIndex);
        // Resetting the target only stops steering; the agent would otherwise coast to a halt.
        dtCrowdAgent* ag = crowd->getEditableAgent(s.crowdIndex);
        dtVset(ag->vel, 0.f, 0.f, 0.f);
        dtVset(ag->nvel, 0.f, 0.f, 0.f);
        dtVset(ag->dvel, 0.f, 0.f, 0.f);
        s.moving = false;
        // The old target is forgotten, and the slot's destination becomes the spot where the agent
        // stands.
        s.destination = toVec3(ag->npos);
    }

    // Measures the path by pulling it straight through the corridor's polygons and adding up the
    // distances between corners: 3 m to a corner and 4 m beyond it gives 7. Where no path can be
    // measured it falls back to the straight line, which may be shorter than the real walk.
    float pathLength(const Slot& s) const {
        const dtCrowdAgent* ag = agent(s);
        const float* target = ag->corridor.getTarget();
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->corridor.getPathCount() == 0) {
            // Still waiting for a path: the straight line is the best guess there is.
            const float destination[3] = {s.destination.x, s.destination.y, s.destination.z};
            return dtVdist(ag->npos, destination);
        }
        int count = 0;
        const dtStatus status = crowd->getNavMeshQuery()->findStraightPath(
            ag->npos, target, ag->corridor.getPath(), ag->corridor.getPathCount(), straightPath.data(),
            nullptr, nullptr, &count, kMaxStraightPath);
        if (dtStatusFailed(status) || count == 0) return dtVdist(ag->npos, target);
        // The first corner is the start point itself, fitted to the first polygon, so this adds
        // next to nothing.
        float length = dtVdist(ag->npos, straightPath.data());
        for (int i = 1; i < count; ++i) length += dtVdist(&straightPath[(i - 1) * 3], &straightPath[i * 3]);
        // A path with more corners than the scratch holds: finish it in a straight line.
        if (count == kMaxStraightPath) length += dtVdist(&straightPath[(count - 1) * 3], target);
        return length;
    }
};

// The mesh's Impl is held by reference and its dtNavMesh is used by the crowd, which is why the
// mesh has to live longer. A maximum below 1 is raised to 1.
NavCrowd::NavCrowd(const NavMesh& mesh, int maxAgents) : impl_(std::make_unique<Impl>(*mesh.impl_)) {
    if (maxAgents < 1) maxAgents = 1;
    impl_->slots.resize(static_cast<std::size_t>(maxAgents));
    impl_->crowd = dtAllocCrowd();
    if (!impl_->crowd || !impl_->crowd->init(maxAgents, kMaxAgentRadius, mesh.impl_->mesh)) {
        logError("nav", "cannot create the agent crowd; agents will not be placed");
        dtFreeCrowd(impl_->crowd);
        // Null marks the crowd as unusable for addAgent and update, and keeps the destructor from
        // freeing it a second time.
        impl_->crowd = nullptr;
        return;
    }
    if (trace::sink) [[unlikely]] {
        impl_->traceId = ++traceCrowds;
        trace::Record* r = trace::record(trace::Op::CrowdCreate);
        r->a = std::uint32_t(maxAgents);
        r->b = impl_->traceId;
        r->c = mesh.impl_->traceId;
    }
}

NavCrowd::~NavCrowd() = default;

// Recorded after the attempt, so the trace holds the id that was given out, or -1 for a refusal.
int NavCrowd::addAgent(Vec3 position, const AgentParams& params) {
    if (!impl_->crowd) return -1;
    const int added = addAgentNow(position, params);
    if (trace::sink) [[unlikely]] {
        trace::Record* r = trace::record(trace::Op::AgentAdd, added);
        r->b = impl_->traceId;
        trace::put(r->v, position.x, position.y, position.z);
        putParams(r->v, params);
    }
    return added;
}

// Takes the lowest free id, so an id released by removeAgent is soon given to another agent. The
// slot is written last, after every step that can fail, and a refusal leaves it free.
int NavCrowd::addAgentNow(Vec3 position, const AgentParams& params) {
    int id = 0;
    while (id < static_cast<int>(impl_->slots.size()) && impl_->slots[id].used) ++id;
    if (id == static_cast<int>(impl_->slots.size())) {
        logf(LogLevel::Warning, "nav", "crowd is full (%d agents)", id);
        return -1;
    }
    dtPolyRef ref = 0;
    float snapped[3];
    if (!impl_->snap(position, ref, snapped)) {
        logf(LogLevel::Warning, "nav", "no navmesh near (%.2f, %.2f, %.2f) to place an agent", position.x,
             position.y, position.z);
        return -1;
    }
    // Just a warning: the agent is still added with the radius it asked for.
    if (params.radius > kMaxAgentRadius) {
        logf(LogLevel::Warning, "nav", "agent radius %.2f is above %.2f; avoidance may miss it",
             params.radius, kMaxAgentRadius);
    }
    const dtCrowdAgentParams dp = toDetour(params);
    const int index = impl_->crowd->addAgent(snapped, &dp);
    if (index < 0) {
        logWarning("nav", "crowd refused a new agent");
        return -1;
    }
    Impl::Slot& s = impl_->slots[id];
    s = Impl::Slot{};
    s.used = true;
    s.crowdIndex = index;
    s.params = params;
    s.destination = toVec3(snapped);
    return id;
}

// The caller must forget the id afterwards, since addAgent may hand it out again.
void NavCrowd::removeAgent(int id) {
    Impl::Slot* s = impl_->slotOrWarn(id, "removeAgent");
    if (!s) return;
    impl_->traceAgent(trace::Op::AgentRemove, id);
    impl_->crowd->removeAgent(s->crowdIndex);
    *s = Impl::Slot{};
}

bool NavCrowd::isValid(int id) const {
    return impl_->slot(id) != nullptr;
}

void NavCrowd::setDestination(int id, Vec3 target) {
    Impl::Slot* s = impl_->slotOrWarn(id, "setDestination");
    if (!s) return;
    impl_->traceAgent(trace::Op::AgentDestination, id, target);
    dtPolyRef ref = 0;
    float snapped[3];
    if (!impl_->snap(target, ref, snapped)) {
        logf(LogLevel::Warning, "nav", "no navmesh near destination (%.2f, %.2f, %.2f); agent %d stops",
             target.x, target.y, target.z, id);
        // The earlier destination is dropped too, so the agent does not carry on to a place nobody
        // asks for any more.
        impl_->halt(*s);
        return;
    }
    // This files a request; the path itself is worked out during later updates. Until then
    // hasPath() is already true and the distance left is the straight line.
    if (!impl_->crowd->requestMoveTarget(s->crowdIndex, ref, snapped)) {
        logf(LogLevel::Warning, "nav", "agent %d cannot take a destination; it stops", id);
        impl_->halt(*s);
        return;
    }
    s->moving = true;
    s->destination = toVec3(snapped);
}

void NavCrowd::stop(int id) {
    if (Impl::Slot* s = impl_->slotOrWarn(id, "stop")) {
        impl_->traceAgent(trace::Op::AgentStop, id);
        impl_->halt(*s);
    }
}

void NavCrowd::teleport(int id, Vec3 position) {
    Impl::Slot* s = impl_->slotOrWarn(id, "teleport");
    if (!s) return;
    impl_->traceAgent(trace::Op::AgentTeleport, id, position);
    dtPolyRef ref = 0;
    float snapped[3];
    // Looked up before the agent is taken out, so a miss leaves it where it was, still walking to
    // its destination.
    if (!impl_->snap(position, ref, snapped)) {
        logf(LogLevel::Warning, "nav", "no navmesh near (%.2f, %.2f, %.2f); agent %d stays", position.x,
             position.y, position.z, id);
        return;
    }
    // The crowd owns agent positions; putting one elsewhere means placing it anew.
    impl_->crowd->removeAgent(s->crowdIndex);
    const dtCrowdAgentParams dp = toDetour(s->params);
    const int index = impl_->crowd->addAgent(snapped, &dp);
    if (index < 0) {
        logf(LogLevel::Error, "nav", "agent %d lost while teleporting", id);
        *s = Impl::Slot{};
        return;
    }
    s->crowdIndex = index;
    // The new dtCrowd agent has no target, so a caller that wants the walk to go on must set the
    // destination again, as NavSystem::followObject does.
    s->moving = false;
    s->destination = toVec3(snapped);
}

void NavCrowd::setParams(int id, const AgentParams& params) {
    Impl::Slot* s = impl_->slotOrWarn(id, "setParams");
    if (!s) return;
    if (trace::sink) [[unlikely]] {
        impl_->traceAgent(trace::Op::AgentParams, id);
        // back() is the record traceAgent has just added, so nothing else may be recorded between
        // the two calls.
        putParams(trace::sink->back().v, params);
    }
    s->params = params;
    const dtCrowdAgentParams dp = toDetour(params);
    impl_->crowd->updateAgentParameters(s->crowdIndex, &dp);
}

// An unknown id gets the shared defaults. Otherwise the reference points into the slot, and its
// contents change with setParams or when the id is removed.
const AgentParams& NavCrowd::params(int id) const {
    static const AgentParams kDefaults;
    const Impl::Slot* s = impl_->slot(id);
    return s ? s->params : kDefaults;
}

// An unknown id gives the origin, which a real agent could also stand on; isValid() tells them
// apart.
Vec3 NavCrowd::position(int id) const {
    const Impl::Slot* s = impl_->slot(id);
    const Vec3 at = s ? toVec3(impl_->agent(*s)->npos) : Vec3(0.f);
    if (s) impl_->traceAgent(trace::Op::AgentPosition, id, at);
    return at;
}

Vec3 NavCrowd::velocity(int id) const {
    const Impl::Slot* s = impl_->slot(id);
    return s && s->moving ? toVec3(impl_->agent(*s)->vel) : Vec3(0.f);
}

Vec3 NavCrowd::destination(int id) const {
    const Impl::Slot* s = impl_->slot(id);
    if (!s) return Vec3(0.f);
    return s->moving ? s->destination : toVec3(impl_->agent(*s)->npos);
}

// A path still being searched for counts as one. NavSystem takes false to mean the walk is over,
// so answering false while waiting would end it before it began.
bool NavCrowd::hasPath(int id) const {
    const Impl::Slot* s = impl_->slot(id);
    if (!s || !s->moving) return false;
    const unsigned char state = impl_->agent(*s)->targetState;
    return state != DT_CROWDAGENT_TARGET_NONE && state != DT_CROWDAGENT_TARGET_FAILED;
}

float NavCrowd::remainingDistance(int id) const {
    const Impl::Slot* s = impl_->slot(id);
    if (!s || !s->moving) return 0.f;
    const float left = impl_->pathLength(*s);
    if (trace::sink) [[unlikely]]
        impl_->traceAgent(trace::Op::AgentRemaining, id, Vec3(left, 0.f, 0.f));
    return left;
}

void NavCrowd::update(float dt) {
    // Written as a negated test so that a NaN step is refused as well.
    if (!(dt > 0.f) || !impl_->crowd) return;
    impl_->traceAgent(trace::Op::CrowdUpdate, 0, Vec3(dt, 0.f, 0.f));
    impl_->crowd->update(dt, nullptr);
    for (std::size_t id = 0; id < impl_->slots.size(); ++id) {
        Impl::Slot& s = impl_->slots[id];
        if (!s.used || !s.moving) continue;
        const dtCrowdAgent* ag = impl_->agent(s);
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            logf(LogLevel::Warning, "nav", "agent %zu found no path; it stops", id);
            impl_->halt(s);
            continue;
        }
        // The path is not ready yet, so the corridor does not lead to the destination and arrival
        // cannot be judged.
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        // A stopping distance of 0 becomes 0.05, while 0.5 is used as it is.
        const float threshold =
            s.params.stoppingDistance > kArrivalEpsilon ? s.params.stoppingDistance : kArrivalEpsilon;
        // A path is never shorter than the straight line, so only a near agent needs the full measure.
        if (dtVdist(ag->npos, ag->corridor.getTarget()) > threshold) continue;
        // With a threshold of 0.5, a target 0.3 m away through a wall but 6 m on foot does not
        // count as reached.
        if (impl_->pathLength(s) <= threshold) impl_->halt(s);
    }
}

}  // namespace engine::nav
