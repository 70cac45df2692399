# What every storage harness starts with (sourced, after `set -uo pipefail`): a scratch folder that
# goes when the harness ends, the preloaded fault library allowed in front of a sanitizer build's
# runtime, and fail(), which marks the run failed and counts the failures.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
# A sanitizer build's runtime wants to be the first library; the fault library stands in front of it.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0:detect_leaks=0
status=0
failures=0
fail() {
  echo "  FAIL $*"
  status=1
  failures=$((failures + 1))
}
