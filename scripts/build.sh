#!/bin/sh
# Configures and builds VOQ in ./build.
# Usage: scripts/build.sh [--target <target>]... [cmake options]...
# Without --target everything is built, tests and galleries included.
# CMAKE_BUILD_PARALLEL_LEVEL, when set, is the number of parallel build jobs.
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

# Configures a new build folder, and again whenever options are given.
if [ ! -f build/build.ninja ] || [ $# -gt 0 ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
# shellcheck disable=SC2086
cmake --build build -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" $targets
