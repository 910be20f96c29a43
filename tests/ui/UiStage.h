// A world with a UI system and a canvas, plus helpers that build UI objects in code the way a scene
// file would describe them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/World.h"
#include "input/Input.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Joystick.h"
#include "ui/LookArea.h"
#include "ui/UiSystem.h"
#include "ui/UiTypes.h"

namespace uitest {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Counts how often each of a button's events ran.
struct ButtonCounts {
    int press = 0, release = 0, click = 0;
    void watch(engine::ui::Button& b) {
        b.onPress.addListener([this] { ++press; });
        b.onRelease.addListener([this] { ++release; });
        b.onClick.addListener([this] { ++click; });
    }
};

class UiStage : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ui::registerUiTypes();
        engine::input::Input::get().reset();
        engine::ui::Joystick::setScripted(Vec2(0.f));
        engine::ui::LookArea::setScripted(Vec2(0.f));
        world.addSystem(&ui);
    }
    void TearDown() override {
        world.removeSystem(&ui);
        engine::ui::Joystick::setScripted(Vec2(0.f));
        engine::ui::LookArea::setScripted(Vec2(0.f));
    }

    GameObject* canvas(int sortOrder = 0, std::string name = "Canvas") {
        GameObject* o = world.createObject(std::move(name));
        o->addComponent<engine::ui::Canvas>()->sortOrder = sortOrder;
        return o;
    }
    // An element anchored to its parent between anchor corners, inset by offsets (reference px).
    template <class T>
    T* element(GameObject* parent, std::string name, Vec2 anchorMin, Vec2 anchorMax,
               Vec2 offsetMin = Vec2(0.f), Vec2 offsetMax = Vec2(0.f)) {
        GameObject* o = world.createObject(std::move(name), parent);
        T* e = o->addComponent<T>();
        e->anchorMin = Vec3(anchorMin, 0.f);
        e->anchorMax = Vec3(anchorMax, 0.f);
        e->offsetMin = Vec3(offsetMin, 0.f);
        e->offsetMax = Vec3(offsetMax, 0.f);
        return e;
    }
    void start(GameObject* root) {
        world.awaken(root);
        world.frame(1 / 60.f);
    }

    engine::World world;
    engine::ui::UiSystem ui{world};
};

}  // namespace uitest
