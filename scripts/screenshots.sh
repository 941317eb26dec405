#!/usr/bin/env bash
# Remakes the README's screenshots docs/menu.png, docs/wave.png and docs/bonus.png: the
# play tests run the game under wine, keep the frames they look at, and ImageMagick turns
# those into PNG files. VQ_BUILD_DIR names another win64 build folder than build/win64.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="${VQ_BUILD_DIR:-$root/build/win64}"

"$root/scripts/setup.sh"
cmake --preset win64 -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target play_tests

# shellcheck source=scripts/wine-env.sh
source "$root/scripts/wine-env.sh"
shots="$(mktemp -d)"
trap 'vq_wine_stop; rm -rf "$shots"' EXIT
vq_wine_start "$root"

# The tests that show the menu, a wave in play and the bonus count.
(cd "$build/bin" && VQ_E2E_SHOTS="Z:${shots//\//\\}" "$VQ_WINE64" play_tests.exe \
  --gtest_filter='Play.TheMenu*:Play.AnEnemyMissile*:Play.AWaveEnds*')

mkdir -p "$root/docs"
for name in menu wave bonus; do
  # The screenshots store their rows from the bottom up.
  convert "$shots/$name.tga" -auto-orient -strip "$root/docs/$name.png"
  echo "docs/$name.png"
done
