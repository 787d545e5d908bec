#!/usr/bin/env bash
# Set-up, build, and the example: matrix multiplies on the default OpenCL device, checked in Java.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARVELIN_BUILD_EXAMPLES=ON
cmake --build "$build" -j "$(nproc)" --target quarvelin_examples_jar QuarvelinDeviceSession Quarvelin

java_home="${JAVA_HOME:-$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")}"
# pocl's LLVM installs signal handlers of its own; the JVM's signal chaining library keeps both
# working, and without it -Xcheck:jni reports them as modified.
LD_PRELOAD="$java_home/lib/libjsig.so${LD_PRELOAD:+:$LD_PRELOAD}" \
    "$java_home/bin/java" -Xcheck:jni \
    -cp "$build/quarvelin.jar:$build/examples/quarvelin-examples.jar" \
    -Djava.library.path="$build/lib:$build/examples/lib" \
    org.zelk.examples.GemmDemo "$@"
