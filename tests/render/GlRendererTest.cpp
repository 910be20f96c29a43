// Draws into a real (hidden) window and checks the saved screenshot pixel by pixel.
#include "render/backend/GlRenderer.h"

#include <gtest/gtest.h>

#include <stb_image.h>
#include "AllocationCounter.h"

#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include "core/Log.h"
#include "render/CameraMath.h"
#include "render/backend/GlProgram.h"
#include "render/backend/GlShaders.h"
#include "render/backend/NullRenderer.h"
#include "render/backend/Window.h"

// Counts C++ heap allocations so the steady-state frame can be checked for none.
namespace {}  // namespace

namespace engine::render {
namespace {

constexpr int kWidth = 640, kHeight = 400;

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    glm::ivec3 at(Vec2 p) const {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        const unsigned char* px = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return {px[0], px[1], px[2]};
    }
};

Image loadPng(const std::string& path) {
    Image image;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
    if (data) {
        image.rgb.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 3);
        stbi_image_free(data);
    }
    return image;
}

::testing::AssertionResult near(glm::ivec3 actual, Vec4 expected) {
    const glm::ivec3 want = glm::ivec3(glm::round(Vec3(expected) * 255.f));
    if (glm::all(glm::lessThanEqual(glm::abs(actual - want), glm::ivec3(2))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << actual.r << "," << actual.g << "," << actual.b
                                         << ") wanted (" << want.r << "," << want.g << "," << want.b << ")";
}

int brightness(glm::ivec3 c) {
    return c.r + c.g + c.b;
}

// The camera and light the scene tests share: looking down at the box centred over the origin,
// lit from behind the camera's left.
FrameData lookingAtTheBox(Vec3 boxCentre, std::span<const MeshDraw> meshes) {
    FrameData frame;
    frame.camera.position = Vec3(0, 3, -6);
    frame.camera.rotation =
        glm::quatLookAtLH(glm::normalize(boxCentre - frame.camera.position), Vec3(0, 1, 0));
    frame.light.direction = Vec3(1, -1, 1);
    frame.light.clearColor = Vec4(0.2f, 0.3f, 0.5f, 1);
    frame.meshes = meshes;
    return frame;
}

class GlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Linked programs are cached: in a folder of this run's own, never the user's.
        cache_ = std::filesystem::path(::testing::TempDir()) / ("render_cache_" + std::to_string(::getpid()));
        removeCache();
        ::setenv("XDG_CACHE_HOME", cache_.string().c_str(), 1);
        std::string error;
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        window_ = Window::create("render test", kWidth, kHeight, error, options);
        if (!window_) {
            // CI must never pass by skipping: there the display is part of the test machine.
            const char* ci = std::getenv("CI");
            if (ci && std::string(ci) == "true") FAIL() << "no display: " << error;
            GTEST_SKIP() << "no display: " << error;
        }
        renderer_ = createGlRenderer(*window_);
        ASSERT_NE(renderer_, nullptr);
    }

    void TearDown() override { removeCache(); }

    // The software driver keeps a shader cache of its own in that folder too, written from a thread
    // of its own: a file it renames while the folder is being removed must not fail the test, and
    // whatever it writes after is left to the temporary folder.
    void removeCache() {
        std::error_code ignored;
        for (int attempt = 0; attempt < 3; ++attempt)
            if (std::filesystem::remove_all(cache_, ignored) != static_cast<std::uintmax_t>(-1)) return;
    }

    std::filesystem::path cache_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
};

// The box over the floor of the first test at each preset: drawn, kept for a screenshot, shadowed
// by the map except at low, where no map is drawn (the game puts blobs under its fighters). Each
// preset follows a frame at another, so its targets and shadow map are made anew.
class GlRendererPresetTest : public GlRendererTest, public ::testing::WithParamInterface<QualityPreset> {};

