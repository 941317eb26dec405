#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz build for a bounded time from its seed corpus.
# Usage: fuzz.sh [seconds per target]. Any crash fails the run.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
bin="$root/build/fuzz/tests/fuzz"
status=0
shopt -s nullglob
targets=("$bin"/fuzz_*)
if ((${#targets[@]} == 0)); then
  echo "fuzz: no targets built"
  exit 0
fi
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  seeds="$root/tests/fuzz/corpus/${name#fuzz_}"
  work="$root/build/fuzz/corpus/${name#fuzz_}"
  mkdir -p "$work"
  args=("$work")
  [ -d "$seeds" ] && args+=("$seeds")
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -print_final_stats=1 \
       -artifact_prefix="$root/build/fuzz/" "${args[@]}" >"$root/build/fuzz/$name.log" 2>&1; then
    echo "fuzz: $name ok ($(grep -o 'number_of_executed_units: *[0-9]*' "$root/build/fuzz/$name.log" | grep -o '[0-9]*$' || true) runs)"
  else
    echo "fuzz: $name FAILED"
    tail -n 40 "$root/build/fuzz/$name.log"
    status=1
  fi
done
exit $status
