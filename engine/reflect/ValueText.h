// Values as text, the way the console prints and reads them: shortest round-trip floats, vectors as
// "x y z", enumerations by name, references as object paths or "null", arrays as "[a, b, c]".
#pragma once

#include <string>
#include <string_view>

#include "core/TypeInfo.h"
#include "core/Value.h"

namespace engine {

class World;

std::string formatFloat(float f);
std::string formatValue(const Value& v);
// Reads `text` as a value for `field`. False with `error` set when it does not fit.
bool parseValue(std::string_view text, const FieldInfo& field, const World& world, Value& out,
                std::string& error);
// One element (no array brackets) of the field's kind.
bool parseElement(std::string_view text, const FieldInfo& field, const World& world, Value& out,
                  std::string& error);

}  // namespace engine
