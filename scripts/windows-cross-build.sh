#!/usr/bin/env bash
# Cross-builds the Windows DLL with MinGW-w64 and checks it here: its exports and imports, that the
# build rejects "%ld" for a 64-bit size, and one routine call through the DLL under Wine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/windows"
bash "$root/scripts/setup.sh" g++-mingw-w64-x86-64-posix wine64
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DQUARVELIN_BUILD_EXAMPLES=OFF
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure
