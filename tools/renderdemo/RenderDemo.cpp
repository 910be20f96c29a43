// A look at the renderer by itself: lit primitives on a floor, drifting particles and a bit of UI.
//   render_demo [--hidden] [--frames N] [--screenshot out.png]
// Esc or closing the window quits; F11 toggles fullscreen.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "input/InputCodes.h"
#include "render/backend/GlRenderer.h"
#include "render/backend/Window.h"

using namespace engine;
using namespace engine::render;
using namespace engine::input;

namespace {

// The rightmost transform acts first: scale along the object's own axes, then yaw, then the move.
// Position is therefore neither scaled nor turned.
Mat4 placed(Vec3 position, Vec3 scale, float yawDegrees = 0.f) {
    Mat4 m = glm::translate(Mat4(1.f), position);
    m = glm::rotate(m, glm::radians(yawDegrees), Vec3(0, 1, 0));
    return glm::scale(m, scale);
}

// The title panel sits at fixed offsets from the top left, while the bar and buttons are measured
// back from `size`, so they keep their distance to the right and bottom edges when the viewport
// changes.
void drawUi(UiPainter& ui, Vec2 size, int frame) {
    ui.rect({24, 24}, {440, 120}, {0.08f, 0.09f, 0.12f, 0.75f}, 12);
    ui.text({44, 38}, 39, {1.f, 0.85f, 0.3f, 1.f}, "BRAWLER");
    ui.text({46, 86}, 13, {0.85f, 0.88f, 0.95f, 1.f}, "renderer demo - Esc quits, F11 fullscreen");

    // A health bar the way the fight screen shows one.
    const float health = 0.5f + 0.4f * std::sin(static_cast<float>(frame) * 0.03f);
    const Vec2 barMin{size.x - 424, 40}, barMax{size.x - 24, 72};
    ui.rect(barMin, barMax, {0.15f, 0.05f, 0.05f, 0.85f}, 6);
    // The fill is inset by 4 on each side, leaving 392 of the bar's 400 units. Health swings
    // between 0.1 and 0.9; at frame 0 it is 0.5, so the fill is 196 wide.
    ui.rect(barMin + Vec2(4), {barMin.x + 4 + (barMax.x - barMin.x - 8) * health, barMax.y - 4},
            {0.85f, 0.15f, 0.1f, 1.f}, 4);
    ui.rectOutline(barMin, barMax, {1, 1, 1, 0.9f}, 6, 2);
    const char* label = "PLAYER";
    const Vec2 labelSize = ui.textSize(26, label);
    // Right-aligned to the bar by subtracting the measured width, so the size given to textSize
    // has to match the one drawn here.
    ui.text({barMax.x - labelSize.x, barMax.y + 8}, 26, {1, 1, 1, 1}, label);

    // On-screen attack buttons.
    const Vec2 pad{size.x - 110, size.y - 110};
    ui.circle(pad, 64, {0.1f, 0.1f, 0.15f, 0.55f});
    ui.circleOutline(pad, 64, {1, 1, 1, 0.8f}, 3);
    ui.text(pad - ui.textSize(52, "A") * 0.5f, 52, {1, 1, 1, 0.95f}, "A");
    ui.circle({pad.x - 150, pad.y + 20}, 40, {0.1f, 0.1f, 0.15f, 0.55f});
    ui.circleOutline({pad.x - 150, pad.y + 20}, 40, {1, 1, 1, 0.8f}, 3);
}

}  // namespace

