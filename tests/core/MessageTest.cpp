// Named messages: every receiver on the object, in component order; a missing receiver is logged
// only when one is required.
#include <gtest/gtest.h>

#include "Stage.h"

using namespace coretest;

namespace {

// A component with no operations, between two receivers.
class Quiet : public engine::Component {};

// One row: `trace` is what the receivers record, and `logged` says whether a line about the
// missing receiver must appear.
struct MessageCase {
    const char* name;
    const char* message;
    bool required;
    const char* trace;
    bool logged;
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

class Messages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(Messages, ReceiversAndLog) {
    const MessageCase& c = GetParam();
    Stage s;
    engine::GameObject* o = s.object("Target", {"A"});
    // Sits between the two probes, so the message has to pass over a component that does not know
    // it and still reach B.
    o->addComponent<Quiet>();
    o->addComponent<Probe>()->id = "B";
    s.world.awaken(o);
    Probe::take();
    // Awakening has filled the trace, and earlier tests may have logged; both are emptied so the
    // checks see sendMessage alone.
    engine::clearLogLines();

    o->sendMessage(c.message, c.required);
    EXPECT_EQ(Probe::take(), c.trace);
    const std::string log = engine::takeLogLines();
    if (c.logged) {
        EXPECT_NE(log.find(std::string("message ") + c.message + " has no receiver on Target"),
                  std::string::npos)
            << log;
    } else {
        // With no lines stored, takeLogLines gives "-" rather than an empty text.
        EXPECT_EQ(log, "-");
    }
}

const MessageCase kMessageCases[] = {
    {"EveryReceiverInComponentOrder", "Ping", true, "A:Ping B:Ping", false},
    {"MissingRequiredReceiverIsLogged", "Nope", true, "", true},
    {"MissingOptionalReceiverIsSilent", "Nope", false, "", false},
};

INSTANTIATE_TEST_SUITE_P(Core, Messages, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Message, ReachesDisabledComponentsAndInactiveObjects) {
    Stage s;
    engine::GameObject* o = s.live("Target", {"A"});
    Stage::probe(o)->setEnabled(false);
    o->setActive(false);
    // Drops the load, enable and disable entries. From here on the component is disabled and its
    // object inactive, and the message must still arrive.
    Probe::take();
    o->sendMessage("Ping");
    EXPECT_EQ(Probe::take(), "A:Ping");
}

}  // namespace
