#!/bin/sh
# Configures and builds VOQ in ./build.
# Usage: scripts/build.sh [--target <target>]... [cmake options]...
# Without --target everything is built, tests and galleries included.
# CMAKE_BUILD_PARALLEL_LEVEL, when set, is the number of parallel build jobs.
# VOQ_SANITIZE=1 builds with AddressSanitizer and UBSan in ./build-asan instead,
# so the normal build and its compiler cache entries stay as they are.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

targets=""
while [ $# -gt 0 ] && [ "$1" = "--target" ]; do
  targets="$targets --target $2"
  shift 2
done

# ccache hits across clones: paths are taken relative to the checkout.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_COMPILERCHECK=content
# Precompiled headers: their timestamps and predefined macros must not spoil a hit.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

build=build
sanitize=""
if [ "${VOQ_SANITIZE:-0}" = 1 ]; then
  build=build-asan
  sanitize="-DVOQ_SANITIZE=ON"
fi

# Configures a new build folder, and again whenever options are given.
if [ ! -f "$build/build.ninja" ] || [ $# -gt 0 ]; then
  # shellcheck disable=SC2086
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $sanitize "$@"
fi
# shellcheck disable=SC2086
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" $targets
