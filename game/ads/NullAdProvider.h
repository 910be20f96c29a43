// Stands in for "no network": ready after a load, spent by a show, never puts anything on screen.
#pragma once

#include "ads/AdProvider.h"

namespace game {

class NullAdProvider : public AdProvider {
  public:
    // Created on first request, never released.
    static NullAdProvider* instance;
    static NullAdProvider* Instance();

    void Init() override;
    void Load() override;
    void Show() override;
    bool IsReady() override;

    bool ready = false;
};

}  // namespace game
