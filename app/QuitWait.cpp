/*
 * Reads the store's closing state afresh on each call, so the wait and its text follow the writes
 * without a copy kept here.
 */
#include "app/QuitWait.h"

#include <cmath>

#include "store/IntStore.h"

namespace app {

QuitWait::QuitWait(engine::IntStore& store) : store_(store) {
    store_.beginClose();
}

bool QuitWait::waiting() const {
    return store_.closeSecondsLeft() > 0.0 && store_.unsaved() > 0;
}

std::string QuitWait::text() const {
    const double left = store_.closeSecondsLeft();
    const std::size_t unsaved = store_.unsaved();
    // Rounding up makes 6.2 s left read "7 s", and 0 never shows while time remains.
    if (left > 0.0 && unsaved > 0)
        return "Saving progress... " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    if (unsaved == 0 || !store_.persistent()) return "";
    if (unsaved == 1) return "Progress could not be saved: the last change is lost";
    return "Progress could not be saved: the last " + std::to_string(unsaved) + " changes are lost";
}

}  // namespace app
