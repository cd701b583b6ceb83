#!/usr/bin/env bash
# Shared set-up for ./run, ./test and ./bench: installs the Debian packages that
# are missing (checking first, so a second run is quick), then configures and
# builds. Source it; do not execute it.
set -euo pipefail

TICKERLY_PACKAGES=(
  cmake g++ make pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools
  libcurl4-openssl-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxlsxwriter-dev qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus-daemon
  libxcb1-dev libxcb-keysyms1-dev
  fonts-wqy-microhei
  xvfb xauth xdotool xcompmgr openbox x11-utils
  microsocks tinyproxy
  libssl-dev zlib1g-dev libbrotli-dev
  dpkg-dev desktop-file-utils appstream
  unzip
  clang libclang-rt-14-dev
)

missing_packages() {
  local p
  for p in "${TICKERLY_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'ok installed' || printf '%s\n' "$p"
  done
}

install_packages() {
  local missing
  missing=$(missing_packages)
  [ -z "$missing" ] && return 0
  echo "Installing missing packages:" $missing
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  $sudo apt-get install -y -qq --no-install-recommends $missing
}

# configure_and_build BUILD_DIR BUILD_TYPE [--target NAME ...] [extra cmake args...]
# With --target only those targets (and what they link) are built, so ./run
# does not wait for the test programs and benchmarks it never runs.
configure_and_build() {
  local dir=$1 type=$2
  shift 2
  local targets=()
  while [ "${1:-}" = "--target" ]; do
    targets+=(--target "$2")
    shift 2
  done
  cmake -S "$TICKERLY_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$dir" -j2 "${targets[@]}"
}

TICKERLY_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export TICKERLY_ROOT
