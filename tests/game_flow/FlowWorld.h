// A world for the flow components without scene files: an ads object that records the relay's
// messages, and a scene source that records which scenes were loaded (each loads empty).
#pragma once

#include <string>
#include <vector>

#include "core/Component.h"
#include "core/SceneSource.h"
#include "core/World.h"
#include "flow/FlowTypes.h"
#include "reflect/Registry.h"
#include "ui/UiTypes.h"

namespace flowtest {

inline std::vector<std::string>& adMessages() {
    static std::vector<std::string> log;
    return log;
}

class AdRecorder : public engine::Component {
  public:
    void showAd() { adMessages().push_back("ShowAd"); }
    void loadAd() { adMessages().push_back("LoadAd"); }
    void loadRewards() { adMessages().push_back("LoadAd_Rewards"); }
    static void reflect(engine::TypeBuilder<AdRecorder>& t) {
        t.op("ShowAd", &AdRecorder::showAd);
        t.op("LoadAd", &AdRecorder::loadAd);
        t.op("LoadAd_Rewards", &AdRecorder::loadRewards);
    }
};

class RecordingScenes : public engine::SceneSource {
  public:
    std::vector<std::string> loaded;

    std::string sceneName(int buildIndex) const override {
        return buildIndex == 0 ? "Consent" : buildIndex == 1 ? "MainMenu" : "";
    }
    int buildIndex(std::string_view) const override { return -1; }
    bool prepare(std::string_view, std::string&) override { return true; }
    bool instantiate(engine::World&, std::string_view name, std::string&) override {
        loaded.emplace_back(name);
        return true;
    }
    engine::GameObject* spawn(engine::World&, std::string_view, engine::Vec3, engine::Quat) override {
        return nullptr;
    }
};

inline void registerOnce() {
    engine::Registry& r = engine::Registry::get();
    if (r.find("CutScene")) return;
    engine::ui::registerUiTypes();
    game::registerFlowTypes();
    r.add<AdRecorder>("FlowAdRecorder");
}

struct FlowWorld {
    engine::World world;
    RecordingScenes scenes;

    FlowWorld() {
        registerOnce();
        adMessages().clear();
        world.makeCurrent();
        world.setSceneSource(&scenes);
        world.spawnEmpty("AdsManager")->addComponent<AdRecorder>();
    }

    // An object with one component of type T, active or not when it joins the world.
    template <class T>
    T* make(const char* name, bool active = true) {
        engine::GameObject* o = world.createObject(name);
        o->setActive(active);
        T* c = o->addComponent<T>();
        world.awaken(o);
        return c;
    }

    void run(float seconds, float dt) {
        for (float t = 0.f; t + 0.5f * dt < seconds; t += dt) world.frame(dt);
    }
};

}  // namespace flowtest
