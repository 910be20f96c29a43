// The save file as found on disk after anything at all happened to it: whatever it holds, opening
// it must give a working store, and a file the store gives up on must survive byte for byte.
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzCases.h"
#include "FuzzSupport.h"
#include "core/Log.h"
#include "store/Store.h"

namespace fuzzcase {

namespace fs = std::filesystem;

void storeFile(const std::uint8_t* data, std::size_t size) {
    engine::setLogStderrEnabled(false);
    const fs::path dir = scratch("store");
    const fs::path file = dir / "progress.db";
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A first byte of 0xFF: the second one splits the rest into the file and a WAL left by a
    // killed run. Anything else is the file alone.
    std::string_view main = bytes;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF) {
        std::string_view body = bytes.substr(2);
        std::size_t split = std::min<std::size_t>(static_cast<unsigned char>(bytes[1]) * 128u, body.size());
        main = body.substr(0, split);
        writeFile(dir / "progress.db-wal", body.substr(split));
    }
    writeFile(file, main);

    bool persistent = false;
    {
        auto store = engine::Store::open(file.string());
        if (!store) broken("open returned null");
        store->getInt("coins");
        store->getInt(std::string_view(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 16)));
        store->setInt("fuzz", 7);
        if (store->getInt("fuzz") != 7) broken("a value written is not read back");
        persistent = store->persistent();
    }
    // Damaged files are set aside, never lost.
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.find(".damaged-") == std::string::npos || name.ends_with("-wal") || name.ends_with("-shm") ||
            name.ends_with("-journal"))
            continue;
        if (readFile(e.path()) != main) broken("the set-aside file differs from the damaged one");
    }
    if (persistent) {
        auto again = engine::Store::open(file.string());
        if (again->getInt("fuzz") != 7) broken("a value written to a healthy file did not survive a reopen");
    }
    engine::clearLogLines();
}

}  // namespace fuzzcase
