// A one-line message that says why something the player asked for did not happen (a purchase the
// balance does not cover, a store page that could not be opened), cleared after a few seconds of
// real time. Also shows the platform's late reports of addresses that failed to open.
#pragma once

#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "reflect/Registry.h"
#include "ui/Text.h"

namespace game {

class Notice : public engine::Component {
  public:
    // The only addresses the game opens are its store page.
    static constexpr const char* kStorePageFailed = "Could not open the store page";

    engine::Ref<engine::ui::Text> label;
    float seconds = 3.f;  // unscaled: the end screens run with time stopped

    void update() override;
    void show(const std::string& message);
    void clear();

    // Logs the message and shows it on the first active notice of the loaded scenes, if any.
    static void post(const std::string& message);

    static void reflect(engine::TypeBuilder<Notice>& t);

  private:
    float left_ = 0.f;
};

}  // namespace game
