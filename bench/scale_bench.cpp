// How the fight's cost grows with the crowd: the bot fight of fight_bench with 1, 2, 4, 8 and 16
// enemies. Every extra enemy is a copy of the scene's own (its body, its two strike volumes, its
// crowd agent, its AI), spawned from a template this run writes beside the real content, so the
// copies follow whatever the scene's enemy becomes. For each count: the median and the 99th
// percentile of the frame's thread CPU time over 3,000 frames after a 1,200-frame warm-up, that
// median over the one-enemy median, the heap allocations per frame and how many frames allocated
// at all (both 0 is the goal at every count).
//
// `scale_bench --frames=N --enemies=K` plays the warm-up with K enemies and then N frames inside
// countedFrames(), for callgrind (see README.md): instructions do not drift with the machine's load.
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchFolder.h"
#include "app/GameApp.h"
#include "audio/AudioDevice.h"
#include "core/GameObject.h"
#include "core/Json.h"
#include "core/World.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60.f;
constexpr int kWarmUpFrames = 1200;
constexpr int kMeasuredFrames = 3000;
constexpr int kCounts[] = {1, 2, 4, 8, 16};

double percentile(std::vector<double>& v, double p) {
    const auto at = v.begin() + static_cast<std::ptrdiff_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

bool isEnemyName(const std::string& s) {
    return s == "Enemy" || s.rfind("Enemy/", 0) == 0;
}

// What a template cannot hold: a reference to an object outside it. The hit effects are set once
// the copy is in the scene; calls into the scene's presentation are left out.
bool leftOut(const std::string& key, const engine::JsonValue& v) {
    if (key.rfind("HitParticles", 0) == 0) return true;
    const engine::JsonValue* target = v.isObject() ? v.find("target") : nullptr;
    return target != nullptr && target->isString() && !isEnemyName(target->string);
}

// JSON text of a value, with every reference to the enemy ("Enemy", "Enemy/DamageCube") renamed to
// `name`; its tag stays, since the game tells fighters apart by tag.
void writeJson(std::ostream& out, const engine::JsonValue& v, const std::string& name, bool isTag = false) {
    using T = engine::JsonValue::Type;
    bool first = true;
    switch (v.type) {
        case T::Null:
            out << "null";
            break;
        case T::Bool:
            out << (v.boolean ? "true" : "false");
            break;
        case T::Number:
            out << engine::formatJsonNumber(v.number);
            break;
        case T::String:
            out << engine::quoteJson(!isTag && isEnemyName(v.string) ? name + v.string.substr(5) : v.string);
            break;
        case T::Array:
            out << '[';
            for (const engine::JsonValue& item : v.items) {
                if (leftOut("", item)) continue;
                if (!first) out << ',';
                first = false;
                writeJson(out, item, name);
            }
            out << ']';
            break;
        case T::Object:
            out << '{';
            for (const auto& [key, value] : v.members) {
                if (leftOut(key, value)) continue;
                if (!first) out << ',';
                first = false;
                out << engine::quoteJson(key) << ':';
                writeJson(out, value, name, key == "tag");
            }
            out << '}';
            break;
    }
}

const engine::JsonValue* findObject(const engine::JsonValue& objects, const std::string& name) {
    for (const engine::JsonValue& o : objects.items) {
        const engine::JsonValue* n = o.find("name");
        if (n && n->string == name) return &o;
    }
    return nullptr;
}

// A content folder that is the game's own plus one template per extra enemy ("Enemy1".."Enemy15"),
// each the scene's enemy under its own name. Empty on failure, with the reason printed.
std::string makeContent(const bench::BenchFolder& folder, const std::string& real, int copies) {
    const fs::path content = folder.path() / "content";
    std::error_code ec;
    fs::create_directories(content / "templates", ec);
    for (const auto& entry : fs::directory_iterator(real, ec))
        if (entry.path().filename() != "templates")
            fs::create_directory_symlink(entry.path(), content / entry.path().filename(), ec);
    for (const auto& entry : fs::directory_iterator(fs::path(real) / "templates", ec))
        fs::create_symlink(entry.path(), content / "templates" / entry.path().filename(), ec);

    std::ifstream in(fs::path(real) / "scenes" / "Gameplay.json");
    std::stringstream text;
    text << in.rdbuf();
    engine::JsonValue scene;
    std::string error;
    if (!engine::parseJson(text.str(), scene, error)) {
        std::fprintf(stderr, "scale_bench: Gameplay.json: %s\n", error.c_str());
        return "";
    }
    const engine::JsonValue* objects = scene.find("objects");
    const engine::JsonValue* enemy = objects ? findObject(*objects, "Enemy") : nullptr;
    if (enemy == nullptr) {
        std::fprintf(stderr, "scale_bench: Gameplay.json has no root object Enemy\n");
        return "";
    }
    for (int k = 1; k <= copies; ++k) {
        const std::string name = "Enemy" + std::to_string(k);
        std::ofstream out(content / "templates" / (name + ".json"));
        out << "{\"objects\":[";
        writeJson(out, *enemy, name);
        out << "]}\n";
    }
    return content.string();
}

struct Figures {
    double median = 0, p99 = 0, allocsPerFrame = 0;
    int allocatingFrames = 0;
    double enemyHpLost = 0;
};

// The bot fight with `enemies` enemies, warmed up; false with the reason printed.
bool startFight(app::GameApp& game, int enemies) {
    std::string out, error;
    if (!game.init(engine::audio::createSilentAudio(), error)) {
        std::fprintf(stderr, "scale_bench: %s\n", error.c_str());
        return false;
    }
    for (const char* line : {"store set SavedSelectedLevel 0", "load Gameplay", "step"})
        game.console().execute(line, out);
    engine::Vec3 at(0.f);
    engine::Quat facing(1.f, 0.f, 0.f, 0.f);
    if (engine::GameObject* first = game.world().findByPath("Enemy")) {
        at = first->position();
        facing = first->rotation();
    }
    // The copies stand in a block behind the first, a stride apart, where the arena's floor is.
    for (int k = 1; k < enemies; ++k) {
        const engine::Vec3 place = at + engine::Vec3(1.2f * static_cast<float>((k % 4) - 1.5f), 0.f,
                                                     1.2f * static_cast<float>(k / 4));
        if (!game.world().spawn("Enemy" + std::to_string(k), place, facing)) {
            std::fprintf(stderr, "scale_bench: cannot spawn enemy %d\n", k);
            return false;
        }
    }
    // Every fighter outlasts the measurement.
    for (int k = 0; k < enemies; ++k) {
        const std::string name = k == 0 ? "Enemy" : "Enemy" + std::to_string(k);
        game.console().execute(("set " + name + " HealthScript.MaxHitPoints 1000000").c_str(), out);
        game.console().execute(("set " + name + " HealthScript.HitPoints 1000000").c_str(), out);
        game.console().execute(("set " + name + " HealthScript.HitParticles0 HitEffects/EnemyHit").c_str(),
                               out);
        game.console().execute(("set " + name + " HealthScript.HitParticles2 HitEffects/PlayerHit").c_str(),
                               out);
    }
    for (const char* line : {"set Fighters/Fighter0 HealthScript.MaxHitPoints 1000000",
                             "set Fighters/Fighter0 HealthScript.HitPoints 1000000", "bot on"})
        game.console().execute(line, out);
    for (int k = 0; k < kWarmUpFrames; ++k) game.frame(kFrame);
    return true;
}

app::Options fightOptions(const bench::BenchFolder& folder, const std::string& content) {
    app::Options options;
    options.headless = true;
    options.store = folder.file("fight.db");
    options.settings = folder.file("settings.json");
    options.content = content;
    return options;
}

double enemyHitPoints(app::GameApp& game, int enemies) {
    double sum = 0;
    std::string out;
    for (int k = 0; k < enemies; ++k) {
        const std::string name = k == 0 ? "Enemy" : "Enemy" + std::to_string(k);
        game.console().execute(("get " + name + " HealthScript.HitPoints").c_str(), out);
        sum += std::atof(out.c_str());
    }
    return sum;
}

bool measure(int enemies, Figures& f) {
    const bench::BenchFolder folder("brawler_scale_bench");
    const std::string content = makeContent(folder, app::contentDir(app::Options{}), 15);
    if (content.empty()) return false;
    app::GameApp game(fightOptions(folder, content));
    if (!startFight(game, enemies)) return false;
    const double hpBefore = enemyHitPoints(game, enemies);
    std::vector<double> micros;
    micros.reserve(kMeasuredFrames);
    std::uint64_t allocations = 0;
    for (int k = 0; k < kMeasuredFrames; ++k) {
        const std::uint64_t before = testsupport::totalAllocations();
        const double start = threadMicros();
        game.frame(kFrame);
        micros.push_back(threadMicros() - start);
        const std::uint64_t made = testsupport::totalAllocations() - before;
        allocations += made;
        if (made) ++f.allocatingFrames;
    }
    f.enemyHpLost = hpBefore - enemyHitPoints(game, enemies);
    f.median = percentile(micros, 0.5);
    f.p99 = percentile(micros, 0.99);
    f.allocsPerFrame = static_cast<double>(allocations) / kMeasuredFrames;
    return true;
}

// Not inlined: its name is what the instruction count is taken inside.
[[gnu::noinline]] void countedFrames(app::GameApp& game, int frames) {
    for (int k = 0; k < frames; ++k) game.frame(kFrame);
}

int playCounted(int frames, int enemies) {
    const bench::BenchFolder folder("brawler_scale_bench");
    const std::string content = makeContent(folder, app::contentDir(app::Options{}), 15);
    if (content.empty()) return 1;
    app::GameApp game(fightOptions(folder, content));
    if (!startFight(game, enemies)) return 1;
    countedFrames(game, frames);
    std::printf("%d frames with %d enemies played in countedFrames\n", frames, enemies);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 0, enemies = 1;
    std::vector<int> counts(std::begin(kCounts), std::end(kCounts));
    for (int k = 1; k < argc; ++k) {
        if (std::strncmp(argv[k], "--frames=", 9) == 0)
            frames = std::atoi(argv[k] + 9);
        else if (std::strncmp(argv[k], "--enemies=", 10) == 0)
            counts = {enemies = std::atoi(argv[k] + 10)};
        else {
            std::fprintf(stderr, "usage: scale_bench [--enemies=1..16] [--frames=N]\n");
            return 2;
        }
    }
    if (enemies < 1 || enemies > 16) {
        std::fprintf(stderr, "scale_bench: --enemies takes 1 to 16\n");
        return 2;
    }
    if (frames > 0) return playCounted(frames, enemies);
    double one = 0;
    std::printf("%-8s %12s %12s %10s %16s %18s %14s\n", "enemies", "median_us", "p99_us", "vs_one",
                "allocs_per_frame", "allocating_frames", "enemy_hp_lost");
    for (int count : counts) {
        Figures f;
        if (!measure(count, f)) return 1;
        if (count == counts.front()) one = f.median;
        std::printf("%-8d %12.2f %12.2f %10.2f %16.3f %18d %14.0f\n", count, f.median, f.p99,
                    one > 0 ? f.median / one : 0.0, f.allocsPerFrame, f.allocatingFrames, f.enemyHpLost);
        std::fflush(stdout);
    }
    return 0;
}
