#!/usr/bin/env bash
# Set-up, build and the whole test suite, plainly and under the sanitizers; then the Windows DLL,
# cross-built and checked.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$(nproc)"
ctest --test-dir "$root/build" --output-on-failure -j 2
# The same suite with the library and the tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, loaded by the real JVM. It runs after the plain suite, whose run fills
# pocl's kernel cache: on a cold cache pocl runs its linker, which would inherit the sanitizer's
# preload and fail.
cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DQUARVELIN_SANITIZE=ON \
    -DQUARVELIN_BUILD_EXAMPLES=OFF
cmake --build "$root/build-sanitize" -j "$(nproc)"
# The extreme-argument test is left out there: its size cases end their process some 1300 times, and
# an instrumented process takes seconds to start; the size checks it relies on have their own test.
# Its enumeration cases run there on their own (test_extreme_enumerations).
ctest --test-dir "$root/build-sanitize" --output-on-failure -j 2 -E test_extreme_arguments
bash "$root/scripts/windows-cross-build.sh"
