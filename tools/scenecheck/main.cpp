// scenecheck: checks every scene and template of a content folder against the component registry.
// Run at build time, so a scene with an unknown type, an unknown field, a value of the wrong kind
// or a reference to a missing object stops the build with the file, line, object and field.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "core/Log.h"
#include "scene/SceneLibrary.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: scenecheck CONTENT_DIR [STAMP_FILE]\n");
        return 2;
    }
    engine::setLogStderrEnabled(false);
    app::registerAllTypes();
    engine::SceneLibrary library(argv[1]);
    std::vector<std::string> errors;
    if (!library.validateAll(errors)) {
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::fprintf(stderr, "scenecheck: %zu problem%s\n", errors.size(), errors.size() == 1 ? "" : "s");
        return 1;
    }
    if (argc == 3) {
        if (FILE* f = std::fopen(argv[2], "w")) {
            std::fputs("ok\n", f);
            std::fclose(f);
        }
    }
    return 0;
}
