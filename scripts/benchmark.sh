#!/usr/bin/env bash
# Set-up (with JNA, which the benchmark sets beside the binding), build, and the binding benchmark.
# It prints figures and fails only when something cannot be built or run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
bash "$root/scripts/setup.sh" libjna-java
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARVELIN_BUILD_EXAMPLES=ON
cmake --build "$build" -j "$(nproc)" --target run_benchmark
