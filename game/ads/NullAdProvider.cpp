#include "ads/NullAdProvider.h"

namespace game {

NullAdProvider* NullAdProvider::instance = nullptr;

NullAdProvider* NullAdProvider::Instance() {
    // Nothing to set up with an SDK, so no Init here.
    if (!instance) instance = new NullAdProvider();
    return instance;
}

void NullAdProvider::Init() {}
void NullAdProvider::Load() {
    ready = true;
}
void NullAdProvider::Show() {
    ready = false;
}
bool NullAdProvider::IsReady() {
    return ready;
}

}  // namespace game