TEST_P(GlRendererPresetTest, EveryPresetDrawsTheSceneAndKeepsAScreenshotWhenAsked) {
    const QualityPreset preset = GetParam();
    const std::string path = ::testing::TempDir() + "render_preset_" + presetName(preset) + "_" +
                             std::to_string(::getpid()) + ".png";
    const Vec3 boxCentre(0, 1.5f, 0);
    // Round meshes near and far, so every detail level is drawn.
    std::vector<MeshDraw> meshes = {
        {Primitive::Plane, glm::scale(Mat4(1.f), Vec3(3, 1, 3)), {0.6f, 0.6f, 0.6f, 1}, false},
        {Primitive::Box, glm::translate(Mat4(1.f), boxCentre), {1, 0, 0, 1}, true},
        {Primitive::Sphere, glm::translate(Mat4(1.f), Vec3(-2, 0.5f, -3)), {0, 0, 1, 1}, true},
        {Primitive::Capsule, glm::translate(Mat4(1.f), Vec3(2, 0.5f, 20)), {0, 1, 0, 1}, true},
    };
    const FrameData frame = lookingAtTheBox(boxCentre, meshes);
    const auto draw = [&] {
        renderer_->beginFrame();
        renderer_->drawScene(frame);
        renderer_->endFrame();
    };
    renderer_->setQuality(
        RenderQuality::of(preset == QualityPreset::Medium ? QualityPreset::High : QualityPreset::Medium));
    draw();
    renderer_->setQuality(RenderQuality::of(preset));
    draw();
    setLogStderrEnabled(false);
    const bool direct = RenderQuality::of(preset).samples == 0;
    EXPECT_EQ(renderer_->screenshot(path), !direct) << "a frame drawn into the window is not kept";
    setLogStderrEnabled(true);
    renderer_->keepNextFrame();
    draw();
    ASSERT_TRUE(renderer_->screenshot(path));
    const Image image = loadPng(path);
    std::remove(path.c_str());
    ASSERT_EQ(image.width, kWidth);
    const Vec2 viewport = renderer_->viewportSize();
    const glm::ivec3 centre = image.at(viewport * 0.5f);
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 60);
    EXPECT_TRUE(near(image.at({viewport.x * 0.5f, 3}), frame.light.clearColor)) << "sky";
    Vec2 shadowed, lit;
    ASSERT_TRUE(worldToScreen(frame.camera, viewport, {1.5f, 0, 1.5f}, shadowed));
    ASSERT_TRUE(worldToScreen(frame.camera, viewport, {-1.5f, 0, 1.5f}, lit));
    const int dark = brightness(image.at(shadowed)), bright = brightness(image.at(lit));
    if (preset == QualityPreset::Low) {
        EXPECT_NEAR(dark, bright, 12) << "no shadow map at low";
    } else {
        EXPECT_LT(dark * 10, bright * 7) << "shadow " << dark << " lit " << bright;
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, GlRendererPresetTest,
                         ::testing::Values(QualityPreset::Low, QualityPreset::Medium, QualityPreset::High),
                         [](const ::testing::TestParamInfo<QualityPreset>& info) {
                             return std::string(presetName(info.param));
                         });

// What the driver holds after a frame at one preset, asked of GL itself rather than of the preset's
// table: the depth texture the shadow pass draws into, the most samples of any renderbuffer, and
// the way of lighting of the program that drew the last lit mesh (read from its vertex stage's
// defines). Called between drawScene() and endFrame(), before the UI takes a program of its own.
struct DriverFacts {
    int shadowMapTexels = 0;  // the largest depth texture's side
    int mostSamples = 0;
    std::string lighting;  // "soft", "hard", "unshadowed", "per-vertex"
};

