#!/usr/bin/env bash
# Installs from Debian's packages what building and running Project1 need (--run, as tools/start.sh
# asks), or that and everything the tests, the benchmarks, the fuzzers and the virtual PC need as well
# (--test, the default, as tools/test.sh asks). Idempotent, and quick when everything is there already:
# apt-get runs only for packages that are missing.
#
#   tools/install-deps.sh [--run | --test]
set -euo pipefail

case ${1:---test} in
  --run) testing=false ;;
  --test) testing=true ;;
  *) echo "usage: tools/install-deps.sh [--run | --test]" >&2; exit 2 ;;
esac

# Building and running: the compiler and build tools, Qt with its image-format plugins and its German
# translation (Qt's own dialogs), the picture libraries.
run_packages=(
  cmake g++ ninja-build pkgconf
  qt6-base-dev libgl-dev qt6-image-formats-plugins qt6-translations-l10n
  libjpeg62-turbo-dev libpng-dev libtiff-dev libwebp-dev
)

# The tests, the benchmarks and the fuzzers, and what the end-to-end and package tests drive and read.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox xdotool x11-utils wmctrl imagemagick
  clang libclang-rt-14-dev
  dpkg-dev file desktop-file-utils libxml2-utils lintian
  time
  sigrok-cli  # reads the vcd: device's dump back in tests/e2e/VcdWire.sh, as an independent receiver
  libtiff-tools  # tiffcp and tiff2rgba write and decode the TIFFs of the tests, beside Pillow
  libjpeg-turbo-progs  # djpeg, beside which tools/bench.sh times lcdtool picture
  lcdproc libio-lcdproc-perl  # LCDproc's clients, which drive lcdtool serve in its tests
  python3-pil webp  # Pillow and img2webp write the animations that lcdtool play reads in its tests
)

# The virtual PC of the real-port test (tests/vm): QEMU, a Debian kernel with the parallel-port drivers,
# busybox and cpio for the initramfs the test builds itself (so INITRD=No: the kernel package's own
# initramfs is not needed). Where these cannot be installed that one test is skipped; nothing else waits.
vm_packages=(qemu-system-x86 linux-image-amd64 busybox-static cpio)

packages=("${run_packages[@]}")
$testing && packages+=("${test_packages[@]}")
$testing || vm_packages=()

missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t vm_missing < <(missing_of "${vm_packages[@]}")

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ -n "$sudo" ] && ! command -v sudo >/dev/null; then
  # A Debian installed with a root password has no sudo: say what to do instead of "command not found".
  if ((${#missing[@]})); then
    echo "tools/install-deps.sh: these packages are missing: ${missing[*]}" >&2
    echo "tools/install-deps.sh: installing them needs root; run this as root (su -), or install sudo" >&2
    exit 1
  fi
  if ((${#vm_missing[@]})); then
    echo "warning: ${vm_missing[*]} missing and no sudo to install them; the virtual-machine port test will be skipped" >&2
    vm_missing=()
  fi
fi
if ((${#missing[@]} + ${#vm_missing[@]})); then
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
fi
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
if ((${#vm_missing[@]})); then
  echo "installing: ${vm_missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive INITRD=No apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
    "${vm_missing[@]}" ||
    echo "warning: could not install ${vm_missing[*]}; the virtual-machine port test will be skipped" >&2
fi
