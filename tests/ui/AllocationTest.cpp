// Axes are read, the UI laid out and painted, and fingers dragged every frame of a fight: in the
// steady state none of it may touch the heap.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include "UiStage.h"
#include "render/UiPainter.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {}  // namespace

namespace uitest {
namespace {

struct NullPainter : engine::render::UiPainter {
    int calls = 0;
    void rect(Vec2, Vec2, engine::Vec4, float) override { ++calls; }
    void rectOutline(Vec2, Vec2, engine::Vec4, float, float) override { ++calls; }
    void circle(Vec2, float, engine::Vec4) override { ++calls; }
    void circleOutline(Vec2, float, engine::Vec4, float) override { ++calls; }
    void text(Vec2, float, engine::Vec4, std::string_view) override { ++calls; }
    Vec2 textSize(float px, std::string_view t) override { return Vec2(px * t.size(), px); }
};

class UiAllocation : public UiStage {};

TEST_F(UiAllocation, SteadyFrameDoesNotAllocate) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    testsupport::setCounting(true);
    // The counter must see allocations, or the zero below proves nothing (a direct call, which
    // the compiler may not elide as it may a new expression).
    ::operator delete(::operator new(16));
    testsupport::setCounting(false);
    ASSERT_EQ(testsupport::counted(), 1);
    testsupport::resetCounted();

    GameObject* hud = canvas(1, "Hud");
    GameObject* controls = canvas(0, "Controls");
    element<engine::ui::Image>(hud, "Health", {0, 0}, {0.4f, 0.05f})->setFillAmount(0.7f);
    element<engine::ui::Text>(hud, "Score", {0.5f, 0}, {1, 0.1f})->text = "Score 1200";
    auto* stick = element<engine::ui::Joystick>(controls, "Stick", {0, 0.6f}, {0.3f, 1});
    auto* look = element<engine::ui::LookArea>(controls, "Look", {0.5f, 0}, {1, 1});
    auto* punch = element<engine::ui::Button>(controls, "Punch", {0.8f, 0.8f}, {0.95f, 0.95f});
    punch->label = "Punch";
    punch->setHotkey("J");
    world.awaken(hud);
    start(controls);
    NullPainter painter;
    ui.pointerDown(1, stick->rect().centre());
    ui.pointerDown(2, look->rect().centre());

    auto fightFrame = [&](int k) {
        ui.pointerMove(1, stick->rect().centre() + Vec2(float(k % 7) * 10.f, -20.f));
        ui.pointerMove(2, look->rect().centre() + Vec2(float(k % 5), 0.f));
        ui.keyDown(engine::input::Key::J);
        ui.keyUp(engine::input::Key::J);
        world.frame(1 / 60.f);
        volatile float sum =
            engine::input::Input::get().axis("Horizontal") + engine::input::Input::get().axis("Vertical") +
            engine::input::Input::get().axis("LookX") + engine::input::Input::get().axis("LookY");
        (void)sum;
        ui.paint(painter);
    };
    for (int k = 0; k < 5; ++k) fightFrame(k);  // warm-up
    testsupport::setCounting(true);
    for (int k = 0; k < 60; ++k) fightFrame(k);
    testsupport::setCounting(false);
    EXPECT_EQ(testsupport::counted(), 0);
    EXPECT_GT(painter.calls, 0);
}

}  // namespace
}  // namespace uitest
