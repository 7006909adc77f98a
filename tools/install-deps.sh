#!/usr/bin/env bash
# Installs what building, running and testing need, from Debian's packages. Idempotent, and quick when
# everything is there already: apt-get runs only for packages that are missing.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkgconf
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox xdotool x11-utils wmctrl imagemagick
  clang libclang-rt-14-dev
  dpkg-dev file desktop-file-utils libxml2-utils
  time
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
