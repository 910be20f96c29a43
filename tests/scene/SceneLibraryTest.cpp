// Scene files: a bad file names its file, line, object path and field, and loads nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Event.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/World.h"
#include "reflect/Registry.h"
#include "reflect/ValueText.h"
#include "scene/SceneDefinition.h"
#include "scene/SceneLibrary.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// A scene file writes the enumerator's name, "angry", not its number: the bad-file test expects
// `"mood": 1` to be refused although 1 is the value registered for angry.
enum class Mood { calm, angry };

// The component the scene files under test are made of. It has a field of each kind the tests
// load: integer, float, enumeration, reference to an object, reference to a component, event and
// list of references.
class Widget : public Component {
  public:
    std::int32_t count = 0;
    float speed = 1.f;
    Mood mood = Mood::calm;
    // Given in the file as an object path such as "A/B". A path that names no object fails the
    // load as a dangling reference.
    Ref<GameObject> friendObject;
    // Also given as an object path, but it resolves to the Widget on that object; where the object
    // has two, to the first in the file's order.
    Ref<Widget> other;
    Event onPoke;
    std::vector<Ref<GameObject>> list;
    // Counts the calls of Poke, so a test can see which Widget an event binding reached.
    int pokes = 0;
    void Poke() { ++pokes; }
    std::int32_t pokeCount() const { return pokes; }
    // These strings are the keys the JSON must use, and they return in the error texts as
    // "Widget.count", so renaming one breaks both the scene texts and the expected messages.
    static void reflect(TypeBuilder<Widget>& t) {
        t.field("count", &Widget::count);
        t.field("speed", &Widget::speed);
        t.field("mood", &Widget::mood);
        t.field("friendObject", &Widget::friendObject);
        t.field("other", &Widget::other);
        t.field("onPoke", &Widget::onPoke);
        t.field("list", &Widget::list);
        // Readable through the getter, but a scene that sets it is refused while the file is
        // checked.
        t.readOnly("pokes", &Widget::pokeCount);
        // A binding names this operation as "Widget.Poke"; an unknown name after the dot is an
        // error of the file.
        t.op("Poke", &Widget::Poke);
    }
};

// Each test gets a folder of its own with a build list, one good scene and an empty templates
// folder, and adds or overwrites files before it loads them.
class SceneFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The registry outlives the suite, so a second run in the same process (as with gtest's
        // repeat) must not register the types again.
        if (!Registry::get().find("Widget")) {
            // Names and values pair up by position: "angry" is 1, which the definition test reads
            // back as `value.i`.
            Registry::get().addEnum<Mood>("Mood", {"calm", "angry"}, {0, 1});
            Registry::get().add<Widget>("Widget");
        }
    }
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        // Tests within one process use the same path in turn, each removing it at its end.
        dir = fs::temp_directory_path() / ("scenes-" + std::to_string(::getpid()));
        // The folders come first: an output stream creates a file but not the folder it is in.
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "templates");
        write("build.json", R"({ "scenes": ["Good"] })");
        // Several tests count on this layout. The objects read in order as A (0), A/B (1) and C
        // (2), and A sets six fields. Its "other", "list" and "onPoke" name objects that come
        // later in the file, so references can be resolved only once all the objects are known.
        write("scenes/Good.json", R"({ "objects": [
  { "name": "A", "components": [ { "type": "Widget", "count": 3, "mood": "angry", "friendObject": "A/B",
      "other": "C", "list": ["A", "A/B"], "onPoke": [ { "target": "C", "call": "Widget.Poke" } ] } ],
    "children": [ { "name": "B", "active": false } ] },
  { "name": "C", "position": [1, 2, 3], "layer": 31, "components": [ { "type": "Widget" } ] } ] })");
    }
    void TearDown() override { fs::remove_all(dir); }
    // Replaces a file of the same name. The stream is a temporary, closed at the end of the
    // statement, so the text is in the file before a loader opens it.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

    fs::path dir;
};

