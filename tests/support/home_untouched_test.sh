#!/usr/bin/env bash
# The tests write nothing into the home of the user who runs them, nor into
# the XDG folders named for that user, and leave no home of their own behind.
# The tests given (those that open a real file dialog, whose last folder Qt
# keeps in the user's config folder) pass and leave every such folder empty,
# run with HOME a fresh empty folder and
#  - no XDG folder named (so that Qt, fontconfig and the rest take theirs in HOME),
#  - XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME and XDG_STATE_HOME each a
#    fresh empty folder of its own, outside HOME.
# Each run of the test binary, these and one whose test fails (no Xvfb to be
# found: the real X server's tests fail and say why) and a listing, has a
# fresh temporary folder (TMPDIR), and leaves no tandara-home-* there: the
# binary takes the home of its own it made away at its end.
# Usage: home_untouched_test.sh <test binary> --gtest_filter=<tests>
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
xdg=(XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME)
unset_xdg=()
for var in "${xdg[@]}"; do unset_xdg+=(-u "$var"); done

failed=0
fail() {
  echo "FAIL ($run): $*"
  failed=1
}
# Runs the test binary as `run` with a fresh HOME and TMPDIR under
# $work/$run and the environment given before "--"; its exit in $status,
# its output in $log.
start() {
  run="$1"
  shift
  mkdir -p "$work/$run/home" "$work/$run/tmp"
  log="$work/$run/log"
  local env=()
  while [ "$1" != "--" ]; do env+=("$1"); shift; done
  shift
  status=0
  env "${unset_xdg[@]}" HOME="$work/$run/home" TMPDIR="$work/$run/tmp" "${env[@]}" "$@" > "$log" 2>&1 || status=$?
}
# The tests ran, every one of them: none failed, none was skipped, and the
# filter still names some.
passed() {
  if [ "$status" -ne 0 ] || grep -q '^\[  SKIPPED \]' "$log" || ! grep -Eq '^\[  PASSED  \] [1-9][0-9]* tests?\.' "$log"; then
    cat "$log"
    fail "the tests did not all run and pass (exit $status)"
  fi
}
# The folder stayed empty.
empty() {
  local written
  written="$(cd "$1" && find . -mindepth 1)"
  if [ -n "$written" ]; then
    fail "the tests wrote into $2:"
    echo "$written"
  fi
}
# The binary's own home is gone from the temporary folder.
no_home_left() {
  local left
  left="$(cd "$work/$run/tmp" && find . -maxdepth 1 -name 'tandara-home-*')"
  if [ -n "$left" ]; then
    fail "the tests' own home was left in the temporary folder:"
    echo "$left"
  fi
}

start no-xdg -- "$@"
passed
empty "$work/$run/home" HOME
no_home_left

own=()
for var in "${xdg[@]}"; do
  mkdir -p "$work/xdg/$var"
  own+=("$var=$work/xdg/$var")
done
start own-xdg "${own[@]}" -- "$@"
passed
empty "$work/$run/home" HOME
for var in "${xdg[@]}"; do empty "$work/xdg/$var" "$var"; done
no_home_left

start failing PATH=/nonexistent -- "$@"
if [ "$status" -eq 0 ] || ! grep -q '^\[  FAILED  \]' "$log"; then
  cat "$log"
  fail "the run meant to fail did not (exit $status)"
fi
no_home_left

start listing -- "$1" --gtest_list_tests
[ "$status" -eq 0 ] || { cat "$log"; fail "the listing failed (exit $status)"; }
no_home_left

[ "$failed" -eq 0 ] || exit 1
echo "HOME and the XDG folders stayed empty; no home of the tests' own was left"
