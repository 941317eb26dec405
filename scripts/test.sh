#!/usr/bin/env bash
# Sets up, builds every preset and runs every test: host unit tests (sanitizers),
# win64 unit and end-to-end tests under wine, and a short fuzz pass.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

"$root/scripts/setup.sh" || exit 1

echo "== include borders"
python3 "$root/scripts/check-includes.py" "$root" || exit 1

jobs="$(nproc)"
for preset in host win64 win32 fuzz; do
  echo "== build $preset"
  cmake --preset "$preset" >/dev/null || exit 1
  cmake --build --preset "$preset" -j "$jobs" || exit 1
done

# shellcheck source=scripts/wine-env.sh
source "$root/scripts/wine-env.sh"
trap vq_wine_stop EXIT
VQ_OWN_DISPLAY=1 vq_wine_start "$root" || exit 1

# Test cases are counted: every test executable writes its GoogleTest results as XML
# into build/test-SUITE/ (the Windows ones through wine's drive Z:, the root).
passed=0
failed=0
suites_failed=0
# Program starts that the end-to-end runs tried again after wine refused them.
retried_starts="$root/build/win64/bin/start-retries.txt"
rm -f "$retried_starts"
run_suite() {
  local results="$root/build/test-$1" output
  rm -rf "$results"
  mkdir -p "$results"
  output="$results/"
  if [ "$1" = win64 ]; then output="Z:${results//\//\\}\\"; fi
  echo "== test $1"
  GTEST_OUTPUT="xml:$output" ctest --preset "$1" 2>&1 | tee "$root/build/test-$1.txt"
  return "${PIPESTATUS[0]}"
}
for suite in host win64; do
  run_suite "$suite" || suites_failed=1
  read -r p f < <(python3 "$root/scripts/count-tests.py" "$root/build/test-$suite.txt" "$root/build/test-$suite")
  passed=$((passed + ${p:-0}))
  failed=$((failed + ${f:-0}))
done
if [ -s "$retried_starts" ]; then
  echo "== program starts tried again"
  cat "$retried_starts"
fi
# A suite that failed without a summary (a crash of ctest itself) still counts.
if ((suites_failed && failed == 0)); then failed=1; fi

echo "== fuzz"
if "$root/scripts/fuzz.sh" "${VQ_FUZZ_SECONDS:-30}"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
