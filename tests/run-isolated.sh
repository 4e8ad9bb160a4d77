#!/bin/sh
# Runs one test executable from a fresh application directory, with its own
# settings, temporary folder and home, all removed afterwards.
set -eu

# Each test gets its own network namespace (loopback only) and IPC namespace, so
# tests that bind the bus ports or fixed loopback addresses, or hold the
# single-instance segment, never meet each other or what a killed run left.
if [ -z "${VOQ_TEST_NETNS:-}" ] && [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null 2>&1; then
  export VOQ_TEST_NETNS=1
  exec unshare --net --ipc -- sh -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
fi

exe=$1
shift
root=$(mktemp -d "${TMPDIR:-/tmp}/voqtest.XXXXXX")
trap 'rm -rf "$root"' EXIT INT TERM
mkdir -p "$root/app" "$root/config" "$root/tmp" "$root/home" "$root/data" "$root/cache" "$root/runtime"
chmod 700 "$root/runtime"
cp "$exe" "$root/app/"
export XDG_CONFIG_HOME="$root/config"
export XDG_DATA_HOME="$root/data"
export XDG_CACHE_HOME="$root/cache"
export XDG_RUNTIME_DIR="$root/runtime"
export HOME="$root/home"
export TMPDIR="$root/tmp"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cd "$root/app"
status=0
"$root/app/$(basename "$exe")" "$@" || status=$?
exit $status