TEST_F(SceneFiles, GoodSceneLoadsWithReferencesAndBindings) {
    // Declared before the world, which keeps a pointer to it as its scene source: locals are
    // destroyed in reverse order, so the library outlives the world.
    SceneLibrary lib(dir.string());
    std::string err;
    ASSERT_TRUE(lib.loadBuildList(err)) << err;
    World world;
    world.setSceneSource(&lib);
    ASSERT_TRUE(world.loadNow("Good", err)) << err;
    GameObject* a = world.findByPath("A");
    auto* w = a->getComponent<Widget>();
    EXPECT_EQ(w->count, 3);
    EXPECT_EQ(w->mood, Mood::angry);
    EXPECT_EQ(w->friendObject.get(), world.findByPath("A/B"));
    EXPECT_EQ(w->other.get(), world.findByPath("C")->getComponent<Widget>());
    EXPECT_EQ(w->list.size(), 2u);
    // The event sits on A's Widget and its binding targets C, so the count that goes up is C's.
    w->onPoke.invoke();
    EXPECT_EQ(world.findByPath("C")->getComponent<Widget>()->pokes, 1);
    EXPECT_FALSE(world.findByPath("A/B")->activeSelf());
    EXPECT_EQ(world.findByPath("C")->layer(), 31);  // the last layer there is
}

TEST_F(SceneFiles, EveryKindOfBadFileNamesFileLineObjectAndField) {
    struct Case {
        const char* text;
        // Searched for anywhere in the error, so a case may leave out the file and line and check
        // only the object and field.
        const char* expected;  // a part of the first error
    };
    // The `\n` in a text sets the line its error must name: "cnt" follows three of them, hence
    // Bad.json:4. The number cases sit just past a limit: layer 32 where 31 is the last, and 1e39
    // where a float ends near 3.4e38. 1e308 fits a double but not a float.
    const Case cases[] = {
        {"{ \"objects\": [ { \"name\": \"A\" } ", "line 1, column"},
        {"{ \"objects\": [\n { \"name\": \"A\", \"components\": [ { \"type\": \"Nope\" } ] } ] }",
         "Bad.json:2: A: type: unknown component type 'Nope'"},
        {"{ \"objects\": [\n { \"name\": \"A\",\n \"components\": [ { \"type\": \"Widget\",\n \"cnt\": 1 } ] "
         "} ] }",
         "Bad.json:4: A: Widget.cnt: unknown field"},
        {"{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Widget\", \"count\": 1.5 } ] } "
         "] }",
         "A: Widget.count: expected an integer"},
        {"{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Widget\", \"mood\": \"sad\" } "
         "] } ] }",
         "A: Widget.mood: unknown enumeration value"},
        {"{ \"objects\": [ { \"name\": \"A\", \"children\": [ { \"name\": \"B\", \"components\": [ { "
         "\"type\": "
         "\"Widget\", \"friendObject\": \"Z\" } ] } ] } ] }",
         "A/B: Widget.friendObject: dangling reference: no object 'Z'"},
        {"{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Widget\", \"other\": \"A/Q\" } "
         "] } ] }",
         "dangling reference: no object 'A/Q'"},
        {"{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Widget\", \"onPoke\": [ { "
         "\"target\": "
         "\"A\", \"call\": \"Widget.Nope\" } ] } ] } ] }",
         "Widget has no operation 'Nope'"},
        {"{ \"objects\": [ { \"name\": \"A\", \"layer\": 40 } ] }", "A: layer: expected an integer 0 to 31"},
        {"{ \"objects\": [ { \"name\": \"A\", \"layer\": 32 } ] }", "A: layer: expected an integer 0 to 31"},
        {"{ \"objects\": [ { \"name\": \"A\", \"colour\": 1 } ] }", "A: colour: unknown key"},
        {"{ \"objects\": [ { \"name\": \"A\", \"position\": [1, 2] } ] }", "A: position: expected [x, y, z]"},
        // Values that would overflow once converted, and values taken in one way only (as the console).
        {"{ \"objects\": [\n { \"name\": \"A\", \"scale\": [1e308, 1, 1] } ] }",
         "Bad.json:2: A: scale: number out of range"},
        {"{ \"objects\": [ { \"name\": \"A\", \"rotation\": [0, 1e99, 0] } ] }",
         "A: rotation: number out of range"},
        {"{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Widget\", \"speed\": 1e39 } ] "
         "} ] }",
         "A: Widget.speed: number too large for a float"},
        {"{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Widget\", \"mood\": 1 } ] } ] "
         "}",
         "A: Widget.mood: unknown enumeration value"},
        {"{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Widget\", \"onPoke\": [ { "
         "\"target\": "
         "\"A\", \"call\": \"Widget.Poke\", \"arg\": 1e20 } ] } ] } ] }",
         "arg must be an integer"},
        // Two siblings of one name: a path (a reference, a find) would reach only the first.
        {"{ \"objects\": [\n { \"name\": \"Canvas\" },\n { \"name\": \"Canvas\" } ] }",
         "Bad.json:3: Canvas: name: a second object named 'Canvas' beside the one on line 2"},
        {"{ \"objects\": [ { \"name\": \"Arena\", \"children\": [\n { \"name\": \"Floor\" }, { \"name\": "
         "\"Wall\" },\n { \"name\": \"Floor\" } ] } ] }",
         "Bad.json:3: Arena/Floor: name: a second object named 'Floor' beside the one on line 2"},
        // A field no scene can set is refused by the check, not dropped while building.
        {"{ \"objects\": [\n { \"name\": \"A\", \"components\": [ { \"type\": \"Widget\", \"pokes\": 2 } ] } "
         "] }",
         "Bad.json:2: A: Widget.pokes: read-only field"},
    };
    // Every case overwrites the same Bad.json and takes a fresh library and world, so nothing read
    // for one case can answer for the next.
    for (const Case& c : cases) {
        write("scenes/Bad.json", c.text);
        SceneLibrary lib(dir.string());
        World world;
        world.setSceneSource(&lib);
        std::string err;
        // Bad is not in build.json and the build list is not loaded here; the scene is still found
        // by its name in the scenes folder.
        EXPECT_FALSE(world.loadNow("Bad", err)) << c.text;
        EXPECT_NE(err.find(c.expected), std::string::npos) << "got: " << err;
        EXPECT_NE(err.find("Bad.json"), std::string::npos) << err;
        // One bad field rejects the whole file, the valid objects before it included, so a failed
        // load leaves no half-built scene.
        EXPECT_TRUE(world.objects().empty()) << "a bad file must load nothing";
    }
}