int main(int argc, char** argv) {
    WindowOptions options;
    // A negative count means no limit, so the loop runs until a quit event; 0 skips the loop
    // altogether.
    int frames = -1;
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--hidden") {
            options.hidden = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            // Taking the value with ++i keeps the loop from reading it as an option. A flag with
            // no value after it falls through to the usage message and exit code 2.
            frames = std::atoi(argv[++i]);
        } else if (arg == "--screenshot" && i + 1 < argc) {
            shot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: render_demo [--hidden] [--frames N] [--screenshot out.png]\n");
            return 2;
        }
    }
    std::string error;
    auto window = Window::create("Brawler renderer demo", 1280, 720, error, options);
    if (!window) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    // Declared after the window it draws to, so it is destroyed first.
    auto renderer = createGlRenderer(*window);
    if (!renderer) return 1;

    std::vector<WindowEvent> events;
    std::vector<MeshDraw> meshes;
    std::vector<ParticleDraw> particles;
    bool running = true;
    // `running` is tested only here, so the frame in which a quit event arrives is still drawn to
    // its end.
    for (int frame = 0; running && (frames < 0 || frame < frames); ++frame) {
        window->pollEvents(events);
        for (const WindowEvent& e : events) {
            if (e.type == WindowEvent::Quit || (e.type == WindowEvent::KeyDown && e.key == int(Key::Escape)))
                running = false;
        }
        // Time comes from the frame number, not a clock, so a given frame has the same scene on
        // every run: frame 60 is always t = 1.
        const float t = static_cast<float>(frame) / 60.f;
        meshes.clear();
        meshes.push_back({Primitive::Plane, placed({0, 0, 0}, {4, 1, 4}), {0.55f, 0.6f, 0.5f, 1}, false});
        meshes.push_back(
            {Primitive::Box, placed({-3, 0.75f, 1}, Vec3(1.5f), 25 + t * 20), {0.85f, 0.2f, 0.15f, 1}});
        // abs folds the sine into bounces: the centre moves between 0.6 and 0.9 and never drops
        // below its start.
        meshes.push_back({Primitive::Sphere,
                          placed({0, 0.6f + 0.3f * std::abs(std::sin(t * 2)), 2.5f}, Vec3(1.2f)),
                          {0.2f, 0.45f, 0.9f, 1}});
        meshes.push_back({Primitive::Capsule, placed({2.6f, 1, 0.5f}, Vec3(1)), {0.95f, 0.75f, 0.2f, 1}});
        meshes.push_back(
            {Primitive::Cylinder, placed({0.5f, 0.5f, -1.5f}, {1.6f, 0.5f, 1.6f}), {0.4f, 0.8f, 0.45f, 1}});
        meshes.push_back(
            {Primitive::Box, placed({4.5f, 0.4f, 3.5f}, {0.8f, 0.8f, 0.8f}), {0.9f, 0.9f, 0.95f, 0.5f}});
        particles.clear();
        for (int i = 0; i < 24; ++i) {
            // Angles 0.7 radians apart spread the particles on a circle of radius 0.8 around the
            // capsule's axis, and adding t turns them all together.
            const float a = static_cast<float>(i) * 0.7f + t;
            // fmod wraps the climb, so each particle rises from 0.4 towards 2.6 and then starts
            // again at the bottom; the 0.15 step staggers them.
            particles.push_back({{2.6f + 0.8f * std::cos(a), 0.4f + std::fmod(t * 0.8f + i * 0.15f, 2.2f),
                                  0.5f + 0.8f * std::sin(a)},
                                 0.25f,
                                 {1.f, 0.6f + 0.02f * i, 0.2f, 0.8f}});
        }

        FrameData data;
        // The camera circles the origin at radius 9 and height 5.5, 0.1 radians per second, or
        // about 63 seconds a turn.
        const float orbit = 0.35f + t * 0.1f;
        data.camera.position = Vec3(9.f * std::sin(orbit), 5.5f, -9.f * std::cos(orbit));
        data.camera.rotation =
            glm::quatLookAtLH(glm::normalize(Vec3(0, 0.8f, 0.8f) - data.camera.position), Vec3(0, 1, 0));
        data.meshes = meshes;
        data.particles = particles;

        renderer->beginFrame();
        renderer->drawScene(data);
        drawUi(renderer->ui(), renderer->viewportSize(), frame);
        renderer->endFrame();
    }
    // Taken once, after the loop, so it follows the last frame drawn; a failed capture gives exit
    // code 1.
    if (!shot.empty() && !renderer->screenshot(shot)) return 1;
    return 0;
}
