// The console's own rules, apart from any game: how a line splits into words, what a comment is,
// where `expect` cuts the query from the value, its verdict, and the error line every built-in
// command gives for words it does not take. Every script test leans on these.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/Console.h"
#include "core/Log.h"
#include "core/World.h"
#include "reflect/Sample.h"

namespace {

using reflecttest::Sample;

// A registered subtype: a reference to a Sample takes it, at the console as in a scene file.
class SampleKid : public Sample {};

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setLogStderrEnabled(false);
        Sample::registerType();
        if (!engine::Registry::get().find("SampleKid"))
            engine::Registry::get().add<SampleKid, Sample>("SampleKid");
        engine::GameObject* box = world.createObject("Box");
        sample = box->addComponent<Sample>();
        world.createObject("Lid", box);
        world.awaken(box);
        console.setFrameRunner([this](float dt) {
            world.frame(dt);
            ++frames;
        });
    }

    // The one line a command prints (a blank or comment line prints nothing: "<none>").
    std::string run(const std::string& line) {
        std::string out;
        return console.execute(line, out) ? out : "<none>";
    }

    engine::World world;
    engine::Console console{world};
    Sample* sample = nullptr;
    long long frames = 0;
};

TEST(ConsoleSplit, WordsQuotesAndOpenQuotes) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"get  Box\tSample.Count", {"get", "Box", "Sample.Count"}},
        {"  lead and trail  \r", {"lead", "and", "trail"}},
        {"set Box Sample.Label \"two words\"", {"set", "Box", "Sample.Label", "two words"}},
        {"\"\" \"a\"\"b\"", {"", "a", "b"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        engine::Console::Words w;
        std::string error;
        EXPECT_TRUE(engine::Console::split(c.line, w, error)) << c.line;
        EXPECT_EQ(w, c.words) << c.line;
    }
    engine::Console::Words w;
    std::string error;
    EXPECT_FALSE(engine::Console::split("set Box Sample.Label \"open", w, error));
    EXPECT_EQ(error, "unterminated quote");
}

TEST_F(ConsoleTest, AComponentReferenceTakesASubtype) {
    engine::GameObject* kid = world.createObject("Kid");
    auto* k = kid->addComponent<SampleKid>();
    world.awaken(kid);
    EXPECT_EQ(run("set Box Sample.Partner Kid"), "ok");
    EXPECT_EQ(sample->Partner.get(), k);
    EXPECT_EQ(run("get Box Sample.Partner"), "Kid");
    EXPECT_EQ(run("set Box Sample.Partner Box/Lid"), "error: object 'Box/Lid' has no Sample");
}

TEST_F(ConsoleTest, CommentsAndBlankLinesPrintNothing) {
    EXPECT_EQ(run(""), "<none>");
    EXPECT_EQ(run("   \t"), "<none>");
    EXPECT_EQ(run("# a whole line"), "<none>");
    EXPECT_EQ(run("   # indented"), "<none>");
    EXPECT_EQ(run("get Box Sample.Count # after a command"), "0");
    // Inside quotes '#' is text; an open quote is an error line of its own.
    EXPECT_EQ(run("set Box Sample.Label \"a # b\""), "ok");
    EXPECT_EQ(sample->Label, "a # b");
    EXPECT_FALSE(console.failed());
    EXPECT_EQ(run("set Box Sample.Label \"open"), "error: unterminated quote");
    EXPECT_TRUE(console.failed());
}

TEST_F(ConsoleTest, ExpectHoldsOrNamesBothValues) {
    EXPECT_EQ(run("expect get Box Sample.Count = 0"), "ok");
    EXPECT_EQ(run("expect exists Box/Lid = true"), "ok");
    EXPECT_FALSE(console.failed());

    EXPECT_EQ(run("expect get Box Sample.Count = 7"), "error: expected 7, got 0");
    EXPECT_TRUE(console.failed());
    // A query that fails is a value like any other: the verdict shows its error.
    EXPECT_EQ(run("expect get Nobody Sample.Count = 0"), "error: expected 0, got error: no object 'Nobody'");
    // An expect that holds afterwards does not clear the verdict.
    EXPECT_EQ(run("expect get Box Sample.Count = 0"), "ok");
    EXPECT_TRUE(console.failed());
}

