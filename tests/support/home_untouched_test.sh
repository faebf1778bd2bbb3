#!/usr/bin/env bash
# The tests write nothing into the home of the user who runs them: the tests
# given (those that open a real file dialog, whose last folder Qt keeps in
# the user's config folder), run with HOME a fresh empty folder and no XDG
# folder named (so that Qt, fontconfig and the rest take theirs in HOME), pass
# and leave that folder empty.
# Usage: home_untouched_test.sh <test binary> --gtest_filter=<tests>
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/home" "$work/tmp"

status=0
env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
  HOME="$work/home" TMPDIR="$work/tmp" "$@" > "$work/log" 2>&1 || status=$?
# The tests ran, every one of them: none failed, none was skipped, and the
# filter still names some.
if [ "$status" -ne 0 ] || grep -q '^\[  SKIPPED \]' "$work/log" || ! grep -Eq '^\[  PASSED  \] [1-9][0-9]* tests?\.' "$work/log"; then
  cat "$work/log"
  echo "FAIL: the tests did not all run and pass (exit $status)"
  exit 1
fi
written="$(cd "$work/home" && find . -mindepth 1)"
if [ -n "$written" ]; then
  echo "FAIL: the tests wrote into HOME:"
  echo "$written"
  exit 1
fi
echo "HOME stayed empty"
