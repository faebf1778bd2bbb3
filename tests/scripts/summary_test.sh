#!/usr/bin/env bash
# scripts/test's last line and exit status: it passes only when ctest ran at
# least one test and every one passed, and scripts/fuzz ran at least one fuzz
# target and every one passed; a build folder configured without the tests
# gets them again. Each case runs the real scripts/test, scripts/fuzz and
# scripts/stoppable.bash, copied into a small tree of their own: a project
# whose tests are commands of the shell, a fuzz project that builds nothing,
# fuzz targets that are shell scripts laid in its build folder, and an
# install-deps that installs nothing.
# Usage: summary_test.sh <the source tree>
set -euo pipefail
source_tree="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

guard_seconds=120
failures=0
fail() {
  echo "FAIL $name: $*" >&2
  failures=$((failures + 1))
}

# name; the tests the project declares with TANDARA_TESTS on (pass: two that
# pass, fail: one passes and one fails, none); the build folder's cache before
# the run (fresh: none, off: configured with TANDARA_TESTS=OFF); the fuzz step
# (built: every target built and passing, unbuilt: none built, finding-<t>:
# every target built, fuzz_<t> failing, silent: a scripts/fuzz that runs
# nothing and exits 0); the
# exit status; the last line (a pattern).
while read -r -u 3 name tests cache fuzz status line; do
  dir="$work/$name"
  root="$dir/root"
  mkdir -p "$root/scripts" "$root/fuzz" "$dir/build-fuzz" "$dir/tmp"
  cp "$source_tree/scripts/test" "$source_tree/scripts/fuzz" "$source_tree/scripts/stoppable.bash" "$root/scripts/"
  printf '#!/bin/sh\nexit 0\n' > "$root/scripts/install-deps"
  chmod +x "$root/scripts/install-deps"
  {
    echo 'cmake_minimum_required(VERSION 3.25)'
    echo 'project(Summary NONE)'
    echo 'option(TANDARA_TESTS "Build the tests" ON)'
    echo 'option(TANDARA_WERROR "" OFF)'
    echo 'option(TANDARA_SANITIZE "" OFF)'
    echo 'if(TANDARA_TESTS)'
    echo '  enable_testing()'
    case "$tests" in
      pass) echo '  add_test(NAME one COMMAND true)'; echo '  add_test(NAME two COMMAND true)' ;;
      fail) echo '  add_test(NAME one COMMAND true)'; echo '  add_test(NAME two COMMAND false)' ;;
    esac
    echo 'endif()'
  } > "$root/CMakeLists.txt"
  printf 'cmake_minimum_required(VERSION 3.25)\nproject(SummaryFuzz NONE)\n' > "$root/fuzz/CMakeLists.txt"
  if [ "$cache" = off ]; then
    cmake -S "$root" -B "$dir/build" -G Ninja -DTANDARA_TESTS=OFF > /dev/null
  fi
  case "$fuzz" in
    built | finding-*)
      for t in xlsx xls_stream xls_helper text_files; do
        printf '#!/bin/sh\nexit 0\n' > "$dir/build-fuzz/fuzz_$t"
        chmod +x "$dir/build-fuzz/fuzz_$t"
      done
      if [[ "$fuzz" == finding-* ]]; then printf '#!/bin/sh\nexit 1\n' > "$dir/build-fuzz/fuzz_${fuzz#finding-}"; fi
      ;;
    silent) printf '#!/bin/sh\nexit 0\n' > "$root/scripts/fuzz" ;;
  esac

  got=0
  timeout -s KILL "$guard_seconds" env -u CI -u XDG_RUNTIME_DIR -u TANDARA_STOP_GRACE -u ASAN_OPTIONS -u UBSAN_OPTIONS \
    TMPDIR="$dir/tmp" TANDARA_SANITIZE=OFF TANDARA_JOBS=1 TANDARA_FUZZ_SECONDS=1 \
    TANDARA_BUILD_DIR="$dir/build" TANDARA_FUZZ_DIR="$dir/build-fuzz" \
    bash "$root/scripts/test" < /dev/null > "$dir/out" 2>&1 || got=$?
  last="$(tail -n 1 "$dir/out")"
  if [ "$got" -eq 137 ]; then
    fail "it did not end within $guard_seconds s"
  elif [ "$got" -ne "$status" ]; then
    fail "exit status $got, not $status; last line: $last"
  fi
  # shellcheck disable=SC2053 # the expected line is a pattern
  [[ "$last" == $line ]] || fail "the last line is \"$last\", not \"$line\""
done 3<<'CASES'
passed pass fresh built 0 scripts/test: PASSED: 100% tests passed, 0 tests failed out of 2; every fuzz target passed
tests-off-in-cache pass off built 0 scripts/test: PASSED: 100% tests passed, 0 tests failed out of 2; every fuzz target passed
no-test none fresh built 1 scripts/test: FAILED: ctest ran no test (exit *); every fuzz target passed
failed-test fail fresh built 1 scripts/test: FAILED: 50% tests passed, 1 tests failed out of 2; every fuzz target passed
no-fuzz-target-built pass fresh unbuilt 1 scripts/test: FAILED: 100% tests passed, 0 tests failed out of 2; no fuzz target fuzz_xlsx in */build-fuzz
no-fuzz-target-ran pass fresh silent 1 scripts/test: FAILED: 100% tests passed, 0 tests failed out of 2; the fuzz step ran no fuzz target (exit 0)
regression-finding pass fresh finding-xls_helper 1 scripts/test: FAILED: 100% tests passed, 0 tests failed out of 2; fuzz_xls_helper failed on a regression input (exit 1)
fuzz-finding pass fresh finding-text_files 1 scripts/test: FAILED: 100% tests passed, 0 tests failed out of 2; fuzz_text_files found a fault (exit 1); the input is in */build-fuzz/findings
CASES

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "scripts/test passed only when tests and fuzz targets ran and passed"
