// A banner host: asks the mediation SDK for a banner on its first frame and for its removal when it
// is destroyed, so a banner lives exactly as long as its host copy.
#pragma once

#include "core/Component.h"
#include "reflect/Registry.h"

namespace game {

class FB_Banner : public engine::Component {
  public:
    void onLoaded() override;
    void start() override;
    void onDestroy() override;

    void RequestBanner();
    // Asks the SDK to remove the banner, once per host: a host that is replaced in the frame of its
    // destruction is released at once, and its destruction then leaves the new banner alone.
    void ReleaseBanner();

    static void reflect(engine::TypeBuilder<FB_Banner>& t);

  private:
    bool released_ = false;
};

}  // namespace game
