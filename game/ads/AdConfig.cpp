#include "ads/AdConfig.h"

#include <cstdlib>

namespace game {
namespace {

constexpr const char* kDefaultMediationAppKey = "1b2a7f3c";
constexpr const char* kMediationKeyVariable = "BRAWLER_MEDIATION_KEY";

std::string initialAppKey() {
    const char* fromEnvironment = std::getenv(kMediationKeyVariable);
    return fromEnvironment && *fromEnvironment ? fromEnvironment : kDefaultMediationAppKey;
}

}  // namespace

std::string AdConfig::MediationAppKey = initialAppKey();

// The null provider comes last: with no interstitial from the SDK, a loaded "nothing" takes the
// request, so the show is spent either way.
std::vector<AdNetwork> AdConfig::InterstitialNetworks() {
    return {AdNetwork::Mediation, AdNetwork::None};
}

std::vector<AdNetwork> AdConfig::RewardedNetworks() {
    return {AdNetwork::Mediation};
}

}  // namespace game
