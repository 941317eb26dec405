#!/usr/bin/env bash
# Builds the optimised host benchmarks and runs each of them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)"
shopt -s nullglob
for b in build/bench/tests/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done

# The renderer's sprite benchmark and the start-up benchmark need Direct3D 9: the win64
# build, run under wine.
if command -v x86_64-w64-mingw32-g++ >/dev/null 2>&1; then
  cmake --preset win64 >/dev/null
  cmake --build --preset win64 -j "$(nproc)" --target bench_sprites bench_startup
  source "$root/scripts/wine-env.sh"
  trap vq_wine_stop EXIT
  vq_wine_start "$root"
  echo "== bench_sprites"
  (cd build/win64/bin && "$VQ_WINE64" bench_sprites.exe)
  # Start-up times swing with the machine's load: it is printed beside them.
  echo "== bench_startup (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  (cd build/win64/bin && "$VQ_WINE64" bench_startup.exe)
fi
