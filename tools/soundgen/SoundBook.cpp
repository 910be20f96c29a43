/*
 * Pairs each output file name with the function that renders it, in a static table, so the
 * returned span stays valid after the call.
 */
#include "SoundBook.h"

#include <array>

#include "Effects.h"
#include "Music.h"

namespace soundgen {

std::span<const SoundRecipe> soundBook() {
    static constexpr std::array<SoundRecipe, 7> book{{
        {"punch.wav", renderPunch},
        {"cry.wav", renderCry},
        {"click.wav", renderClick},
        {"coin.wav", renderCoin},
        {"whoosh.wav", renderWhoosh},
        {"menu_music.wav", renderMenuMusic},
        {"fight_music.wav", renderFightMusic},
    }};
    return book;
}

}  // namespace soundgen
