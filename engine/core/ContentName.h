// Names of content (scenes, templates, animation controllers, navigation meshes, sounds) become
// file names inside the content folder. They come from scene files and the console, so every
// loader checks them by this one rule: a name that could reach outside the folder never opens a file.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// True for a plain name: 1 to 64 letters, digits, '_' or '-' (no '.', no folder separator, not
// absolute). Otherwise false, with `error` set to "bad KIND name 'NAME': ..." (KIND: "scene" ...).
bool checkContentName(std::string_view kind, std::string_view name, std::string& error);

}  // namespace engine
