#!/usr/bin/env bash
# Builds and runs the whole test suite: the release build, then the ASan+UBSan build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
ctest --preset release -j "$(nproc)"
scripts/setup.sh asan
ctest --preset asan -j "$(nproc)" -LE desktop
# Bounded fuzzing of the scene loader, the console and the save file (clang, libFuzzer).
scripts/fuzz.sh 15