std::string lightingOfProgram(GLuint program) {
    GLuint shaders[4] = {};
    GLsizei count = 0;
    glGetAttachedShaders(program, 4, &count, shaders);
    for (GLsizei k = 0; k < count; ++k) {
        GLint type = 0, length = 0;
        glGetShaderiv(shaders[k], GL_SHADER_TYPE, &type);
        glGetShaderiv(shaders[k], GL_SHADER_SOURCE_LENGTH, &length);
        if (type != GL_VERTEX_SHADER || length <= 0) continue;
        std::string source(static_cast<std::size_t>(length), '\0');
        glGetShaderSource(shaders[k], length, nullptr, source.data());
        if (source.find("#define SHADOW_TAPS") == std::string::npos) return "not lit";
        if (source.find("#define VERTEX_LIGHTING") != std::string::npos) return "per-vertex";
        if (source.find("#define SHADOW_TAPS 9") != std::string::npos) return "soft";
        if (source.find("#define SHADOW_TAPS 1") != std::string::npos) return "hard";
        return "unshadowed";
    }
    return "no source (read from the program cache)";
}

DriverFacts askTheDriver() {
    DriverFacts facts;
    GLint current = 0, boundTexture = 0, boundRenderbuffer = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    facts.lighting = lightingOfProgram(static_cast<GLuint>(current));
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &boundRenderbuffer);
    // Names are handed out from 1 upwards; a test renderer makes far fewer than this.
    for (GLuint name = 1; name < 4096; ++name) {
        // OpenGL ES 3.0 (the browser build) cannot ask a texture its format: no shadow map facts there.
#ifdef GL_TEXTURE_INTERNAL_FORMAT
        if (glIsTexture(name)) {
            glBindTexture(GL_TEXTURE_2D, name);
            GLint format = 0, width = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
            if (format == GL_DEPTH_COMPONENT24 || format == GL_DEPTH_COMPONENT)
                facts.shadowMapTexels = std::max(facts.shadowMapTexels, static_cast<int>(width));
        }
#endif
        if (glIsRenderbuffer(name)) {
            glBindRenderbuffer(GL_RENDERBUFFER, name);
            GLint samples = 0;
            glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
            facts.mostSamples = std::max(facts.mostSamples, static_cast<int>(samples));
        }
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(boundRenderbuffer));
    return facts;
}

// Each preset by what it leaves in the driver, each from a renderer that drew at another preset
// first: high draws four samples a pixel (where the driver has them) with soft shadows from a map
// of 2048 texels a side, medium one sample with hard shadows from 1024, low one sample, lit per
// vertex, and keeps no shadow map worth the name (a blob stands in, and the texels go back).
TEST_F(GlRendererTest, EachPresetShowsInWhatTheDriverHolds) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    struct Case {
        QualityPreset preset, before;
        int shadowMapTexels;  // at most, for low
        int samples;
        const char* lighting;
    };
    for (const Case c : {Case{QualityPreset::Low, QualityPreset::High, 16, 0, "per-vertex"},
                         Case{QualityPreset::Medium, QualityPreset::Low, 1024, 0, "hard"},
                         Case{QualityPreset::High, QualityPreset::Medium, 2048,
                              std::min(4, static_cast<int>(maxSamples)), "soft"}}) {
        SCOPED_TRACE(presetName(c.preset));
        // Every program linked from its source in this renderer, so its stages can be read.
        ::setenv("XDG_CACHE_HOME", (cache_ / presetName(c.preset)).string().c_str(), 1);
        renderer_.reset();
        renderer_ = createGlRenderer(*window_);
        ASSERT_NE(renderer_, nullptr);
        FrameData frame;
        frame.camera.position = Vec3(0, 2, -5);
        const std::vector<MeshDraw> meshes = {
            {Primitive::Box, glm::translate(Mat4(1.f), Vec3(0, 0.5f, 0)), {1, 0, 0, 1}, true}};
        frame.meshes = meshes;
        DriverFacts facts;
        for (const QualityPreset preset : {c.before, c.preset}) {
            renderer_->setQuality(RenderQuality::of(preset));
            renderer_->beginFrame();
            renderer_->drawScene(frame);
            facts = askTheDriver();
            renderer_->endFrame();
        }
        if (c.preset == QualityPreset::Low)
            EXPECT_LE(facts.shadowMapTexels, c.shadowMapTexels);
        else
            EXPECT_EQ(facts.shadowMapTexels, c.shadowMapTexels);
        EXPECT_EQ(facts.mostSamples, c.samples);
        EXPECT_EQ(facts.lighting, c.lighting);
    }
}