TEST_F(ConsoleTest, ExpectCutsAtTheFirstLoneEquals) {
    sample->Label = "x = y";
    EXPECT_EQ(run("expect get Box Sample.Label = x = y"), "ok");
    EXPECT_EQ(run("expect get Box Sample.Label = x  =  y"), "ok");  // the value is its words, one space apart
    sample->Label = "a=b";
    EXPECT_EQ(run("expect get Box Sample.Label = a=b"), "ok");
    // "a=b" is not a lone "=": without one there is no value.
    EXPECT_EQ(run("expect get Box Sample.Label=a"), "error: usage: expect COMMAND ... = VALUE");
    sample->Label = "";
    EXPECT_EQ(run("expect get Box Sample.Label ="), "ok");  // an empty value
}

// Every built-in command and the line it prints for words it does not take. A command added to
// the console without a row here fails the second test.
struct BadLine {
    const char* line;
    const char* out;
};
const BadLine kBadLines[] = {
    {"launch now", "error: usage: launch"},
    {"launch", "error: no scene at build index 0"},
    {"load", "error: usage: load SCENE"},
    {"load a b", "error: usage: load SCENE"},
    {"load Nowhere", "error: no scenes are available"},
    {"step x", "error: bad frame count 'x'"},
    {"step -1", "error: bad frame count '-1'"},
    {"step 1.5", "error: bad frame count '1.5'"},
    {"step 1 2", "error: usage: step [N]"},
    {"step 2000000000", "error: too long"},
    {"run", "error: usage: run SECONDS"},
    {"run 1 2", "error: usage: run SECONDS"},
    {"run x", "error: bad seconds 'x'"},
    {"run -1", "error: bad seconds '-1'"},
    {"run nan", "error: bad seconds 'nan'"},
    {"run inf", "error: bad seconds 'inf'"},
    {"run 2e5", "error: too long"},
    {"run 1e19", "error: too long"},
    {"run 1e30", "error: too long"},
    {"dt", "error: usage: dt SECONDS"},
    {"dt 0", "error: bad frame time '0'"},
    {"dt 11", "error: bad frame time '11'"},
    {"dt nan", "error: bad frame time 'nan'"},
    {"dt 1 2", "error: usage: dt SECONDS"},
    {"scene now", "error: usage: scene"},
    {"exists", "error: usage: exists TARGET"},
    {"exists a b", "error: usage: exists TARGET"},
    {"active", "error: usage: active TARGET"},
    {"active Nobody", "error: no object 'Nobody'"},
    {"active @Nope", "error: unknown type 'Nope'"},
    {"get Box", "error: usage: get TARGET Type.field"},
    {"get Box Sample.Count extra", "error: usage: get TARGET Type.field"},
    {"get Box Count", "error: expected Type.field, got 'Count'"},
    {"get Box .Count", "error: expected Type.field, got '.Count'"},
    {"get Box Sample.", "error: expected Type.field, got 'Sample.'"},
    {"get Box Missing.Count", "error: Box has no Missing"},
    {"get Box Sample.nothing", "error: Sample has no field 'nothing'"},
    {"get Box Transform.size", "error: Transform has no field 'size'"},
    {"set Box Sample.Count", "error: usage: set TARGET Type.field VALUE"},
    {"set Box Sample.Count ten", "error: bad integer 'ten'"},
    {"set Box Sample.Armed 1", "error: bad boolean '1' (true or false)"},
    {"set Box Sample.Speed 1e99", "error: bad number '1e99'"},
    {"set Box Sample.Pose Dance", "error: unknown value 'Dance' (one of Guard Strike)"},
    {"set Box Transform.position 1 2", "error: a vector needs three numbers: x y z"},
    {"call Box", "error: usage: call TARGET Type.operation [ARG]"},
    {"call Box Sample", "error: expected Type.operation, got 'Sample'"},
    {"call Box Sample.Nope", "error: Sample has no operation 'Nope'"},
    {"call Box Sample.Reset 1", "error: Reset takes no argument"},
    {"call Box Sample.Add", "error: Add takes one integer"},
    {"call Box Sample.Add 1.5", "error: Add takes one integer"},
    {"call Box Sample.Scale x", "error: Scale takes one number"},
    {"call Box Sample.Scale 1 2", "error: Scale takes one number"},
    {"call Box Sample.Absorb", "error: Absorb takes a component and cannot be called here"},
    {"static", "error: usage: static Type.field"},
    {"static A.b c", "error: usage: static Type.field"},
    {"static Nope.field", "error: no published static 'Nope.field'"},
    {"click", "error: usage: click TARGET"},
    {"click Box", "error: Box is not a UI control"},
    {"press", "error: usage: press TARGET"},
    {"press Box extra", "error: usage: press TARGET"},
    {"release Nobody", "error: no object 'Nobody'"},
    {"activate Box", "error: usage: activate TARGET true|false"},
    {"activate Box maybe", "error: expected true or false, got 'maybe'"},
    {"activate Nobody true", "error: no object 'Nobody'"},
    {"destroy", "error: usage: destroy TARGET"},
    {"destroy Nobody", "error: no object 'Nobody'"},
    {"pos", "error: usage: pos TARGET"},
    {"pos Nobody", "error: no object 'Nobody'"},
    {"move Box 1 2", "error: usage: move TARGET X Y Z"},
    {"move Box 1 2 3 4", "error: usage: move TARGET X Y Z"},
    {"move Box 1 2 z", "error: a position needs three numbers: X Y Z"},
    {"move Box 1 2 nan", "error: a position needs three numbers: X Y Z"},
    {"dist Box", "error: usage: dist TARGET TARGET"},
    {"hold now", "error: usage: hold"},
    {"dist Box Nobody", "error: no object 'Nobody'"},
    {"ahead Nobody Box", "error: no object 'Nobody'"},
    {"ahead Box", "error: usage: ahead TARGET FROM"},
    {"within 0 1", "error: usage: within LOW HIGH COMMAND ..."},
    {"within a 1 pos Box", "error: bad bounds"},
    {"within 0 1 exists Box", "error: not a number: true"},
    {"within 0 1 expect scene = x", "error: within cannot nest"},
    {"timescale 2", "error: usage: timescale"},
    {"store", "error: usage: store get ENTRY | store set ENTRY VALUE"},
    {"store frob SavedCoins", "error: usage: store get ENTRY | store set ENTRY VALUE"},
    {"store get SavedCoins", "error: unknown entry 'SavedCoins'"},
    {"log now", "error: usage: log"},
    {"expect", "error: usage: expect COMMAND ... = VALUE"},
    {"expect = 1", "error: usage: expect COMMAND ... = VALUE"},
    {"expect scene", "error: usage: expect COMMAND ... = VALUE"},
    {"expect expect scene = - = ok", "error: expect cannot nest"},
    {"tree Nobody", "error: no object 'Nobody'"},
    {"tree Box Lid", "error: usage: tree [TARGET]"},
    {"quit now", "error: usage: quit"},
    {"bogus", "error: unknown command 'bogus'"},
    {"joystick 0 0", "error: joystick is not available in this build"},
};

