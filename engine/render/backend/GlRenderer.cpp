// [map] buffers and targets | scene passes (shadow, lit meshes, particles) | UI and present | screenshot
//
// A frame with multisampling is drawn into offscreen framebuffers (multisampled scene, then a
// resolved single-sample image that also takes the UI), then copied to the window; the resolved
// image is what screenshots save. A scene capped under the screen's pixel ratio is drawn the same
// way into a smaller scene target and stretched into the resolved image, under a UI at full
// resolution. Otherwise, without multisampling nothing needs an offscreen buffer, and the frame is
// drawn straight into the window, unless the next frame is to be kept for a screenshot.
//
// Meshes are drawn in slots of one primitive at one detail level; a draw path for other kinds of
// mesh (skinned models) sits beside the primitive slots in the same passes.
#include "render/backend/GlRenderer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <stb_image_write.h>
#include "render/backend/GlApi.h"
#include "render/backend/GlMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "core/Log.h"
#include "render/CameraMath.h"
#include "render/PrimitiveMesh.h"
#include "render/backend/GlProgram.h"
#include "render/backend/GlShaders.h"
#include "render/backend/GlSkinnedMeshes.h"
#include "render/backend/ImGuiPainter.h"

namespace engine::render {
namespace {

// Half the width of the square the shadow map covers around what the camera looks at.
constexpr float kShadowRadius = 22.f;
constexpr float kShadowLightDistance = 60.f;
// The shadow map's side when no pass draws into it (the blob shadows), and the least at any preset.
constexpr int kUnusedShadowMapTexels = 16;
constexpr int kDetailLevels = PrimitiveMesh::kDetailLevels;
constexpr int kSlotCount = kPrimitiveCount * kDetailLevels;
// Round primitives at least this tall on screen (in pixels) keep full detail; the middle level
// down to the second threshold; smaller ones get the coarsest.
constexpr float kFullDetailPixels = 160.f;
constexpr float kMiddleDetailPixels = 48.f;

constexpr int kPatternCount = static_cast<int>(Pattern::Noise) + 1;
using shaders::kLightingCount;
using shaders::Lighting;

bool isRound(Primitive p) {
    return p == Primitive::Sphere || p == Primitive::Capsule || p == Primitive::Cylinder;
}

struct MeshInstance {
    Mat4 model;
    glm::mat3 normal;
    Vec4 color;
    Vec4 pattern;  // second colour, pattern kind
    float patternScale;
};
static_assert(sizeof(MeshInstance) == 34 * sizeof(float), "instance layout must be tightly packed");

struct ParticleInstance {
    Vec4 centreSize;
    Vec4 color;
};

// Draw order inside one primitive's instance buffer: by bucket, then by pattern (a lit program each).
enum Bucket { OpaqueCaster, OpaqueOther, Transparent, kBucketCount };

struct PrimitiveBuffers {
    GlMesh mesh;
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;
    // The frame's instances as they come, each with its place in the order (bucket * kPatternCount +
    // pattern), then in that order. One pair of lists a slot, so a new bucket or pattern in view
    // grows nothing once the slot has held as many instances.
    static constexpr std::size_t kKeys = kBucketCount * kPatternCount;
    std::vector<MeshInstance> arrived, sorted;
    std::vector<std::uint8_t> keys;
    std::array<std::size_t, kKeys> first{}, counts{};
    std::size_t count(Bucket b, int pattern) const { return counts[b * kPatternCount + pattern]; }
    std::size_t start(Bucket b, int pattern) const { return first[b * kPatternCount + pattern]; }
    // Every pattern's instances of a bucket lie together.
    std::size_t count(Bucket b) const {
        std::size_t n = 0;
        for (int k = 0; k < kPatternCount; ++k) n += count(b, k);
        return n;
    }
};

// Grows a stream buffer only when the frame needs more room than any frame before.
// Room for every particle of a busy fight from the start (a few bursts of two dozen at once, each
// living under half a second): a new high of live particles must not grow the list mid-fight.
constexpr std::size_t kExpectedParticles = 1024;

void ensureCapacity(GLuint buffer, std::size_t& capacity, std::size_t needed, std::size_t elementSize) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (needed <= capacity) return;
    capacity = std::max<std::size_t>(needed, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * elementSize), nullptr, GL_STREAM_DRAW);
}

