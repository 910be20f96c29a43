// How much the renderer spends on a frame: the graphics quality presets of the settings.
//   high:   4x multisampling, soft (9-tap) shadows from a 2048-texel map, every mesh at full detail:
//           the game's own look
//   medium: no multisampling, hard (one-tap) shadows from a 1024-texel map, round meshes with fewer
//           segments when small, drawn straight into the window
//   low:    as medium, but a soft blob under each skinned model instead of a shadow map, the light worked
//           out per vertex, small round meshes and skinned models coarser still
// On a software rasterizer multisampling and the shadow map's texels are what the frame costs most
// (filling pixels, and each sample of them), so the two lower presets keep neither.
#pragma once

#include <string_view>

namespace engine::render {

enum class ShadowQuality { Soft, Hard, Blob };
enum class QualityPreset { Low, Medium, High };

struct RenderQuality {
    int samples = 4;
    ShadowQuality shadow = ShadowQuality::Soft;
    // Round primitives pick their segment count by their size on screen.
    bool detailBySize = false;
    // A skinned model keeps its finest mesh while it stands at least this many pixels tall (see
    // SkinnedMesh.h); low keeps it for the menu's close-ups only.
    float fighterFinePixels = 150.f;
    // The light worked out per vertex and blended across each triangle, not per pixel (patterns stay
    // per pixel); only without a shadow map.
    bool vertexLighting = false;
    // Texels along each side of the shadow map (which covers the same ground at any size).
    int shadowMapSize = 2048;
    // The scene is drawn at this many pixels per window point at most and stretched to the window
    // (0: the screen's own); the UI is drawn at the screen's pixels whatever this is, so its text
    // stays sharp. Only without multisampling, whose images cannot be stretched.
    float scenePixelRatio = 0.f;

    static RenderQuality of(QualityPreset preset) {
        switch (preset) {
            case QualityPreset::Low:
                return {.samples = 0,
                        .shadow = ShadowQuality::Blob,
                        .detailBySize = true,
                        .fighterFinePixels = 300.f,
                        .vertexLighting = true};
            case QualityPreset::Medium:
                return {
                    .samples = 0, .shadow = ShadowQuality::Hard, .detailBySize = true, .shadowMapSize = 1024};
            case QualityPreset::High:
                break;
        }
        return {};
    }
};

inline const char* presetName(QualityPreset p) {
    switch (p) {
        case QualityPreset::Low:
            return "low";
        case QualityPreset::Medium:
            return "medium";
        case QualityPreset::High:
            return "high";
    }
    return "high";
}

// A renderer whose name says it rasterizes on the processor (Mesa's llvmpipe, softpipe, swrast).
inline bool isSoftwareRenderer(std::string_view name) {
    for (std::string_view word : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(word) != std::string_view::npos) return true;
    return false;
}

}  // namespace engine::render
