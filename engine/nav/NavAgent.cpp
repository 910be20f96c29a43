/*
 * Passes movement requests to the crowd of the world's NavSystem and answers queries from it. The
 * destination and the wish to move are also kept here, so they outlast a crowd: NavSystem hands
 * them over again when it places the agent in a new crowd or teleports it. Without a system, a
 * crowd or a crowd id, requests are just remembered and queries return neutral values.
 */
#include "nav/NavAgent.h"

#include "core/Log.h"
#include "core/World.h"
#include "nav/NavCrowd.h"
#include "nav/NavSystem.h"

namespace engine::nav {

NavSystem* NavAgent::system() const {
    return world().system<NavSystem>();
}

void NavAgent::setDestination(Vec3 target) {
    destination_ = target;
    hasDestination_ = true;
    wantsToMove_ = true;
    NavSystem* s = system();
    if (s && crowdId_ >= 0 && s->crowd()) s->crowd()->setDestination(crowdId_, target);
}

Vec3 NavAgent::destination() const {
    return hasDestination_ ? destination_ : gameObject().position();
}

Vec3 NavAgent::velocity() const {
    NavSystem* s = crowdId_ >= 0 ? system() : nullptr;
    return s && s->crowd() ? s->crowd()->velocity(crowdId_) : Vec3(0.f);
}

bool NavAgent::hasPath() const {
    NavSystem* s = crowdId_ >= 0 ? system() : nullptr;
    return s && s->crowd() && s->crowd()->hasPath(crowdId_);
}

void NavAgent::resetPath() {
    // Cleared even without a crowd, or the next join or teleport would send the agent off again.
    wantsToMove_ = false;
    NavSystem* s = crowdId_ >= 0 ? system() : nullptr;
    if (s && s->crowd()) s->crowd()->stop(crowdId_);
}

float NavAgent::remainingDistance() const {
    NavSystem* s = crowdId_ >= 0 ? system() : nullptr;
    return s && s->crowd() ? s->crowd()->remainingDistance(crowdId_) : 0.f;
}

void NavAgent::onEnable() {
    if (NavSystem* s = system())
        s->agentEnabled(*this);
    else
        logWarning("nav", "a navigation agent was enabled in a world without a NavSystem");
}

void NavAgent::onDisable() {
    // agentDisabled clears registered_, so the second call, from onDestroy after a disable, does
    // nothing.
    if (NavSystem* s = registered_ ? system() : nullptr) s->agentDisabled(*this);
}

void NavAgent::onDestroy() {
    onDisable();
}

AgentParams NavAgent::params() const {
    // The component has no height, so that field keeps the AgentParams default of 1.8.
    AgentParams p;
    p.radius = radius;
    p.speed = speed;
    p.acceleration = acceleration;
    p.stoppingDistance = stoppingDistance;
    p.angularSpeed = angularSpeed;
    return p;
}

void NavAgent::reflect(TypeBuilder<NavAgent>& t) {
    t.field("speed", &NavAgent::speed);
    t.field("acceleration", &NavAgent::acceleration);
    t.field("angularSpeed", &NavAgent::angularSpeed);
    t.field("stoppingDistance", &NavAgent::stoppingDistance);
    t.field("radius", &NavAgent::radius);
    t.field("updateRotation", &NavAgent::updateRotation);
}

}  // namespace engine::nav
