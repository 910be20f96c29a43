// Scratch folders and small file helpers for the fuzz cases.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fuzzcase {

// A folder of its own for this process, made once; `sub` names a folder inside it, emptied.
std::filesystem::path scratch(std::string_view sub);
void writeFile(const std::filesystem::path& p, std::string_view bytes);
std::string readFile(const std::filesystem::path& p);
// Prints what went wrong and aborts, so the fuzzer keeps the input.
[[noreturn]] void broken(const std::string& what);

}  // namespace fuzzcase
