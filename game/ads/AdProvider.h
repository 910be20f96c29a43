// What the ads controller needs of an ad network: set up, fetch, show, and whether showing now
// would put something on screen.
#pragma once

namespace game {

class AdProvider {
  public:
    virtual ~AdProvider() = default;
    virtual void Init() = 0;
    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual bool IsReady() = 0;
};

}  // namespace game
