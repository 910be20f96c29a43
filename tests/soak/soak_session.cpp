// soak_session --brawler EXE --seed N --work DIR [--fights K]: one seeded soak session (see
// SoakSession.h). Exit status 0 when it ran clean.
#include <cstdio>
#include <string>

#include "SoakSession.h"

int main(int argc, char** argv) {
    soak::SessionOptions o;
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string a = argv[k], v = argv[k + 1];
        if (a == "--brawler")
            o.brawler = v;
        else if (a == "--seed")
            o.seed = std::stoull(v);
        else if (a == "--work")
            o.work = v;
        else if (a == "--fights")
            o.fights = std::stoi(v);
        else {
            std::fprintf(stderr, "soak_session: unknown option '%s'\n", a.c_str());
            return 2;
        }
    }
    if (o.brawler.empty() || o.work.empty()) {
        std::fprintf(stderr, "usage: soak_session --brawler EXE --seed N --work DIR [--fights K]\n");
        return 2;
    }
    return soak::SoakSession(o).run();
}
