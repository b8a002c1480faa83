#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test the project. (python3-imath:
# OpenImageIO's CMake files look for Imath's Python module and warn at every configure
# without it.)
set -euo pipefail
packages=(cmake ninja-build g++ clang lld libgtest-dev libgmock-dev libbenchmark-dev g++-mingw-w64-x86-64 wine libopenexr-dev libopenimageio-dev openimageio-tools fonts-dejavu-core python3 python3-imath)
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
