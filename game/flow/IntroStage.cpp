/*
 * Switches on the arena, fighter and rival that match the current selection, then writes the
 * caption, all in one pass at load.
 */
#include "flow/IntroStage.h"

#include "SceneSwitches.h"
#include "level/LevelCaption.h"
#include "level/ProgressStore.h"
#include "menu/MenuManager.h"

namespace game {

void IntroStage::onLoaded() {
    // The same indexes the fight uses; one outside the arrays shows nothing there, as in the fight.
    const std::int32_t level = ProgressStore::get(SavedEntry::SelectedLevel);
    // The fighter comes from the menu's static selection, the level from the progress store, so
    // either index can be out of range without affecting the other.
    const std::int32_t fighter = MenuManager::SelectedPlayer;
    // Negative values are stopped before the cast, which would turn -1 into a huge index.
    if (level >= 0) setActiveAt(arenas, static_cast<std::size_t>(level), true);
    if (fighter >= 0) setActiveAt(fighters, static_cast<std::size_t>(fighter), true);
    if (level >= 0) setActiveAt(rivals, static_cast<std::size_t>(level), true);
    auto* label = caption.get();
    if (!label || level < 0 || static_cast<std::size_t>(level) >= titles.size()) return;
    const auto at = static_cast<std::size_t>(level);
    // A missing rival name becomes an empty string; a missing title leaves the caption untouched.
    label->text = levelCaption(level, titles[at], at < rivalNames.size() ? rivalNames[at] : std::string());
}

void IntroStage::reflect(engine::TypeBuilder<IntroStage>& t) {
    t.field("arenas", &IntroStage::arenas);
    t.field("fighters", &IntroStage::fighters);
    t.field("rivals", &IntroStage::rivals);
    t.field("titles", &IntroStage::titles);
    t.field("rivalNames", &IntroStage::rivalNames);
    t.field("caption", &IntroStage::caption);
}

}  // namespace game
