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
VQ_OWN_DISPLAY=1 vq_wine_start "$root"

passed=0
failed=0
suites_failed=0
run_suite() {
  echo "== test $1"
  ctest --preset "$1" 2>&1 | tee "$root/build/test-$1.txt"
  return "${PIPESTATUS[0]}"
}
for suite in host win64; do
  run_suite "$suite" || suites_failed=1
  read -r p f < <(awk '/tests passed, [0-9]+ tests failed out of/ {
      total += $NF; bad += $(NF-5) } END { print total - bad, bad + 0 }' "$root/build/test-$suite.txt")
  passed=$((passed + p))
  failed=$((failed + f))
done
# A suite that failed without a summary (a crash of ctest itself) still counts.
if ((suites_failed && failed == 0)); then failed=1; fi

echo "== fuzz"
if "$root/scripts/fuzz.sh" "${VQ_FUZZ_SECONDS:-30}"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