class GlRenderer final : public Renderer {
  public:
    explicit GlRenderer(Window& window) : window_(window) {}
    ~GlRenderer() override;

    bool init();
    void beginFrame() override;
    void drawScene(const FrameData& frame) override;
    UiPainter& ui() override { return painter_; }
    void endFrame() override;
    bool screenshot(const std::string& pngPath) override;
    Vec2 viewportSize() const override { return window_.size(); }
    std::string deviceName() const override { return device_; }
    void keepNextFrame() override { keepNext_ = true; }

  private:
    // `full`: the targets at the window's size, else a texel each.
    bool createTargets(int width, int height, int sceneWidth, int sceneHeight, bool full);
    bool scaled() const { return sceneWidth_ != width_ || sceneHeight_ != height_; }
    void destroyTargets();
    void sizeShadowMap(int size);
    void createPrimitive(Primitive primitive, int detail);
    int detailFor(const MeshDraw& draw, const FrameData& frame) const;
    GlProgram* meshProgram(int pattern);
    void pointInstanceAttributes(PrimitiveBuffers& p, std::size_t first);
    void collect(const FrameData& frame);
    Mat4 shadowMatrix(const FrameData& frame) const;
    void shadowPass(const FrameData& frame, const Mat4& lightViewProj);
    void setSceneUniforms(const GlProgram& program, const FrameData& frame, const Mat4& viewProj,
                          const Mat4& lightViewProj);
    void meshPass(const FrameData& frame, const Mat4& viewProj, const Mat4& lightViewProj);
    void particlePass(const FrameData& frame, const Mat4& viewProj);

    Window& window_;
    // One lit program per way of lighting and pattern, [Lighting][Pattern]; those with a pattern
    // are built when their lighting is first drawn.
    enum class Built : unsigned char { Not, Ok, Failed };
    std::array<std::array<GlProgram, kPatternCount>, kLightingCount> meshPrograms_;
    std::array<std::array<Built, kPatternCount>, kLightingCount> meshBuilt_{};
    // The patterns this frame draws, a bit each.
    unsigned patternsUsed_ = 0;
    GlProgram shadowProgram_, particleProgram_;
    // Slot primitive * kDetailLevels + detail.
    std::array<PrimitiveBuffers, kSlotCount> primitives_;
    GlSkinnedMeshes skinned_;
    GLuint particleVao_ = 0, particleCorners_ = 0, particleInstances_ = 0;
    std::size_t particleCapacity_ = 0;
    std::vector<ParticleInstance> particles_;

    // Scene target (multisampled when the driver allows), the resolved image, the shadow map.
    // The scene target may be smaller than the window (scenePixelRatio); the resolved image has the
    // window's size.
    int width_ = 0, height_ = 0, sceneWidth_ = 0, sceneHeight_ = 0, samples_ = 0;
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint resolvedFbo_ = 0, resolvedColor_ = 0;
    GLuint shadowFbo_ = 0, shadowMap_ = 0;
    int shadowMapSize_ = 0;

    ImGuiContext* imgui_ = nullptr;
    bool imguiBackend_ = false;
    std::array<ImFont*, 4> fonts_{};
    ImGuiPainter painter_;

    Vec4 clearColor_{0.f, 0.f, 0.f, 1.f};
    bool inFrame_ = false, sceneDrawn_ = false, hasFinishedFrame_ = false;
    // The quality this frame is drawn at (the wanted one is taken at beginFrame), and whether it goes
    // straight into the window.
    RenderQuality active_;
    bool direct_ = false, keepNext_ = false;
    // Whether the scene and resolve targets have the window's size. A frame without multisampling
    // that is not kept for a screenshot goes straight into the window, and the targets then hold a
    // single texel: at 1280x720 that is 11 MB of colour and depth nobody draws into.
    bool targetsFull_ = false;
    bool wantsTargets(bool scaled) const { return active_.samples > 0 || keepNext_ || scaled; }
    std::string device_;
};

