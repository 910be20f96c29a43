// A field that names a template (a spawnable copy in content/templates).
#pragma once

#include <string>

namespace engine {

struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
};

}  // namespace engine
