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