// ---------------------------------------------------------------- buffers and targets

GlRenderer::~GlRenderer() {
    window_.makeCurrent();
    if (imgui_) {
        ImGui::SetCurrentContext(imgui_);
        if (imguiBackend_) ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext(imgui_);
    }
    for (PrimitiveBuffers& p : primitives_) {
        p.mesh.destroy();
        glDeleteBuffers(1, &p.instanceBuffer);
    }
    glDeleteVertexArrays(1, &particleVao_);
    const GLuint particleBuffers[] = {particleCorners_, particleInstances_};
    glDeleteBuffers(2, particleBuffers);
    destroyTargets();
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowMap_);
}

bool GlRenderer::init() {
    window_.makeCurrent();
    if (const int version = gl::contextVersion(); version < gl::kNeededVersion) {
        logf(LogLevel::Error, "render", "OpenGL %s%d.%d needed, the context offers %d.%d",
             BRAWLER_GLES ? "ES " : "", gl::kNeededVersion / 10, gl::kNeededVersion % 10, version / 10,
             version % 10);
        return false;
    }
    device_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    logf(LogLevel::Info, "render", "OpenGL %s on %s", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
         device_.c_str());

    std::string error;
    bool built = shadowProgram_.build(shaders::kShadowVertex, shaders::kShadowFragment, error) &&
                 particleProgram_.build(shaders::kParticleVertex, shaders::kParticleFragment, error);
    for (int l = 0; l < kLightingCount; ++l) {
        const auto lighting = static_cast<Lighting>(l);
        built =
            built && meshPrograms_[l][0].build(shaders::meshVertex(lighting).c_str(),
                                               shaders::litFragment(lighting, Pattern::None).c_str(), error);
        meshBuilt_[l][0] = built ? Built::Ok : Built::Failed;
    }
    built = built && skinned_.init(error);
    if (!built) {
        logf(LogLevel::Error, "render", "shader: %s", error.c_str());
        return false;
    }
    for (int i = 0; i < kPrimitiveCount; ++i)
        for (int d = 0; d < kDetailLevels; ++d) createPrimitive(static_cast<Primitive>(i), d);
    active_ = quality_;

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleCorners_);
    glGenBuffers(1, &particleInstances_);
    glBindVertexArray(particleVao_);
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    for (GLuint a = 1; a <= 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              reinterpret_cast<const void*>((a - 1) * sizeof(Vec4)));
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    particles_.reserve(kExpectedParticles);
    ensureCapacity(particleInstances_, particleCapacity_, kExpectedParticles, sizeof(ParticleInstance));

    glGenTextures(1, &shadowMap_);
    // The map and the targets get their sizes on the first frame, from the quality that frame is
    // drawn at: made here at the default quality's, a window that then draws at the low preset
    // would have held 45 MB of map and multisampled targets for nothing, all in its peak memory.
    sizeShadowMap(kUnusedShadowMapTexels);  // leaves the map bound for its parameters
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    const GLenum noColour = GL_NONE;
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logError("render", "shadow map framebuffer incomplete");
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    const Vec2 drawable = window_.drawableSize();
    const int w = static_cast<int>(drawable.x), h = static_cast<int>(drawable.y);
    if (!createTargets(w, h, w, h, false)) return false;

    IMGUI_CHECKVERSION();
    imgui_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    // The UI is the game's own; no settings files, and imgui never takes input.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The atlas as tall as its glyphs need rather than the next power of two: the texture and its
    // upload copy are a third smaller.
    io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    ImGuiPainter::addFonts(*io.Fonts, fonts_);
    imguiBackend_ = ImGui_ImplOpenGL3_Init(BRAWLER_GLES ? "#version 300 es" : "#version 330 core");
    if (!imguiBackend_) {
        logError("render", "UI backend failed to start");
        return false;
    }
    return true;
}

