#include "menu/MenuManager.h"

namespace game {

std::int32_t MenuManager::SelectedPlayer = 0;

void MenuManager::reflect(engine::TypeBuilder<MenuManager>&) {}

}  // namespace game