TEST_F(ConsoleTest, EveryCommandRefusesWordsItDoesNotTake) {
    for (const BadLine& b : kBadLines) EXPECT_EQ(run(b.line), b.out) << b.line;
    EXPECT_TRUE(console.failed());
    EXPECT_FALSE(console.quitRequested());
    // None of it ran a frame or changed the object.
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(sample->Count, 0);
    EXPECT_EQ(Sample::trace, "");
    EXPECT_TRUE(world.findByPath("Box") != nullptr);
}

TEST_F(ConsoleTest, EveryCommandHasABadLineRow) {
    std::set<std::string> covered;
    for (const BadLine& b : kBadLines)
        covered.insert(std::string(b.line).substr(0, std::string(b.line).find(' ')));
    for (const std::string& name : console.commandNames())
        EXPECT_TRUE(covered.count(name) || name == "screenshot" || name == "look" || name == "ads" ||
                    name == "pictures")
            << "no bad-argument row for '" << name << "'";
}

// The engine's console knows no game: the game adds its own commands (bot, net ...).
TEST_F(ConsoleTest, KnowsNoGameCommands) {
    for (const char* game : {"bot", "net", "settings", "key", "seed", "overlay", "mem"})
        EXPECT_FALSE(console.hasCommand(game)) << game;
}

TEST_F(ConsoleTest, StepAndRunCountFramesExactly) {
    EXPECT_EQ(run("step"), "ok");
    EXPECT_EQ(run("step 3"), "ok");
    EXPECT_EQ(run("step 0"), "ok");
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(run("run 1"), "ok");  // 60 frames at 1/60, not 61
    EXPECT_EQ(frames, 64);
    EXPECT_EQ(run("dt 0.5"), "ok");
    EXPECT_EQ(run("run 1.2"), "ok");  // whole frames: never short of the time asked
    EXPECT_EQ(frames, 67);
    // A frame time so small that a second does not fit in the frame counter.
    EXPECT_EQ(run("dt 1e-30"), "ok");
    EXPECT_EQ(run("run 1"), "error: too long");
    EXPECT_EQ(frames, 67);
    EXPECT_EQ(run("quit"), "ok");
    EXPECT_TRUE(console.quitRequested());
    EXPECT_EQ(run("step 5"), "ok");  // a quit ends the frames
    EXPECT_EQ(frames, 67);
}

}  // namespace
