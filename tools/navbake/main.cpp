// navbake IN.json OUT.nav: bakes an arena layout into the navmesh the game loads at run time.
// Exit codes: 0 baked, 2 bad input or output (the build stops with the reason).
#include <cstdio>
#include <string>

#include "NavBaker.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "navbake: usage: navbake ARENA.json OUT.nav\n");
        return 2;
    }
    std::string error;
    if (!navbake::NavBaker::bakeFile(argv[1], argv[2], error)) {
        std::fprintf(stderr, "navbake: %s\n", error.c_str());
        return 2;
    }
    return 0;
}
