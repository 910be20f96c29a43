// A scene file as a person (or a broken tool) might write it: the reader and the checker must
// answer every file with errors that name it, and a file they pass must load and run.
#include <memory>
#include <string>
#include <vector>

#include "FuzzCases.h"
#include "FuzzSupport.h"
#include "app/GameApp.h"
#include "core/Json.h"
#include "core/Log.h"
#include "scene/SceneLibrary.h"

namespace fuzzcase {
namespace {

namespace fs = std::filesystem;

constexpr int kFramesAfterLoad = 3;

// One game for the whole run, started on the real content: the scene under test comes from a
// library of its own each time, so nothing of one input is cached for the next. Never destroyed:
// the engine's own statics may go first at exit.
app::GameApp& game() {
    static app::GameApp* g = [] {
        app::Options o;
        o.headless = true;
        o.store = (scratch("scene-store") / "progress.db").string();
        auto* a = new app::GameApp(o);
        std::string error;
        if (!a->init(engine::audio::createSilentAudio(), error)) broken("the game does not start: " + error);
        return a;
    }();
    return *g;
}

void expectNamed(const std::vector<std::string>& errors, const std::string& file) {
    for (const std::string& e : errors)
        if (e.rfind(file, 0) != 0) broken("an error does not name its file: " + e);
}

}  // namespace

void sceneFile(const std::uint8_t* data, std::size_t size) {
    engine::setLogStderrEnabled(false);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::JsonValue root;
    std::string error;
    if (!engine::parseJson(text, root, error)) {
        if (error.rfind("line ", 0) != 0) broken("a parse error without its line: " + error);
        return;
    }
    app::GameApp& g = game();
    const fs::path content = scratch("scene-content");
    fs::create_directories(content / "scenes");
    fs::create_symlink(fs::path(app::GameApp::contentDir(g.options())) / "templates", content / "templates");
    const fs::path file = content / "scenes" / "Fuzz.json";
    writeFile(file, text);
    writeFile(content / "scenes" / "Empty.json", R"({ "objects": [] })");

    engine::SceneLibrary library(content.string());
    std::vector<std::string> asTemplate, asScene;
    library.validateFile(file.string(), true, asTemplate);
    expectNamed(asTemplate, file.string());
    if (!library.validateFile(file.string(), false, asScene)) {
        expectNamed(asScene, file.string());
        if (asScene.empty()) broken("a scene is refused without a reason");
        return;
    }
    engine::World& world = g.world();
    world.setSceneSource(&library);
    if (!world.loadNow("Fuzz", error)) broken("a checked scene does not load: " + error);
    for (int k = 0; k < kFramesAfterLoad; ++k) g.frame(1.f / 60.f);
    if (!world.loadNow("Empty", error)) broken("the empty scene does not load: " + error);
    g.frame(1.f / 60.f);
    world.setSceneSource(&g.scenes());
    engine::clearLogLines();
}

}  // namespace fuzzcase