// Each pattern has a lit program of its own: a row of boxes, one per pattern (shadow casters and
// others mixed, as a frame sorts them), each shows its second colour, and the plain one none of it.
TEST_F(GlRendererTest, EveryPatternDrawsOnItsOwnBoxInOneFrame) {
    constexpr int kPatterns = static_cast<int>(Pattern::Noise) + 1;
    const Vec4 base(0.9f, 0.1f, 0.1f, 1);
    const Vec3 second(0.1f, 0.1f, 0.9f);
    std::vector<MeshDraw> meshes;
    for (int k = 0; k < kPatterns; ++k) {
        // The plain box last, so that a pattern drawn with the wrong program cannot hide behind it.
        const int pattern = (k + 1) % kPatterns;
        MeshDraw box{
            Primitive::Box,
            glm::scale(glm::translate(Mat4(1.f), Vec3(static_cast<float>(k - 3) * 1.1f, 0, 0)), Vec3(0.9f)),
            base, k % 2 == 0};
        box.pattern = static_cast<Pattern>(pattern);
        box.patternColor = second;
        box.patternScale = 0.3f;
        meshes.push_back(box);
    }
    FrameData frame;
    frame.camera.position = Vec3(0, 0, -7);
    frame.light.direction = Vec3(0.2f, -0.3f, 1);
    frame.meshes = meshes;
    renderer_->keepNextFrame();
    renderer_->beginFrame();
    renderer_->drawScene(frame);
    renderer_->endFrame();
    const std::string path = ::testing::TempDir() + "render_patterns_" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(renderer_->screenshot(path));
    const Image image = loadPng(path);
    std::remove(path.c_str());
    ASSERT_EQ(image.width, kWidth);
    const Vec2 viewport = renderer_->viewportSize();
    for (int k = 0; k < kPatterns; ++k) {
        const float x = static_cast<float>(k - 3) * 1.1f;
        Vec2 low, high;  // the front face's corners, a margin inside
        ASSERT_TRUE(worldToScreen(frame.camera, viewport, {x - 0.35f, -0.35f, -0.45f}, low));
        ASSERT_TRUE(worldToScreen(frame.camera, viewport, {x + 0.35f, 0.35f, -0.45f}, high));
        int firstColour = 0, secondColour = 0, pixels = 0;
        for (float py = std::min(low.y, high.y); py < std::max(low.y, high.y); ++py) {
            for (float px = std::min(low.x, high.x); px < std::max(low.x, high.x); ++px) {
                const glm::ivec3 c = image.at({px, py});
                firstColour += c.r > c.b + 40;
                secondColour += c.b > c.r + 40;
                ++pixels;
            }
        }
        const int pattern = (k + 1) % kPatterns;
        ASSERT_GT(pixels, 100);
        EXPECT_GT(firstColour * 5, pixels) << "pattern " << pattern;
        if (pattern == 0)
            EXPECT_EQ(secondColour, 0);
        else
            EXPECT_GT(secondColour * 50, pixels)
                << "pattern " << pattern << ": " << secondColour << " of " << pixels;
    }
}