bool GlRenderer::createTargets(int width, int height, int sceneWidth, int sceneHeight, bool full) {
    destroyTargets();
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    sceneWidth_ = std::clamp(sceneWidth, 1, width_);
    sceneHeight_ = std::clamp(sceneHeight, 1, height_);
    targetsFull_ = full;
    const int targetWidth = targetsFull_ ? width_ : 1, targetHeight = targetsFull_ ? height_ : 1;
    const int sceneTargetWidth = targetsFull_ ? sceneWidth_ : 1,
              sceneTargetHeight = targetsFull_ ? sceneHeight_ : 1;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    for (samples_ = std::min(active_.samples, static_cast<int>(maxSamples));; samples_ = 0) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenRenderbuffers(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, sceneTargetWidth,
                                         sceneTargetHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, sceneTargetWidth,
                                         sceneTargetHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) break;
        if (samples_ == 0) {
            logError("render", "scene framebuffer incomplete");
            return false;
        }
        logf(LogLevel::Warning, "render", "%dx multisampling unavailable, drawing without", samples_);
        destroyTargets();
    }
    glGenFramebuffers(1, &resolvedFbo_);
    glGenRenderbuffers(1, &resolvedColor_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolvedFbo_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolvedColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, targetWidth, targetHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColor_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) logError("render", "resolve framebuffer incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    hasFinishedFrame_ = false;
    return ok;
}

void GlRenderer::destroyTargets() {
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteFramebuffers(1, &resolvedFbo_);
    const GLuint renderbuffers[] = {sceneColor_, sceneDepth_, resolvedColor_};
    glDeleteRenderbuffers(3, renderbuffers);
    sceneFbo_ = resolvedFbo_ = sceneColor_ = sceneDepth_ = resolvedColor_ = 0;
}

// A smaller map costs less to draw and to clear; its edges are coarser. Leaves the map bound.
void GlRenderer::sizeShadowMap(int size) {
    shadowMapSize_ = std::max(size, kUnusedShadowMapTexels);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize_, shadowMapSize_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
}

void GlRenderer::createPrimitive(Primitive primitive, int detail) {
    PrimitiveBuffers& p =
        primitives_[static_cast<std::size_t>(primitive) * kDetailLevels + static_cast<std::size_t>(detail)];
    const PrimitiveMesh mesh = PrimitiveMesh::build(primitive, detail);
    p.mesh = GlMesh::upload(mesh.vertices, mesh.indices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &p.instanceBuffer);
    for (GLuint a = 2; a <= 11; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

// GL 3.3 has no base-instance draws, so a bucket is selected by offsetting the instance attributes.
void GlRenderer::pointInstanceAttributes(PrimitiveBuffers& p, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, p.instanceBuffer);
    const std::size_t base = first * sizeof(MeshInstance);
    const auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              at(offsetof(MeshInstance, model) + column * sizeof(Vec4)));
    }
    for (GLuint column = 0; column < 3; ++column) {
        glVertexAttribPointer(6 + column, 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              at(offsetof(MeshInstance, normal) + column * sizeof(Vec3)));
    }
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), at(offsetof(MeshInstance, color)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          at(offsetof(MeshInstance, pattern)));
    glVertexAttribPointer(11, 1, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          at(offsetof(MeshInstance, patternScale)));
}

// ---------------------------------------------------------------- scene passes