// A copy of a template whose root has the name of an object of the scene (one found by path) is
// reported: every lookup of that path would find the first of the two.
TEST_F(SceneFiles, TemplateRootNamedLikeASceneObjectIsReported) {
    // The root is called "C", like an object of the Good scene, while Spark's root bears its
    // template's own name.
    write("templates/Relay.json", "{ \"objects\": [ { \"name\": \"C\" } ] }");
    write("templates/Spark.json", "{ \"objects\": [ { \"name\": \"Spark\" } ] }");
    SceneLibrary lib(dir.string());
    std::string err;
    ASSERT_TRUE(lib.loadBuildList(err)) << err;
    World world;
    world.setSceneSource(&lib);
    ASSERT_TRUE(world.loadNow("Good", err)) << err;
    setLogStderrEnabled(false);
    // Drops what loading the scene may have logged, so the next check sees only the two spawns.
    clearLogLines();
    // Copies of one template, named after it, are many on purpose.
    ASSERT_NE(world.spawn("Spark", Vec3(0.f), Quat(1.f, 0.f, 0.f, 0.f)), nullptr);
    ASSERT_NE(world.spawn("Spark", Vec3(0.f), Quat(1.f, 0.f, 0.f, 0.f)), nullptr);
    // "-" stands for no lines logged: the second Spark root repeats the first one's name and must
    // still pass without a report.
    EXPECT_EQ(takeLogLines(), "-");
    // The clash is only reported; the copy is spawned all the same.
    ASSERT_NE(world.spawn("Relay", Vec3(0.f), Quat(1.f, 0.f, 0.f, 0.f)), nullptr);
    EXPECT_NE(
        takeLogLines().find("spawn Relay: its root 'C' takes the name of an object already in the scene"),
        std::string::npos);
}

