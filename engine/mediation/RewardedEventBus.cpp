/*
 * Queues rewarded-video events and hands them to registered handlers when deliver() is called,
 * event by event in posting order and, within each event, in registration order. Handlers may add,
 * remove, post or clear while they run. The registration list must not move under a running
 * handler, so additions wait in a second list and removals are only marked until the delivery
 * ends. Both are then applied in one step.
 */
#include "mediation/RewardedEventBus.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <utility>

#include "core/Log.h"

namespace engine::mediation {

namespace {
// Enough for a few videos' worth of events between two frames without growing.
constexpr std::size_t kQueueCapacity = 32;
constexpr std::size_t kHandlerCapacity = 32;
}  // namespace

RewardedEventBus::RewardedEventBus() {
    // Reserved up front to avoid allocations in ordinary use; the two event queues swap buffers in
    // deliver(), so both get the same capacity.
    registrations_.reserve(kHandlerCapacity);
    pending_.reserve(kQueueCapacity);
    delivering_.reserve(kQueueCapacity);
}

void RewardedEventBus::add(RewardedEvent event, const void* owner, std::string_view name, Handler handler) {
    // Calling an empty std::function throws, so one is turned away here rather than failing at
    // each delivery.
    if (!handler) {
        logf(LogLevel::Warning, "mediation", "empty handler '%.*s' ignored", static_cast<int>(name.size()),
             name.data());
        return;
    }
    if (!inDelivery_) {
        addNow(event, owner, name, std::move(handler));
        return;
    }
    // Adding the same handler twice during a delivery keeps the later one, as it would outside a
    // delivery.
    for (Registration& r : addedWhileDelivering_) {
        if (r.is(event, owner, name)) {
            r.handler = std::move(handler);
            return;
        }
    }
    addedWhileDelivering_.push_back({event, owner, std::string(name), std::move(handler)});
}

void RewardedEventBus::addNow(RewardedEvent event, const void* owner, std::string_view name,
                              Handler handler) {
    for (Registration& r : registrations_) {
        if (!r.removed && r.is(event, owner, name)) {
            // Replaced in place, so the handler keeps its position in the calling order.
            r.handler = std::move(handler);
            return;
        }
    }
    registrations_.push_back({event, owner, std::string(name), std::move(handler)});
}

void RewardedEventBus::removeOwner(const void* owner) {
    for (Registration& r : registrations_) {
        if (r.owner == owner) {
            // The mark takes effect at once: a handler whose owner is removed by an earlier
            // handler is skipped for the rest of this delivery.
            r.removed = true;
            anyRemoved_ = true;
        }
    }
    // Covers an owner that registers and goes away within the same delivery, whose handler would
    // otherwise be added afterwards.
    std::erase_if(addedWhileDelivering_, [owner](const Registration& r) { return r.owner == owner; });
    if (!inDelivery_) applyDeferredChanges();
}

void RewardedEventBus::post(RewardedEvent event, EventArgs args) {
    pending_.push_back({event, std::move(args)});
}

void RewardedEventBus::deliver() {
    // A delivery from inside a handler would deliver out of order; the outer one goes on.
    if (inDelivery_ || pending_.empty()) return;
    // After the swap, events posted by handlers go into the other, empty queue and wait for the
    // next deliver(). A handler that posts on each call therefore can't keep this loop running
    // forever.
    std::swap(pending_, delivering_);
    inDelivery_ = true;
    clearedWhileDelivering_ = false;
    for (std::size_t i = 0; i < delivering_.size() && !clearedWhileDelivering_; ++i) {
        const Queued& queued = delivering_[i];
        // registrations_ keeps its size and elements while inDelivery_ is set.
        for (std::size_t h = 0; h < registrations_.size() && !clearedWhileDelivering_; ++h) {
            Registration& r = registrations_[h];
            if (r.removed || r.event != queued.event) continue;
            try {
                r.handler(queued.args);
            } catch (const std::exception& e) {
                // An exception ends only the handler that threw it; the remaining handlers and
                // events still get their turn.
                logf(LogLevel::Error, "mediation", "handler '%s' threw: %s", r.name.c_str(), e.what());
            } catch (...) {
                logf(LogLevel::Error, "mediation", "handler '%s' threw", r.name.c_str());
            }
        }
    }
    delivering_.clear();
    inDelivery_ = false;
    applyDeferredChanges();
}

void RewardedEventBus::clear() {
    pending_.clear();
    addedWhileDelivering_.clear();
    if (inDelivery_) {
        // Emptying the lists here would destroy the handler that is calling clear(). The flag ends
        // both loops in deliver() once it returns, and the marked registrations are erased after
        // that.
        clearedWhileDelivering_ = true;
        for (Registration& r : registrations_) r.removed = true;
        anyRemoved_ = true;
        return;
    }
    registrations_.clear();
    delivering_.clear();
    anyRemoved_ = false;
}

// Erases before adding, so an owner that is removed and then registers again in the same delivery
// keeps its new handler, placed at the end of the order.
void RewardedEventBus::applyDeferredChanges() {
    if (anyRemoved_) {
        std::erase_if(registrations_, [](const Registration& r) { return r.removed; });
        anyRemoved_ = false;
    }
    if (addedWhileDelivering_.empty()) return;
    for (Registration& r : addedWhileDelivering_) addNow(r.event, r.owner, r.name, std::move(r.handler));
    addedWhileDelivering_.clear();
}

}  // namespace engine::mediation
