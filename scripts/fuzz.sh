#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz build for a bounded time from its seed corpus,
# four at a time. Usage: fuzz.sh [seconds per target]. Any crash fails the run; an
# interrupt ends the running targets.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
parallel="${VQ_FUZZ_PARALLEL:-4}"
bin="$root/build/fuzz/tests/fuzz"
out="$root/build/fuzz"
shopt -s nullglob
targets=("$bin"/fuzz_*)
if ((${#targets[@]} == 0)); then
  echo "fuzz: no targets built"
  exit 0
fi

run_target() {
  local target="$1" name seeds work
  name="$(basename "$target")"
  seeds="$root/tests/fuzz/corpus/${name#fuzz_}"
  work="$out/corpus/${name#fuzz_}"
  mkdir -p "$work"
  local args=("$work")
  [ -d "$seeds" ] && args+=("$seeds")
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -print_final_stats=1 \
       -artifact_prefix="$out/$name-" "${args[@]}" >"$out/$name.log" 2>&1; then
    echo "fuzz: $name ok ($(grep -o 'number_of_executed_units: *[0-9]*' "$out/$name.log" | grep -o '[0-9]*$') runs)"
  else
    echo "fuzz: $name FAILED"
    tail -n 40 "$out/$name.log"
    return 1
  fi
}

# Interrupted: end the jobs, then the targets that they ran (children of the jobs'
# subshells, gathered first), so that no job reports its target's end as a failure.
stop_jobs() {
  trap - INT TERM
  local jobs_running targets_running
  jobs_running="$(jobs -p)"
  targets_running="$(for job in $jobs_running; do pgrep -P "$job"; done)"
  # shellcheck disable=SC2086
  kill -TERM $jobs_running $targets_running 2>/dev/null
  wait
  echo "fuzz: interrupted"
  exit 130
}
trap stop_jobs INT TERM

status=0
running=0
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  run_target "$target" &
  running=$((running + 1))
  if ((running >= parallel)); then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while ((running > 0)); do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
