# Sourced by the scripted tests. `unavailable WHY` is what a test does when the machine cannot give
# it what it needs (a window and GL context): it fails, so that a green run never hides that nothing
# was drawn, unless a developer asks for skips with FURROW_ALLOW_SKIPS=1 (not in CI: CI=true).
# It returns 0 when the test may go on without it, and exits 1 otherwise.
unavailable() {
  if [ "${FURROW_ALLOW_SKIPS:-}" = 1 ] && [ "${CI:-}" != true ]; then
    echo "$1: skipped (FURROW_ALLOW_SKIPS=1)"
    return 0
  fi
  echo "$1: a test that cannot draw fails$([ "${CI:-}" = true ] && echo " in CI" || echo "; FURROW_ALLOW_SKIPS=1 skips it instead")" >&2
  exit 1
}
