#!/bin/sh
# Configures and builds VOQ and its tests in ./build.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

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
cmake --build build -j "$(nproc)"
