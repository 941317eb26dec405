#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz build for a bounded time from its seed corpus,
# four at a time. Usage: fuzz.sh [seconds per target]. Any crash, sanitizer report
# (printed even when the exit status stays 0), input slower than 5 s or allocation over
# 256 MB fails the run: a short input must decode or fail within milliseconds and
# megabytes. The failing input is kept as build/fuzz/<target>-crash-*; once mended, it
# goes into the target's seed corpus (tests/fuzz/corpus/<target>/) so that every run
# replays it. A fuzz build without targets fails too: then nothing was tested. An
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
  echo "fuzz: no targets in $bin: build the fuzz preset first" >&2
  exit 1
fi

# Lines of a sanitizer's report.
sanitizer_report='runtime error:|ERROR: [A-Za-z]*Sanitizer|SUMMARY: [A-Za-z]*Sanitizer|WARNING: [A-Za-z]*Sanitizer'

run_target() {
  local target="$1" name seeds work
  name="$(basename "$target")"
  seeds="$root/tests/fuzz/corpus/${name#fuzz_}"
  work="$out/corpus/${name#fuzz_}"
  mkdir -p "$work"
  local args=("$work")
  [ -d "$seeds" ] && args+=("$seeds")
  if "$target" -max_total_time="$seconds" -timeout=5 -malloc_limit_mb=256 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$out/$name-" "${args[@]}" >"$out/$name.log" 2>&1 &&
     ! grep -qE "$sanitizer_report" "$out/$name.log"; then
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
ran=0
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  ran=$((ran + 1))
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
if ((ran == 0)); then
  echo "fuzz: none of ${targets[*]} is an executable target" >&2
  exit 1
fi
exit $status
