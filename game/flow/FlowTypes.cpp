/*
 * Adds this folder's components to the engine's type registry, each under a string name, in a
 * single call.
 */
#include "flow/FlowTypes.h"

#include "flow/CutScene.h"
#include "flow/CutsceneCamera.h"
#include "flow/FightCountdown.h"
#include "flow/IntroStage.h"
#include "flow/LoadingCountdown.h"
#include "flow/LoadingPreview.h"
#include "flow/LoadingProgressBar.h"
#include "flow/LoadingScript.h"
#include "flow/UserConsent.h"
#include "flow/contestDialog.h"
#include "reflect/Registry.h"

namespace game {

void registerFlowTypes() {
    engine::Registry& r = engine::Registry::get();
    // The name is a string of its own, so renaming a class doesn't change it; contestDialog keeps
    // its lower-case first letter in both.
    r.add<UserConsent>("UserConsent");
    r.add<contestDialog>("contestDialog");
    r.add<CutScene>("CutScene");
    r.add<CutsceneCamera>("CutsceneCamera");
    r.add<IntroStage>("IntroStage");
    r.add<LoadingScript>("LoadingScript");
    r.add<LoadingProgressBar>("LoadingProgressBar");
    r.add<FightCountdown>("FightCountdown");
    r.add<LoadingCountdown>("LoadingCountdown");
    r.add<LoadingPreview>("LoadingPreview");
}

}  // namespace game