void GlRenderer::beginFrame() {
    window_.makeCurrent();
    const Vec2 drawable = window_.drawableSize();
    const bool samplesChanged = quality_.samples != active_.samples;
    active_ = quality_;
    const int w = std::max(static_cast<int>(drawable.x), 1), h = std::max(static_cast<int>(drawable.y), 1);
    // The scene's share of the screen's pixels along each side: below 1 only when the quality caps
    // the scene's pixel ratio under the screen's.
    const Vec2 points = window_.size();
    float share = 1.f;
    if (active_.scenePixelRatio > 0.f && active_.samples == 0 && points.x > 0.f)
        share = std::min(1.f, active_.scenePixelRatio * points.x / static_cast<float>(w));
    const int sw = std::max(static_cast<int>(std::lround(static_cast<float>(w) * share)), 1);
    const int sh = std::max(static_cast<int>(std::lround(static_cast<float>(h) * share)), 1);
    const bool full = wantsTargets(sw != w || sh != h);
    if (samplesChanged || full != targetsFull_ || w != width_ || h != height_ || sw != sceneWidth_ ||
        sh != sceneHeight_) {
        createTargets(w, h, sw, sh, full);
    }
    // Without a shadow pass the map is never drawn or read: kept at its smallest, it gives back
    // the memory of millions of texels at the preset that needs it most.
    const int mapSize =
        active_.shadow == ShadowQuality::Blob ? kUnusedShadowMapTexels : active_.shadowMapSize;
    if (mapSize != shadowMapSize_) sizeShadowMap(mapSize);
    // Every pattern's program at once, when a way of lighting is first drawn: a pattern that comes
    // into view later then costs no build (nor allocation) in the middle of play.
    for (int k = 0; k < kPatternCount; ++k) meshProgram(k);
    direct_ = samples_ == 0 && !keepNext_ && !scaled();
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    const Vec2 size = window_.size();
    io.DisplaySize = ImVec2(std::max(size.x, 1.f), std::max(size.y, 1.f));
    io.DisplayFramebufferScale =
        ImVec2(static_cast<float>(width_) / io.DisplaySize.x, static_cast<float>(height_) / io.DisplaySize.y);
    io.DeltaTime = 1.f / 60.f;
    ImGui_ImplOpenGL3_NewFrame();
    // The font atlas is in a texture now (the backend makes it on its first frame): its pixels on
    // the heap, alpha and the RGBA copy made for the upload, are 5 MB nothing reads again.
    if (io.Fonts->TexPixelsAlpha8 != nullptr || io.Fonts->TexPixelsRGBA32 != nullptr)
        io.Fonts->ClearTexData();
    ImGui::NewFrame();
    painter_.setTarget(ImGui::GetForegroundDrawList(), &fonts_);
    inFrame_ = true;
    sceneDrawn_ = false;
}

// The detail level for a round primitive by its height on screen: its largest scaled axis seen
// from its distance, as a share of the viewport's height.
int GlRenderer::detailFor(const MeshDraw& draw, const FrameData& frame) const {
    if (!active_.detailBySize || !isRound(draw.primitive)) return 0;
    const float size = std::max({glm::length(Vec3(draw.model[0])), glm::length(Vec3(draw.model[1])) * 2.f,
                                 glm::length(Vec3(draw.model[2]))});
    const float distance = std::max(glm::length(Vec3(draw.model[3]) - frame.camera.position), 0.01f);
    const float halfFov = glm::radians(std::clamp(frame.camera.fovY, 1.f, 179.f)) * 0.5f;
    const float pixels = size / (2.f * distance * std::tan(halfFov)) * static_cast<float>(height_);
    return pixels >= kFullDetailPixels ? 0 : pixels >= kMiddleDetailPixels ? 1 : 2;
}

