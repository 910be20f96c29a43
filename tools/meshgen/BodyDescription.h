// Reads a fighter's body description (content/fighters/<name>.json) and turns it into the parts of
// its distance field: proportions scale the flesh around the fixed skeleton, and each silhouette item
// (hair, headgear, top, gloves, shorts, belt, shoes, face) picks a style and its colours.
#pragma once

#include <string>

#include "BodyShape.h"

namespace meshgen {

// False, with the file and the field in error, when the description cannot be read or names an
// unknown style.
bool loadBodyDescription(const std::string& path, BodyShape& out, std::string& error);
bool parseBodyDescription(const std::string& jsonText, const std::string& sourceName, BodyShape& out,
                          std::string& error);

}  // namespace meshgen
