#include "level/GameManager.h"

#include <algorithm>

#include "Names.h"
#include "SceneSwitches.h"
#include "ads/AdRequests.h"
#include "combat/CharacterController.h"
#include "core/Log.h"
#include "core/World.h"
#include "level/ProgressStore.h"
#include "menu/MenuManager.h"

namespace game {
namespace {

// Switches on entry `index` of `objects`; an index outside the array switches on nothing.
void activateAt(const std::vector<engine::Ref<engine::GameObject>>& objects, std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(objects.size())) return;
    if (engine::GameObject* o = objects[static_cast<std::size_t>(index)].get()) o->setActive(true);
}

void play(const engine::Ref<engine::audio::SoundSource>& s) {
    if (s) s->Play();
}

}  // namespace

engine::Ref<GameManager> GameManager::instance;

void GameManager::start() {
    world().setTimeScale(1.f);
    AdRequests::LoadAds();
    AdRequests::HideBanner();
    Cash = ProgressStore::get(SavedEntry::Coins);
    play(Gameplay_Music);
    instance = this;
    selectedLevel = ProgressStore::get(SavedEntry::SelectedLevel);
    levelsCounter = ProgressStore::get(SavedEntry::LevelsUnlocked);
    // Past the last level (the last one was won) the fight takes place in the last arena again;
    // the saved selection keeps its value.
    activateAt(levels, std::min<std::int32_t>(selectedLevel, static_cast<std::int32_t>(levels.size()) - 1));
    activateAt(Players, MenuManager::SelectedPlayer);
    activateAt(PlayerUI, MenuManager::SelectedPlayer);
}

void GameManager::Pause() {
    AdRequests::ShowBanner();
    AdRequests::ShowInterstitial();
    world().setTimeScale(0.f);
    setActive(PausePannel, true);
    // The pause and the screens it opens take the whole attention: the fight's controls would
    // otherwise stand beside them, half under their edge, and seem to work. A shield held through
    // them is let go with them; hidden, they would never see its release.
    const std::int32_t player = MenuManager::SelectedPlayer;
    if (player < 0) return;
    const auto index = static_cast<std::size_t>(player);
    if (index < Players.size())
        if (engine::GameObject* fighter = Players[index].get())
            if (auto* controller = fighter->getComponent<CharacterController>()) controller->ShieldReleased();
    setActiveAt(PlayerUI, index, false);
}

void GameManager::Resume() {
    AdRequests::LoadAds();
    AdRequests::HideBanner();
    world().setTimeScale(1.f);
    setActive(PausePannel, false);
    activateAt(PlayerUI, MenuManager::SelectedPlayer);
}

void GameManager::Restart() {
    // The load happens after this frame, so the steps below still act on this scene.
    world().requestLoad(world().activeSceneName());
    setActive(LevelCompleteScreen, false);
    world().setTimeScale(1.f);
}

void GameManager::Home() {
    world().requestLoad(names::kMainMenuBuildIndex);
    setActive(LevelCompleteScreen, false);
    world().setTimeScale(1.f);
}

void GameManager::NextLevel() {
    world().setTimeScale(1.f);
    world().requestLoad(names::kPostCutsceneScene);
    // selectedLevel was already advanced by the completion, so this is the level after the next;
    // it only shows until the load replaces the scene.
    activateAt(levels, ProgressStore::add(selectedLevel, 1));
}

void GameManager::RateUs() {
    AdRequests::OpenStorePage();
}

void GameManager::AHH() {
    play(AhhSound);
}

void GameManager::LevelComplete() {
    setActive(LevelCompleteScreen, true);
    if (GameManager* recorder = _gameManager.get()) recorder->levelComplete();
}

void GameManager::EnemyKnockedOut() {
    if (result_ != Result::open) return;
    result_ = Result::winPending;
    knockoutFrame_ = world().frameCount();
}

bool GameManager::PlayerKnockedOut() {
    if (result_ == Result::won || result_ == Result::lost) return false;
    if (result_ == Result::winPending && knockoutFrame_ != world().frameCount()) {
        // The enemy fell in an earlier frame: the fight is won, this fall is after the end.
        result_ = Result::won;
        LevelComplete();
        return false;
    }
    result_ = Result::lost;
    return true;
}

void GameManager::lateUpdate() {
    // Still the frame the enemy fell in: the player may fall in it too (a blow each way in one
    // physics step, or a console's calls between two frames).
    if (result_ != Result::winPending || knockoutFrame_ == world().frameCount()) return;
    result_ = Result::won;
    LevelComplete();
}

void GameManager::levelComplete() {
    AdRequests::FightWon();  // before the request: the first win's own interstitial may show
    AdRequests::ShowBanner();
    AdRequests::ShowInterstitial();
    if (selectedLevel < levelsCounter) {
        engine::logInfo("level", "level already beaten: the unlocked count stays");
    } else {
        // The first win of the last level crowns the player, once.
        if (selectedLevel == static_cast<std::int32_t>(levels.size()) - 1) setActive(ChampionBanner, true);
        levelsCounter = ProgressStore::add(levelsCounter, 1);
        ProgressStore::set(SavedEntry::LevelsUnlocked, levelsCounter);
    }
    selectedLevel = ProgressStore::add(selectedLevel, 1);
    ProgressStore::set(SavedEntry::SelectedLevel, selectedLevel);
    Cash = ProgressStore::add(Cash, 100);
    ProgressStore::set(SavedEntry::Coins, Cash);
    ProgressStore::keepBackup();
}

void GameManager::levelFail() {
    AdRequests::ShowBanner();
    AdRequests::ShowInterstitial();
    setActive(LevelFailedScreen, true);
}

void GameManager::reflect(engine::TypeBuilder<GameManager>& t) {
    t.field("LevelCompleteScreen", &GameManager::LevelCompleteScreen);
    t.field("LevelFailedScreen", &GameManager::LevelFailedScreen);
    t.field("PausePannel", &GameManager::PausePannel);
    t.field("_gameManager", &GameManager::_gameManager);
    t.field("Gameplay_Music", &GameManager::Gameplay_Music);
    t.field("AhhSound", &GameManager::AhhSound);
    t.field("Cash", &GameManager::Cash);
    t.field("Players", &GameManager::Players);
    t.field("PlayerUI", &GameManager::PlayerUI);
    t.field("levels", &GameManager::levels);
    t.field("ChampionBanner", &GameManager::ChampionBanner);
    t.field("selectedLevel", &GameManager::selectedLevel, engine::Access::Private);
    t.field("levelsCounter", &GameManager::levelsCounter, engine::Access::Private);
    t.op("Pause", &GameManager::Pause);
    t.op("Resume", &GameManager::Resume);
    t.op("Restart", &GameManager::Restart);
    t.op("Home", &GameManager::Home);
    t.op("NextLevel", &GameManager::NextLevel);
    t.op("RateUs", &GameManager::RateUs);
    t.op("AHH", &GameManager::AHH);
    t.op("LevelComplete", &GameManager::LevelComplete);
    t.op("levelComplete", &GameManager::levelComplete);
    t.op("levelFail", &GameManager::levelFail);
}

}  // namespace game
