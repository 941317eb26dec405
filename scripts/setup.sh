#!/usr/bin/env bash
# Installs what the build and the tests need, and does nothing when all is there:
# Debian packages first, then libpng and libjpeg-turbo cross-built for both Windows targets.
# Every program that a script, the build or a test calls comes from a package named here,
# never from one that another package merely recommends; the check at the end names any
# that is still missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# package: what the scripts, the build and the tests take from it.
packages=(
  cmake                           # cmake, ctest
  ninja-build                     # ninja
  g++                             # the host preset
  python3                         # the content generator, check-includes.py, count-tests.py
  pkg-config dpkg-dev             # build-deps.sh: dpkg-source
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix  # the win64 preset, windres
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix      # the win32 preset
  nasm libz-mingw-w64-dev         # build-deps.sh: libjpeg-turbo's SIMD, zlib for Windows
  libpng-dev libjpeg-dev          # the host and fuzz builds' codecs
  googletest libbenchmark-dev     # the unit tests; the bench preset
  clang libclang-rt-14-dev        # the fuzz preset: clang++, libFuzzer and the sanitizers
  wine wine64                     # the win64 tests: wine64, wineserver
  xvfb                            # the win64 tests' display: Xvfb
  procps                          # fuzz.sh: pgrep
  netpbm                          # the codec tests' reference tools (pnmtopng, giftopnm, ...)
  imagemagick                     # screenshots.sh: convert
)

# Programs (or files) that must be there once the packages are.
commands=(
  cmake ctest ninja g++ python3 dpkg-source nasm
  x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres i686-w64-mingw32-g++-posix i686-w64-mingw32-windres
  clang clang++ Xvfb pgrep /usr/bin/convert pnmtopng giftopnm bmptopnm tgatoppm pcxtoppm jpegtopnm
  /usr/lib/wine/wine64 /usr/lib/wine/wineserver /usr/src/googletest/CMakeLists.txt
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

absent=()
for c in "${commands[@]}"; do
  if [[ $c == /* ]]; then [ -e "$c" ] || absent+=("$c"); else command -v "$c" >/dev/null || absent+=("$c"); fi
done
if ((${#absent[@]})); then
  echo "setup: still missing after the install: ${absent[*]}" >&2
  exit 1
fi

"$root/scripts/build-deps.sh"
