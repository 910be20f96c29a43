/*
 * Registers the engine's component types, then the game's, at most once per process.
 */
#include "app/Registration.h"

#include "GameTypes.h"
#include "anim/AnimatorComponent.h"
#include "audio/SoundSource.h"
#include "fx/ParticleEffectComponent.h"
#include "nav/NavComponents.h"
#include "physics/PhysicsComponents.h"
#include "render/MeshRenderer.h"
#include "render/SkinnedModel.h"
#include "ui/UiTypes.h"

namespace app {

void registerAllTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the registrations run, so a call made from inside one of them returns at once
    // instead of starting the list over.
    registered = true;
    engine::audio::registerAudioTypes();
    engine::render::registerRenderTypes();
    engine::render::registerSkinnedModelType();
    engine::physics::registerPhysicsTypes();
    engine::nav::registerNavTypes();
    engine::anim::registerAnimTypes();
    engine::fx::registerFxTypes();
    engine::ui::registerUiTypes();
    game::registerGameTypes();
}

}  // namespace app