void GlRenderer::collect(const FrameData& frame) {
    for (PrimitiveBuffers& p : primitives_) {
        p.arrived.clear();
        p.keys.clear();
    }
    patternsUsed_ = 0;
    for (const MeshDraw& draw : frame.meshes) {
        const auto primitive = static_cast<std::size_t>(draw.primitive);
        if (primitive >= static_cast<std::size_t>(kPrimitiveCount)) continue;
        const std::size_t index =
            primitive * kDetailLevels + static_cast<std::size_t>(detailFor(draw, frame));
        const glm::mat3 linear(draw.model);
        // A zero scale (a popped-out object) has no inverse; its normals do not matter then.
        const float det = glm::determinant(linear);
        const glm::mat3 normal = std::abs(det) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
        const Bucket bucket = draw.color.a < 0.999f ? Transparent
                              : draw.castsShadow    ? OpaqueCaster
                                                    : OpaqueOther;
        const int pattern = std::clamp(static_cast<int>(draw.pattern), 0, kPatternCount - 1);
        patternsUsed_ |= 1u << pattern;
        PrimitiveBuffers& p = primitives_[index];
        p.arrived.push_back({draw.model, normal, draw.color,
                             Vec4(draw.patternColor, static_cast<float>(pattern)),
                             std::max(draw.patternScale, 1e-3f)});
        p.keys.push_back(static_cast<std::uint8_t>(bucket * kPatternCount + pattern));
    }
    for (PrimitiveBuffers& p : primitives_) {
        // Sorted by counting, which keeps the order of arrival within a key (the blending order).
        p.counts.fill(0);
        for (std::uint8_t key : p.keys) ++p.counts[key];
        const std::size_t total = p.arrived.size();
        if (total == 0) continue;
        std::size_t offset = 0;
        for (std::size_t key = 0; key < PrimitiveBuffers::kKeys; ++key) {
            p.first[key] = offset;
            offset += p.counts[key];
        }
        p.sorted.resize(total);
        std::array<std::size_t, PrimitiveBuffers::kKeys> next = p.first;
        for (std::size_t i = 0; i < total; ++i) p.sorted[next[p.keys[i]]++] = p.arrived[i];
        ensureCapacity(p.instanceBuffer, p.instanceCapacity, total, sizeof(MeshInstance));
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(total * sizeof(MeshInstance)),
                        p.sorted.data());
    }
}

Mat4 GlRenderer::shadowMatrix(const FrameData& frame) const {
    const Vec3 forward = frame.camera.rotation * Vec3(0, 0, 1);
    // Centre the shadowed square on the ground the camera looks at, not on the camera itself.
    float reach = 15.f;
    if (forward.y < -0.05f) reach = std::clamp(-frame.camera.position.y / forward.y, 0.f, 25.f);
    const Vec3 centre = frame.camera.position + forward * reach;
    Vec3 dir = frame.light.direction;
    dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : Vec3(0, -1, 0);
    const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 view = glm::lookAt(centre - dir * kShadowLightDistance, centre, up);
    Mat4 proj = glm::ortho(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 0.1f,
                           kShadowLightDistance * 2.f);
    // Snap to whole shadow-map texels so shadow edges do not crawl as the camera moves.
    const auto texels = static_cast<float>(shadowMapSize_);
    const Vec4 origin = proj * view * Vec4(0, 0, 0, 1) * (texels * 0.5f);
    const Vec2 snapped = glm::round(Vec2(origin)) - Vec2(origin);
    proj[3][0] += snapped.x * 2.f / texels;
    proj[3][1] += snapped.y * 2.f / texels;
    return proj * view;
}

void GlRenderer::shadowPass(const FrameData& frame, const Mat4& lightViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowMapSize_, shadowMapSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Back faces only: the lit side of a closed mesh then never shadows itself. Flat planes (one-sided)
    // drop out, which is right for floors.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_FRONT);
    shadowProgram_.use();
    GlProgram::set(shadowProgram_.uniform("uLightViewProj"), lightViewProj);
    for (PrimitiveBuffers& p : primitives_) {
        // The casters of every pattern lie together at the start of the buffer.
        const std::size_t casters = p.count(OpaqueCaster);
        if (casters == 0) continue;
        glBindVertexArray(p.mesh.vao);
        pointInstanceAttributes(p, 0);
        glDrawElementsInstanced(GL_TRIANGLES, p.mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(casters));
    }
    skinned_.drawShadows(frame.skinned, lightViewProj);
}

