// The vocabulary shared by the mediation agent and the game's ads code: formats, banner sizes and
// positions with the SDK's own numbering, and the rewarded-video events with their arguments.
#pragma once

#include <string>

namespace engine::mediation {

// The SDK's four predefined sizes, numbered as the SDK numbers them.
enum class BannerSize { Banner = 0, Large = 1, Rectangle = 2, Smart = 3 };
// The SDK's position values: 1 at the top of the screen, 2 at the bottom.
enum class BannerPosition { Top = 1, Bottom = 2 };
enum class Format { Interstitial, Rewarded, Banner };
enum class RewardedEvent { Opened, Closed, AvailabilityChanged, Started, Ended, Rewarded, ShowFailed };

struct EventArgs {
    // AvailabilityChanged: the new availability.
    bool available = false;
    // Rewarded: the placement that paid out.
    std::string placement;
    // ShowFailed: why.
    std::string error;
};

}  // namespace engine::mediation