// The light worked out per vertex (low) shows flat faces as the light per pixel does: the sun, sky
// and fog are the same across a face, the pattern is laid per pixel either way.
TEST_F(GlRendererTest, LightPerVertexMatchesLightPerPixelOnFlatFaces) {
    MeshDraw floor{Primitive::Box,
                   glm::scale(glm::translate(Mat4(1.f), Vec3(0, -0.5f, 4)), Vec3(8, 1, 8)),
                   {0.7f, 0.6f, 0.4f, 1},
                   false};
    floor.pattern = Pattern::Checker;
    floor.patternColor = Vec3(0.3f, 0.4f, 0.6f);
    const std::vector<MeshDraw> meshes = {
        floor, {Primitive::Box, glm::translate(Mat4(1.f), Vec3(0, 0.5f, 2)), {0.2f, 0.7f, 0.3f, 1}, true}};
    FrameData frame;
    frame.camera.position = Vec3(1, 2.5f, -3);
    frame.camera.rotation =
        glm::quatLookAtLH(glm::normalize(Vec3(0, 0.3f, 3) - frame.camera.position), Vec3(0, 1, 0));
    frame.light.fogStart = 2.f;  // fog across the floor, too
    frame.light.fogEnd = 20.f;
    frame.meshes = meshes;
    const auto shot = [&](bool perVertex) {
        RenderQuality quality = RenderQuality::of(QualityPreset::Low);
        quality.vertexLighting = perVertex;
        renderer_->setQuality(quality);
        renderer_->keepNextFrame();
        renderer_->beginFrame();
        renderer_->drawScene(frame);
        renderer_->endFrame();
        const std::string path =
            ::testing::TempDir() + "render_lighting_" + std::to_string(::getpid()) + ".png";
        EXPECT_TRUE(renderer_->screenshot(path));
        Image image = loadPng(path);
        std::remove(path.c_str());
        return image;
    };
    const Image perVertex = shot(true), perPixel = shot(false);
    ASSERT_EQ(perVertex.width, kWidth);
    ASSERT_EQ(perPixel.width, kWidth);
    // Blended across a face, the highlight, rim and fog stray a little from their values per pixel.
    int compared = 0, worst = 0;
    for (int y = kHeight / 3; y < kHeight; y += 7) {
        for (int x = 3; x < kWidth; x += 7) {
            const glm::ivec3 a = perVertex.at({x, y}), b = perPixel.at({x, y});
            // Pattern edges may fall a pixel apart.
            if (std::abs(brightness(a) - brightness(b)) > 60) continue;
            ++compared;
            const glm::ivec3 d = glm::abs(a - b);
            worst = std::max({worst, d.r, d.g, d.b});
        }
    }
    EXPECT_GT(compared, 1500);
    EXPECT_LE(worst, 16);
}

// A program linked once is read back from the cache folder by the next build of the same sources;
// a damaged cache file is compiled over.
TEST_F(GlRendererTest, LinkedProgramsComeBackFromTheCacheFolder) {
    removeCache();
    std::string error;
    GlProgram first;
    ASSERT_TRUE(first.build(shaders::kShadowVertex, shaders::kShadowFragment, error)) << error;
    EXPECT_FALSE(first.fromCache());
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(cache_ / "brawler")) {
        ++files;
        EXPECT_EQ(e.path().extension(), ".bin");
    }
    if (files == 0) GTEST_SKIP() << "this driver keeps no program binaries";
    EXPECT_EQ(files, 1);
    GlProgram second;
    ASSERT_TRUE(second.build(shaders::kShadowVertex, shaders::kShadowFragment, error)) << error;
    EXPECT_TRUE(second.fromCache());
    for (const auto& e : std::filesystem::directory_iterator(cache_ / "brawler"))
        std::ofstream(e.path(), std::ios::binary | std::ios::trunc) << "damaged";
    GlProgram third;
    ASSERT_TRUE(third.build(shaders::kShadowVertex, shaders::kShadowFragment, error)) << error;
    EXPECT_FALSE(third.fromCache());
    GlProgram fourth;
    ASSERT_TRUE(fourth.build(shaders::kShadowVertex, shaders::kShadowFragment, error)) << error;
    EXPECT_TRUE(fourth.fromCache()) << "the damaged file was rewritten";
}

