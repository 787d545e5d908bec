#!/usr/bin/env bash
# Set-up, build and the whole test suite, plainly and under the sanitizers; then the Windows DLL,
# cross-built and checked.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"

# The instrumented build and the Windows cross build (its packages, its build and its checks under
# Wine) need nothing of the plain build and suite, and alone they leave a core idle much of the
# time (configuring, linking, one long translation unit, Wine). They run beside the plain build and
# suite, which leave idle time of their own: a core while one test process compiles kernels, the
# minute in which the extreme-argument test waits on a hung child. The instrumented build runs at a
# lower priority, so that it takes mostly that idle time; the Windows checks run at the normal one,
# so that their Wine run keeps to its timeout. Their output follows the suite's; when a step fails,
# the script still waits for them.
logs="$(mktemp -d)"
trap 'wait; rm -rf "$logs"' EXIT
(
    nice -n 10 cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DQUARVELIN_SANITIZE=ON \
        -DQUARVELIN_BUILD_EXAMPLES=OFF
    nice -n 10 cmake --build "$root/build-sanitize" -j "$(nproc)"
) > "$logs/sanitize-build" 2>&1 &
sanitize_build=$!
bash "$root/scripts/windows-cross-build.sh" > "$logs/windows" 2>&1 &
windows=$!

# Waits for a step started above and prints its output; fails as the step failed.
finish() {
    local status=0
    wait "$1" || status=$?
    cat "$2"
    return "$status"
}

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$(nproc)"
ctest --test-dir "$root/build" --output-on-failure -j 2 -E test_large_buffers
# The same suite with the library and the tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, loaded by the real JVM. It runs after the plain suite, whose run fills
# pocl's kernel cache: on a cold cache pocl runs its linker, which would inherit the sanitizer's
# preload and fail.
finish "$sanitize_build" "$logs/sanitize-build"
# The extreme-argument test is left out there: its size cases end their process some 1300 times, and
# an instrumented process takes seconds to start; the size checks it relies on have their own test.
# Its enumeration cases run there on their own (test_extreme_enumerations).
ctest --test-dir "$root/build-sanitize" --output-on-failure -j 2 -E test_extreme_arguments
finish "$windows" "$logs/windows"
# The test on a buffer of 8 GiB runs with nothing beside it.
ctest --test-dir "$root/build" --output-on-failure -R test_large_buffers
