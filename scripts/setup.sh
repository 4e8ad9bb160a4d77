#!/bin/sh
# Installs what building and testing VOQ needs on Debian 12, only what is missing.
# Safe to run again.
set -eu

APT_PACKAGES="
  build-essential cmake ninja-build ccache pkg-config lld
  qtbase5-dev qtbase5-dev-tools libqt5sql5-sqlite libqt5svg5-dev
  libqt5charts5-dev qtmultimedia5-dev libqt5multimedia5-plugins
  libquazip1-qt5-dev zlib1g-dev libsqlite3-dev
  python3-openpyxl
  fonts-roboto
  sqlite3 unzip curl python3 iproute2 util-linux xvfb xauth
"
# Node.js may come from elsewhere than Debian; only its absence asks for Debian's.
if ! command -v npm >/dev/null 2>&1; then
  APT_PACKAGES="$APT_PACKAGES nodejs npm"
fi

missing=""
for pkg in $APT_PACKAGES; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  case "$status" in
    *"install ok installed"*) ;;
    *) missing="$missing $pkg" ;;
  esac
done

if [ -n "$missing" ]; then
  echo "Installing:$missing"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -q --no-install-recommends $missing
fi

# Material icons embedded by the build: installed from resources/package-lock.json,
# again whenever the lock file changes.
root=$(cd "$(dirname "$0")/.." && pwd)
stamp="$root/resources/node_modules/.voq-installed-lock"
if ! cmp -s "$root/resources/package-lock.json" "$stamp"; then
  echo "Installing the material icons (npm ci in resources/)"
  (cd "$root/resources" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$root/resources/package-lock.json" "$stamp"
fi
