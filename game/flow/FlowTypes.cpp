#include "flow/FlowTypes.h"

#include "reflect/Registry.h"

namespace game {

void registerFlowTypes() {}

}  // namespace game