TEST_F(GlRendererTest, ScreenshotShowsTheLitSceneTheShadowAndTheUi) {
    const std::string path = ::testing::TempDir() + "render_scene_" + std::to_string(::getpid()) + ".png";
    std::remove(path.c_str());
    setLogStderrEnabled(false);
    EXPECT_FALSE(renderer_->screenshot(path)) << "nothing has been drawn yet";
    setLogStderrEnabled(true);

    // A red box hovering over a grey floor, lit from behind the camera's left
    // so its shadow falls to the right.
    const Vec3 boxCentre(0, 1.5f, 0);
    std::vector<MeshDraw> meshes = {
        {Primitive::Plane, glm::scale(Mat4(1.f), Vec3(3, 1, 3)), {0.6f, 0.6f, 0.6f, 1}, false},
        {Primitive::Box, glm::translate(Mat4(1.f), boxCentre), {1, 0, 0, 1}, true},
    };
    const FrameData frame = lookingAtTheBox(boxCentre, meshes);
    const Vec4 panel(0.2f, 0.8f, 0.3f, 1);

    // Two frames: the second must not depend on anything left over from the first.
    for (int i = 0; i < 2; ++i) {
        renderer_->beginFrame();
        renderer_->drawScene(frame);
        renderer_->ui().rect({20, 20}, {140, 80}, panel, 4);
        renderer_->ui().text({20, 340}, 26, {1, 1, 1, 1}, "KO!");
        renderer_->endFrame();
    }
    ASSERT_TRUE(renderer_->screenshot(path));

    const Image image = loadPng(path);
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    const Vec2 viewport = renderer_->viewportSize();
    ASSERT_EQ(viewport, Vec2(kWidth, kHeight));

    const glm::ivec3 centre = image.at(viewport * 0.5f);
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 60);
    EXPECT_LT(centre.b, 60);
    EXPECT_TRUE(near(image.at({80, 50}), panel));
    EXPECT_TRUE(near(image.at({viewport.x * 0.5f, 3}), frame.light.clearColor)) << "sky";

    // The floor under the light's path through the box is darker than the same spot mirrored.
    Vec2 shadowed, lit;
    ASSERT_TRUE(worldToScreen(frame.camera, viewport, {1.5f, 0, 1.5f}, shadowed));
    ASSERT_TRUE(worldToScreen(frame.camera, viewport, {-1.5f, 0, 1.5f}, lit));
    EXPECT_LT(brightness(image.at(shadowed)) * 10, brightness(image.at(lit)) * 7)
        << "shadow " << brightness(image.at(shadowed)) << " lit " << brightness(image.at(lit));

    // Some text pixels are white, and the text is where it was put.
    int white = 0;
    for (int y = 340; y < 366; ++y) {
        for (int x = 20; x < 70; ++x) white += brightness(image.at({x, y})) > 740;
    }
    EXPECT_GT(white, 20);
}