// An object with two components of one type: a reference to it by path, a binding that calls it and
// the console's `set` (the same text reader) all take the first of them in the file's order, as a
// find by type does, in a scene and in a spawned template alike.
TEST_F(SceneFiles, AReferenceToAnObjectWithTwoOfATypeTakesTheFirst) {
    // The counts tell the Widgets apart: 1 and 2 on T, 9 on R.
    const char* twins = R"({ "objects": [
  { "name": "T", "components": [ { "type": "Widget", "count": 1 }, { "type": "Widget", "count": 2 } ] },
  { "name": "R", "components": [ { "type": "Widget", "count": 9, "other": "T",
      "onPoke": [ { "target": "T", "call": "Widget.Poke" } ] } ] } ] })";
    // Replaces the list from SetUp, which names Good.
    write("build.json", R"({ "scenes": ["Twins"] })");
    write("scenes/Twins.json", twins);
    // Paths inside a template start at its own root, hence "Pair/Twin". The counts 3, 4 and 5 show
    // which Widget a reference landed on.
    write("templates/Pair.json", R"({ "objects": [ { "name": "Pair", "components": [
  { "type": "Widget", "count": 3, "other": "Pair/Twin" } ],
    "children": [ { "name": "Twin", "components": [ { "type": "Widget", "count": 4 },
                                                    { "type": "Widget", "count": 5 } ] } ] } ] })");
    SceneLibrary lib(dir.string());
    std::string err;
    ASSERT_TRUE(lib.loadBuildList(err)) << err;
    World world;
    world.setSceneSource(&lib);
    ASSERT_TRUE(world.loadNow("Twins", err)) << err;

    GameObject* t = world.findByPath("T");
    ASSERT_EQ(t->components().size(), 2u);
    // The cast is unchecked; it holds because both components of T are Widgets in the text above.
    auto* first = static_cast<Widget*>(t->components()[0].get());
    auto* second = static_cast<Widget*>(t->components()[1].get());
    // Confirms that components keep the file's order, which the rest of the test takes "first" to
    // mean.
    ASSERT_EQ(first->count, 1);
    ASSERT_EQ(second->count, 2);
    EXPECT_EQ(t->getComponent<Widget>(), first);

    auto* r = world.findByPath("R")->getComponent<Widget>();
    EXPECT_EQ(r->other.get(), first);
    r->onPoke.invoke();
    EXPECT_EQ(first->pokes, 1);
    EXPECT_EQ(second->pokes, 0);

    const FieldInfo* other = nullptr;
    // Taken by reference, so `other` points at the registry's own entry and not at a loop copy
    // that would be gone after the loop.
    for (const FieldInfo& f : Registry::get().find("Widget")->fields)
        if (f.name == "other") other = &f;
    ASSERT_NE(other, nullptr);
    Value v;
    ASSERT_TRUE(parseValue("T", *other, world, v, err)) << err;
    // The parsed value carries a handle, not a pointer, so it has to be resolved before it can be
    // compared.
    EXPECT_EQ(HandleTable::resolve(v.ref), static_cast<Component*>(first));

    GameObject* pair = world.spawn("Pair", Vec3(0.f), Quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_NE(pair, nullptr);
    auto* twin = world.findByPath("Pair/Twin");
    ASSERT_NE(twin, nullptr);
    auto* pairWidget = pair->getComponent<Widget>();
    ASSERT_NE(pairWidget->other.get(), nullptr);
    // 4 is the first Widget on Twin; 5 would be its second and 3 the root's own.
    EXPECT_EQ(pairWidget->other->count, 4);
    EXPECT_EQ(pairWidget->other.get(), twin->getComponent<Widget>());
}

