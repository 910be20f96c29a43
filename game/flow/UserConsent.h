// The consent screen of the first launch. Once answered (either way) the scene passes straight on
// to the one-time dialog on its first frame, so a returning player never sees it again.
#pragma once

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "reflect/Registry.h"

namespace game {

class UserConsent : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Image;  // the consent panel with its two answers

    void start() override;
    void Yes();
    void No();

    static void reflect(engine::TypeBuilder<UserConsent>& t);

  private:
    // Saves that the screen was answered, and the answer to the personalised-ads question.
    void answer(bool allowed);
};

}  // namespace game