// A scene capped at an eighth of the window's pixels is drawn small and stretched: its edges
// blur over several pixels, while the UI on top keeps edges one pixel sharp, and the screenshot
// still has the window's size.
TEST_F(GlRendererTest, ACappedSceneIsStretchedUnderASharpUi) {
    const Vec3 boxCentre(0, 1.5f, 0);
    std::vector<MeshDraw> meshes = {
        {Primitive::Box, glm::translate(Mat4(1.f), boxCentre), {1, 0, 0, 1}, true},
    };
    const FrameData frame = lookingAtTheBox(boxCentre, meshes);
    const Vec4 panel(0.2f, 0.8f, 0.3f, 1);
    // The pixels along the middle row that differ from both neighbours' mean less than from
    // either: the steps of a ramp, which a stretched edge has many of.
    const auto rampPixels = [&](float pixelRatio, Image& image) {
        RenderQuality quality = RenderQuality::of(QualityPreset::Low);
        quality.scenePixelRatio = pixelRatio;
        renderer_->setQuality(quality);
        renderer_->keepNextFrame();
        renderer_->beginFrame();
        renderer_->drawScene(frame);
        renderer_->ui().rect({21, 21}, {141, 81}, panel, 0);
        renderer_->endFrame();
        const std::string path =
            ::testing::TempDir() + "render_capped_" + std::to_string(::getpid()) + ".png";
        EXPECT_TRUE(renderer_->screenshot(path));
        image = loadPng(path);
        std::remove(path.c_str());
        int ramp = 0;
        for (int x = 1; x + 1 < image.width; ++x) {
            const int left = brightness(image.at({x - 1.f, kHeight / 2.f}));
            const int here = brightness(image.at({static_cast<float>(x), kHeight / 2.f}));
            const int right = brightness(image.at({x + 1.f, kHeight / 2.f}));
            ramp += std::min(left, right) + 2 < here && here + 2 < std::max(left, right);
        }
        return ramp;
    };
    Image full, capped;
    const int fullRamp = rampPixels(0.f, full);
    const int cappedRamp = rampPixels(1.f / 8.f, capped);
    ASSERT_EQ(capped.width, kWidth);
    ASSERT_EQ(capped.height, kHeight);
    EXPECT_GT(cappedRamp, fullRamp + 8) << "stretched " << cappedRamp << ", full " << fullRamp;
    const glm::ivec3 centre = capped.at({kWidth / 2.f, kHeight / 2.f});
    EXPECT_GT(centre.r, 120) << "the box still fills the middle";
    for (const Image* image : {&full, &capped}) {
        EXPECT_TRUE(near(image->at({21, 50}), panel)) << "the panel's first column";
        EXPECT_FALSE(near(image->at({20, 50}), panel)) << "the column before it";
        EXPECT_TRUE(near(image->at({80, 80}), panel)) << "the panel's last row";
        EXPECT_FALSE(near(image->at({80, 81}), panel)) << "the row after it";
    }
}

TEST_F(GlRendererTest, UiOnlyFrameAndTextMetricsMatchTheHeadlessRenderer) {
    renderer_->beginFrame();
    auto headless = createNullRenderer();
    for (const char* text : {"Level 3", "COINS: 120", "a\nbc"}) {
        for (float size : {13.f, 26.f, 39.f}) {
            EXPECT_EQ(renderer_->ui().textSize(size, text), headless->ui().textSize(size, text))
                << text << " at " << size;
        }
    }
    renderer_->ui().circle({320, 200}, 50, {1, 1, 0, 1});
    renderer_->endFrame();
    const std::string path = ::testing::TempDir() + "render_ui_" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(renderer_->screenshot(path));
    const Image image = loadPng(path);
    ASSERT_EQ(image.width, kWidth);
    EXPECT_TRUE(near(image.at({320, 200}), {1, 1, 0, 1}));
}

TEST_F(GlRendererTest, SteadyFramesDoNotAllocate) {
    std::vector<MeshDraw> meshes(40, MeshDraw{Primitive::Sphere, Mat4(1.f), {0.3f, 0.5f, 0.9f, 1.f}});
    meshes[3].color.a = 0.5f;
    meshes[5].castsShadow = false;
    std::vector<ParticleDraw> particles(50);
    FrameData frame;
    frame.camera.position = Vec3(0, 2, -5);
    frame.meshes = meshes;
    frame.particles = particles;
    std::vector<WindowEvent> events;
    events.reserve(64);
    const auto run = [&] {
        window_->pollEvents(events);
        renderer_->beginFrame();
        renderer_->drawScene(frame);
        renderer_->ui().rect({0, 0}, {50, 50}, Vec4(1), 3);
        renderer_->ui().text({10, 10}, 20, Vec4(1), "Round 1");
        renderer_->endFrame();
    };
    for (int i = 0; i < 3; ++i) run();  // buffers grow to the frame's size here
    const long before = testsupport::newAllocations();
    for (int i = 0; i < 5; ++i) run();
    EXPECT_EQ(testsupport::newAllocations() - before, 0);
}

}  // namespace
}  // namespace engine::render