// The lit primitives and the skinned models share the fragment shader and so its uniforms.
void GlRenderer::setSceneUniforms(const GlProgram& program, const FrameData& frame, const Mat4& viewProj,
                                  const Mat4& lightViewProj) {
    program.use();
    GlProgram::set(program.uniform("uViewProj"), viewProj);
    GlProgram::set(program.uniform("uLightViewProj"), lightViewProj);
    GlProgram::set(program.uniform("uCameraPos"), frame.camera.position);
    const Vec3 dir = frame.light.direction;
    GlProgram::set(program.uniform("uLightDir"),
                   glm::length(dir) > 1e-6f ? glm::normalize(dir) : Vec3(0, -1, 0));
    GlProgram::set(program.uniform("uLightColor"), frame.light.color);
    GlProgram::set(program.uniform("uAmbient"), frame.light.ambient);
    GlProgram::set(program.uniform("uFogColor"), Vec3(frame.light.clearColor));
    GlProgram::set(program.uniform("uFogRange"), Vec2(frame.light.fogStart, frame.light.fogEnd));
    GlProgram::set(program.uniform("uShadowTexel"), 1.f / static_cast<float>(shadowMapSize_));
    GlProgram::set(program.uniform("uShadowMap"), 0);
}

// The lit program of a pattern at this frame's lighting, built on first use; null when it does
// not build (logged once; what it would draw is left out).
GlProgram* GlRenderer::meshProgram(int pattern) {
    const Lighting lighting = shaders::lightingOf(active_);
    const auto q = static_cast<std::size_t>(lighting);
    const auto k = static_cast<std::size_t>(pattern);
    if (meshBuilt_[q][k] == Built::Not) {
        std::string error;
        const bool ok = meshPrograms_[q][k].build(
            shaders::meshVertex(lighting).c_str(),
            shaders::litFragment(lighting, static_cast<Pattern>(pattern)).c_str(), error);
        if (!ok) logf(LogLevel::Error, "render", "shader: %s", error.c_str());
        meshBuilt_[q][k] = ok ? Built::Ok : Built::Failed;
    }
    return meshBuilt_[q][k] == Built::Ok ? &meshPrograms_[q][k] : nullptr;
}