// The file is read once, into a definition of converted values and resolved references; the
// objects are built from that alone.
TEST_F(SceneFiles, LoadsFromOneDefinitionOfCheckedValues) {
    SceneLibrary lib(dir.string());
    SceneDefinition def;
    std::vector<std::string> errors;
    {
        // The text and the JSON tree end with this block, so the definition has to own all that
        // the checks and builds below use.
        std::ifstream in(dir / "scenes/Good.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        JsonValue root;
        std::string err;
        ASSERT_TRUE(parseJson(text, root, err)) << err;
        ASSERT_TRUE(SceneDefinition::read("Good.json", root, false, {}, def, errors)) << errors.front();
    }
    // The tree is stored as a flat list with the parent before its child; `parent` is an index
    // into that list, 0 for B under A.
    ASSERT_EQ(def.objects.size(), 3u);
    EXPECT_EQ(def.objects[1].path, "A/B");
    EXPECT_EQ(def.objects[1].parent, 0);
    EXPECT_EQ(def.objects[1].active, std::optional<bool>(false));
    EXPECT_EQ(def.objects[2].layer, std::optional<int>(31));
    const auto& fields = def.objects[0].components.at(0).fields;
    // Only the fields the file writes are kept, in the file's order: "speed" is not written, and
    // "list" comes before "onPoke" although Widget registers them the other way round.
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields[0].info->name, "count");
    EXPECT_EQ(fields[0].value.kind, ValueKind::Int);
    EXPECT_EQ(fields[1].value.kind, ValueKind::Enum);  // "angry", by name
    EXPECT_EQ(fields[1].value.i, 1);
    // References are held as object indexes, with a component index within the object where the
    // field wants a component. No object exists yet for them to point at.
    EXPECT_EQ(fields[2].targets.at(0).object, 1);  // friendObject: "A/B"
    EXPECT_EQ(fields[3].targets.at(0).object, 2);  // other: C's Widget
    EXPECT_EQ(fields[3].targets.at(0).component, 0);
    EXPECT_EQ(fields[4].targets.size(), 2u);  // list
    EXPECT_EQ(fields[5].bindings.at(0).target, 2);
    // The line stays with each field, so a fault found while building can still name its place in
    // the file.
    EXPECT_EQ(fields[2].line, 2);

    // What is built is what the definition says, whatever the file said.
    def.objects[0].components[0].fields[0].value = Value::ofInt(7);
    World world;
    // Returns the roots only, A and C; B is reached through A. Awakening them is a separate step
    // left to the caller.
    std::vector<GameObject*> roots = SceneLibrary::build(world, def);
    ASSERT_EQ(roots.size(), 2u);
    world.awakenAll(roots);
    auto* w = world.findByPath("A")->getComponent<Widget>();
    // The file still says 3, so 7 can only have come from the changed definition.
    EXPECT_EQ(w->count, 7);
    EXPECT_EQ(w->friendObject.get(), world.findByPath("A/B"));
    EXPECT_EQ(w->other.get(), world.findByPath("C")->getComponent<Widget>());
    // A value that does not fit its field (only a hand-made definition has one) is reported.
    def.objects[0].components[0].fields[0].value = Value::ofString("seven");
    setLogStderrEnabled(false);
    clearLogLines();
    // The line in the report is the one recorded when the file was read, since no file is opened
    // here.
    world.awakenAll(SceneLibrary::build(world, def));
    EXPECT_NE(takeLogLines().find("Good.json:2: A: Widget.count: the component refused the value"),
              std::string::npos);

    // A file with a bad field gives no definition to build from.
    JsonValue bad;
    std::string err;
    ASSERT_TRUE(parseJson(R"({ "objects": [ { "name": "A", "components": [ { "type": "Widget", "count": 1,
        "speed": "fast" } ] } ] })",
                          bad, err));
    errors.clear();
    EXPECT_FALSE(SceneDefinition::read("Bad.json", bad, false, {}, def, errors));
    // The valid "count" before the bad "speed" adds no error, so there is exactly one.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Bad.json:2: A: Widget.speed: expected a number, got a string");
}

TEST_F(SceneFiles, BadLoadKeepsTheCurrentScene) {
    write("scenes/Bad.json",
          "{ \"objects\": [ { \"name\": \"X\", \"components\": [ { \"type\": \"Nope\" } ] } ] }");
    SceneLibrary lib(dir.string());
    World world;
    world.setSceneSource(&lib);
    std::string err;
    ASSERT_TRUE(world.loadNow("Good", err));
    // The new file has to pass its checks before the running scene is given up, so A is still
    // found afterwards.
    EXPECT_FALSE(world.loadNow("Bad", err));
    EXPECT_NE(world.findByPath("A"), nullptr);
    EXPECT_FALSE(world.loadNow("../Good", err));
    // The text matters: a missing file would also make the load fail, but here the name itself
    // must be refused, since ".." would lead out of the scenes folder.
    EXPECT_NE(err.find("bad scene name"), std::string::npos);
}

TEST_F(SceneFiles, ValidatorReportsAllProblemsAcrossFiles) {
    write("scenes/Two.json",
          "{ \"objects\": [ { \"name\": \"A\", \"x\": 1, \"components\": [ { \"type\": \"Nope\" } ] } ] }");
    write("templates/T.json", "{ \"objects\": [ { \"name\": \"A\" }, { \"name\": \"B\" } ] }");
    SceneLibrary lib(dir.string());
    std::vector<std::string> errors;
    // Goes through the scene and template files without a build list being loaded, so Two is
    // checked although build.json does not name it.
    EXPECT_FALSE(lib.validateAll(errors));
    // Two gives two errors on the same object, the unknown key "x" and the unknown type "Nope"; T
    // gives the third for having two roots. Checking therefore goes on after the first error,
    // within a file and across files.
    EXPECT_EQ(errors.size(), 3u);
}

}  // namespace
