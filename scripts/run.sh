#!/usr/bin/env bash
# Sets up, builds and starts the game under wine. Uses the desktop's display when there
# is one, else a virtual one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

"$root/scripts/setup.sh"
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j "$(nproc)" --target VQSkywarden Grapnor

# shellcheck source=scripts/wine-env.sh
source "$root/scripts/wine-env.sh"
trap vq_wine_stop EXIT
vq_wine_start "$root"

cd "$root/build/win64/bin"
echo "Starting VQ Skywarden (display $DISPLAY)"
"$VQ_WINE64" VQSkywarden.exe "$@"
