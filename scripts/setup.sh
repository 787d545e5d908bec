#!/usr/bin/env bash
# Installs what building and testing Quarvelin needs on Debian 12; skips what is already there.
set -euo pipefail

packages=(build-essential cmake pkg-config openjdk-17-jdk-headless libgtest-dev
          libclblast-dev ocl-icd-opencl-dev pocl-opencl-icd)
# Packages named as arguments come on top (scripts/benchmark.sh names JNA).
packages+=("$@")
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
