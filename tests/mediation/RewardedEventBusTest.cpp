/*
 * Checks how the rewarded event bus queues events and hands them to handlers registered per event
 * and owner. post() only stores an event; handlers run inside deliver(), which empties the queue.
 * Handlers append to one shared string, so its text shows both who ran and in what order. The
 * later tests change the registrations from within a running handler.
 */
#include "mediation/RewardedEventBus.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/Log.h"

namespace {

using engine::mediation::EventArgs;
using engine::mediation::RewardedEvent;
using engine::mediation::RewardedEventBus;

class RewardedEventBusTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::setLogStderrEnabled(false); }
    void TearDown() override { engine::setLogStderrEnabled(true); }

    RewardedEventBus bus;
    std::string heard;
    // Only the addresses serve, as owner keys; the values are never read.
    int a = 0, b = 0, c = 0;
};

TEST_F(RewardedEventBusTest, DeliversInPostOrderToHandlersInRegistrationOrder) {
    bus.add(RewardedEvent::Closed, &a, "a", [&](const EventArgs&) { heard += "a-closed "; });
    bus.add(RewardedEvent::Opened, &b, "b", [&](const EventArgs&) { heard += "b-opened "; });
    bus.add(RewardedEvent::Closed, &b, "b", [&](const EventArgs&) { heard += "b-closed "; });
    bus.post(RewardedEvent::Opened, {});
    bus.post(RewardedEvent::Closed, {});
    EXPECT_EQ(heard, "");
    bus.deliver();
    // Opened was posted first, so it comes first although a Closed handler was registered before
    // it.
    EXPECT_EQ(heard, "b-opened a-closed b-closed ");
    bus.deliver();
    EXPECT_EQ(heard, "b-opened a-closed b-closed ");
}

TEST_F(RewardedEventBusTest, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
    // Drops earlier lines so that "boom" can only come from this delivery.
    engine::clearLogLines();
    bus.add(RewardedEvent::Closed, &a, "thrower", [](const EventArgs&) { throw std::runtime_error("boom"); });
    bus.add(RewardedEvent::Closed, &b, "b", [&](const EventArgs&) { heard += "b "; });
    bus.post(RewardedEvent::Closed, {});
    bus.deliver();
    EXPECT_EQ(heard, "b ");
    EXPECT_NE(engine::takeLogLines().find("boom"), std::string::npos);
}

// Handlers that change the registrations must neither break the delivery in progress nor run a
// destroyed handler.
TEST_F(RewardedEventBusTest, ChangesFromInsideAHandlerApplyAfterTheDelivery) {
    bus.add(RewardedEvent::Closed, &a, "a", [&](const EventArgs&) {
        heard += "a ";
        // The handler runs for both queued events and so adds twice, but "a2" and "c" are heard
        // once later: adding again for the same owner and event replaces the handler.
        bus.add(RewardedEvent::Closed, &a, "a", [&](const EventArgs&) { heard += "a2 "; });
        bus.add(RewardedEvent::Closed, &c, "c", [&](const EventArgs&) { heard += "c "; });
        bus.removeOwner(&b);
    });
    bus.add(RewardedEvent::Closed, &b, "b", [&](const EventArgs&) { heard += "b "; });
    bus.post(RewardedEvent::Closed, {});
    bus.post(RewardedEvent::Closed, {});
    bus.deliver();
    // b is removed before its turn in the first event, and the new handlers miss the second one
    // although it was still queued.
    EXPECT_EQ(heard, "a a ");
    heard.clear();
    bus.post(RewardedEvent::Closed, {});
    bus.deliver();
    EXPECT_EQ(heard, "a2 c ");
}

TEST_F(RewardedEventBusTest, ClearFromInsideAHandlerStopsTheDelivery) {
    bus.add(RewardedEvent::Closed, &a, "a", [&](const EventArgs&) {
        heard += "a ";
        bus.clear();
    });
    bus.add(RewardedEvent::Closed, &b, "b", [&](const EventArgs&) { heard += "b "; });
    bus.post(RewardedEvent::Closed, {});
    bus.post(RewardedEvent::Closed, {});
    bus.deliver();
    // clear() drops b's turn and the second queued event too.
    EXPECT_EQ(heard, "a ");
    bus.post(RewardedEvent::Closed, {});
    bus.deliver();
    EXPECT_EQ(heard, "a ");
}

}  // namespace
