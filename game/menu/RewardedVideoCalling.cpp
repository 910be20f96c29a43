#include "menu/RewardedVideoCalling.h"

namespace game {

bool RewardedVideoCalling::RewardVideo1 = false;
bool RewardedVideoCalling::RewardVideo2 = false;
bool RewardedVideoCalling::RewardVideo3 = false;

void RewardedVideoCalling::reflect(engine::TypeBuilder<RewardedVideoCalling>&) {}

}  // namespace game
