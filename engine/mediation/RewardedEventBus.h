// Rewarded-video events: handlers by (event, owner, name), and a queue that is only ever emptied
// from the agent's update, so game code never runs inside an SDK call.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "mediation/MediationTypes.h"

namespace engine::mediation {

class RewardedEventBus {
  public:
    using Handler = std::function<void(const EventArgs&)>;

    RewardedEventBus();

    // Registering the same (event, owner, name) again replaces the earlier handler in its place,
    // so a component that registers on every enable still hears each event once.
    void add(RewardedEvent event, const void* owner, std::string_view name, Handler handler);
    // Forgets every handler of an owner (a component about to be destroyed).
    void removeOwner(const void* owner);
    void post(RewardedEvent event, EventArgs args);
    // Delivers what was queued before the call, in order, to each matching handler in registration
    // order. Events a handler posts wait for the next delivery.
    void deliver();
    // Drops every handler and queued event; safe from inside a handler.
    void clear();

    bool delivering() const { return inDelivery_; }

  private:
    struct Registration {
        RewardedEvent event;
        const void* owner;
        std::string name;
        Handler handler;
        bool removed = false;

        bool is(RewardedEvent e, const void* o, std::string_view n) const {
            return event == e && owner == o && name == n;
        }
    };
    struct Queued {
        RewardedEvent event;
        EventArgs args;
    };

    void addNow(RewardedEvent event, const void* owner, std::string_view name, Handler handler);
    // Registrations change only between deliveries: a running handler must never be destroyed or
    // moved by one it calls.
    void applyDeferredChanges();

    std::vector<Registration> registrations_;
    std::vector<Registration> addedWhileDelivering_;
    std::vector<Queued> pending_;
    std::vector<Queued> delivering_;
    bool inDelivery_ = false;
    bool clearedWhileDelivering_ = false;
    bool anyRemoved_ = false;
};

}  // namespace engine::mediation