void GlRenderer::meshPass(const FrameData& frame, const Mat4& viewProj, const Mat4& lightViewProj) {
    if (!frame.skinned.empty())
        setSceneUniforms(skinned_.litProgram(shaders::lightingOf(active_)), frame, viewProj, lightViewProj);
    for (int k = 0; k < kPatternCount; ++k) {
        if (patternsUsed_ & (1u << k))
            if (GlProgram* program = meshProgram(k))
                setSceneUniforms(*program, frame, viewProj, lightViewProj);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);

    // The camera's left-handed projection mirrors winding: outside faces arrive clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    for (int pass = 0; pass < 2; ++pass) {
        const bool blended = pass == 1;
        if (blended) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        const GlProgram* current = nullptr;
        for (PrimitiveBuffers& p : primitives_) {
            bool bound = false;
            for (int k = 0; k < kPatternCount; ++k) {
                for (const Bucket b : {OpaqueCaster, OpaqueOther, Transparent}) {
                    const std::size_t count = p.count(b, k);
                    if ((b == Transparent) != blended || count == 0) continue;
                    const GlProgram* program = meshProgram(k);
                    if (!program) continue;
                    if (program != current) {
                        program->use();
                        current = program;
                    }
                    if (!bound) {
                        glBindVertexArray(p.mesh.vao);
                        bound = true;
                    }
                    pointInstanceAttributes(p, p.start(b, k));
                    glDrawElementsInstanced(GL_TRIANGLES, p.mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                            static_cast<GLsizei>(count));
                }
            }
        }
        // Skinned models draw with either pass: opaque ones before anything blends over them, faded ones
        // after the opaque scene.
        if (!frame.skinned.empty()) {
            skinned_.litProgram(shaders::lightingOf(active_)).use();
            skinned_.drawLit(frame.skinned, shaders::lightingOf(active_), blended);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::particlePass(const FrameData& frame, const Mat4& viewProj) {
    if (frame.particles.empty()) return;
    particles_.clear();
    for (const ParticleDraw& p : frame.particles) particles_.push_back({Vec4(p.position, p.size), p.color});
    ensureCapacity(particleInstances_, particleCapacity_, particles_.size(), sizeof(ParticleInstance));
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(particles_.size() * sizeof(ParticleInstance)),
                    particles_.data());
    particleProgram_.use();
    GlProgram::set(particleProgram_.uniform("uViewProj"), viewProj);
    GlProgram::set(particleProgram_.uniform("uCameraRight"), frame.camera.rotation * Vec3(1, 0, 0));
    GlProgram::set(particleProgram_.uniform("uCameraUp"), frame.camera.rotation * Vec3(0, 1, 0));
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particles_.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::drawScene(const FrameData& frame) {
    if (!inFrame_) {
        logWarning("render", "drawScene outside beginFrame/endFrame ignored");
        return;
    }
    collect(frame);
    skinned_.chooseLods(frame.skinned, frame.camera, static_cast<float>(sceneHeight_),
                        active_.fighterFinePixels);
    const Mat4 lightViewProj = shadowMatrix(frame);
    if (active_.shadow != ShadowQuality::Blob) shadowPass(frame, lightViewProj);

    clearColor_ = frame.light.clearColor;
    glBindFramebuffer(GL_FRAMEBUFFER, direct_ ? 0 : sceneFbo_);
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    const Mat4 viewProj = projectionMatrix(frame.camera, aspect) * viewMatrix(frame.camera);
    meshPass(frame, viewProj, lightViewProj);
    particlePass(frame, viewProj);
    glBindVertexArray(0);
    sceneDrawn_ = true;
}

// ---------------------------------------------------------------- UI and present

void GlRenderer::endFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    if (!sceneDrawn_) {
        glBindFramebuffer(GL_FRAMEBUFFER, direct_ ? 0 : sceneFbo_);
        glViewport(0, 0, sceneWidth_, sceneHeight_);
        glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (direct_) {
        ImGui::Render();
        painter_.setTarget(nullptr, &fonts_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        // Nothing of this frame is kept: a screenshot asks for the next one with keepNextFrame().
        hasFinishedFrame_ = false;
        window_.swapBuffers();
        return;
    }
    // A stretched scene not kept for a screenshot goes into the window with the UI drawn on it there:
    // at a phone's pixels, every full-screen copy saved counts.
    const bool toWindow = scaled() && !keepNext_;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, toWindow ? 0 : resolvedFbo_);
    // A smaller scene is stretched with filtering; the UI then goes on at the window's pixels.
    glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      scaled() ? GL_LINEAR : GL_NEAREST);

    ImGui::Render();
    painter_.setTarget(nullptr, &fonts_);
    glBindFramebuffer(GL_FRAMEBUFFER, toWindow ? 0 : resolvedFbo_);
    glViewport(0, 0, width_, height_);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (toWindow) {
        hasFinishedFrame_ = false;
        window_.swapBuffers();
        return;
    }

    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    hasFinishedFrame_ = true;
    keepNext_ = false;
    window_.swapBuffers();
}

// ---------------------------------------------------------------- screenshot

bool GlRenderer::screenshot(const std::string& pngPath) {
    if (!hasFinishedFrame_) {
        logf(LogLevel::Warning, "render", "no finished frame to save as %s", pngPath.c_str());
        return false;
    }
    window_.makeCurrent();
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom-up; PNG rows top-down. The image is opaque whatever the UI blended into alpha.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height_; ++y) {
        std::copy_n(pixels.data() + static_cast<std::size_t>(height_ - 1 - y) * rowBytes, rowBytes,
                    flipped.data() + static_cast<std::size_t>(y) * rowBytes);
    }
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!stbi_write_png(pngPath.c_str(), width_, height_, 4, flipped.data(), static_cast<int>(rowBytes))) {
        logf(LogLevel::Error, "render", "cannot write screenshot %s", pngPath.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Renderer> createGlRenderer(Window& window) {
    auto renderer = std::make_unique<GlRenderer>(window);
    if (!renderer->init()) return nullptr;
    return renderer;
}

}  // namespace engine::render
