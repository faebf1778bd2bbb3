#!/usr/bin/env bash
# A run of scripts/stoppable.bash (as scripts/test and scripts/fuzz make) is
# stopped by each stop signal while its step runs: the step gets TERM, the run
# exits 128 + the signal, says "stopped by" the signal, and leaves no process
# of its step and no temporary folder. A step whose processes all end on TERM
# is stopped well before the grace, which is raised for it to make the gap
# wide: every process of the step got the TERM, none waited for the KILL. A
# step that ignores TERM gets its KILL after the grace of 5 s; a nested run
# (scripts/fuzz under scripts/test) has a second less, so that it KILLs its
# own step before the outer run KILLs it; a run whose stderr no one reads any
# more (its terminal or pipe gone with a hangup) still stops so.
# Usage: stoppable_test.sh <scripts/stoppable.bash>
set -euo pipefail
stoppable_bash="$1"
# The default grace is under test where a case names none (the variable
# shortens the grace of a nested run).
unset TANDARA_STOP_GRACE
work="$(mktemp -d)"
cleanup() {
  # What a failing run left running; then the folders it left.
  cat "$work"/*/pids "$work"/*/scripts 2>/dev/null | while read -r pid; do kill -KILL "$pid" 2>/dev/null || true; done
  cat "$work"/*/folders 2>/dev/null | while read -r folder; do rm -rf "$folder"; done
  rm -rf "$work"
}
trap cleanup EXIT

# The run: $1 stoppable.bash, $2 the case's folder, $3 its step: plain (notes
# the TERM it gets, and ends), deaf (ignores TERM, as do its children), or
# nested (a run of this script whose step is deaf). Each script and each
# process of a step notes its pid, the step the grace it is given for a run
# of its own; it marks itself ready once every process of it runs.
cat > "$work/run" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
source "$1"
dir="$2"
stop_on_signals run
run_temporary_folder stoppable-test
echo "$$" >> "$dir/scripts"
echo "$TMPDIR" >> "$dir/folders"
step='trap "$1" TERM; echo "${TANDARA_STOP_GRACE-}" > "$2/given"; echo $$ >> "$2/pids"; touch "$TMPDIR/left"; sleep 600 & echo $! >> "$2/pids"; touch "$2/ready"; wait'
case "$3" in
  plain) stoppable bash -c "$step" step 'touch "$2/termed"; exit 143' "$dir" ;;
  deaf) stoppable bash -c "$step" step '' "$dir" ;;
  nested) stoppable bash "$0" "$1" "$dir" deaf ;;
esac
EOF

# A process is gone when it no longer exists or is a zombie nobody reaped yet.
alive() {
  local state
  state="$(ps -o stat= -p "$1" 2>/dev/null)" && [[ "$state" != Z* ]]
}

now_ms() { local t="${EPOCHREALTIME/[.,]/}"; echo $((t / 1000)); }

guard_seconds=40
failures=0
fail() {
  echo "FAIL $name: $*" >&2
  failures=$((failures + 1))
}

# name, signal, exit status, step, the run's grace (s, - for the default),
# the least time the stop takes (ms: the grace, when a process ignores TERM),
# the most (ms, - for no bound), the grace the step is given (s: one less than
# its run's), stderr (file, or a pipe closed before the signal)
while read -r -u 3 name signal status step grace least most given stderr; do
  dir="$work/$name"
  mkdir "$dir"
  grace_env=()
  [ "$grace" = - ] || grace_env=("TANDARA_STOP_GRACE=$grace")
  if [ "$stderr" = gone ]; then
    mkfifo "$dir/err"
    exec {reader}<>"$dir/err"
  else
    exec {reader}</dev/null
  fi
  # Under a guard, so that a run that does not stop fails the case instead of
  # hanging. It starts with INT and QUIT ignored, as a background job of a
  # shell without job control (scripts/test in CI); with HUP, TERM and PIPE
  # as by default, even where the suite runs with them ignored.
  timeout -s KILL "$guard_seconds" env --ignore-signal=INT,QUIT --default-signal=HUP,TERM,PIPE "${grace_env[@]}" \
    bash "$work/run" "$stoppable_bash" "$dir" "$step" \
    > "$dir/out" 2> "$dir/err" {reader}<&- &
  guard=$!
  while [ ! -e "$dir/ready" ] && kill -0 "$guard" 2>/dev/null; do sleep 0.1; done
  if [ ! -e "$dir/ready" ]; then
    fail "the step never got ready"
    exec {reader}<&-
    kill -KILL "$guard" 2>/dev/null || true
    wait "$guard" || true
    continue
  fi
  exec {reader}<&-
  start="$(now_ms)"
  kill -s "$signal" "$(head -n 1 "$dir/scripts")"
  got=0
  wait "$guard" || got=$?
  took=$(($(now_ms) - start))

  if [ "$got" -eq 137 ]; then
    fail "it did not end within $guard_seconds s of its start"
  elif [ "$got" -ne "$status" ]; then
    fail "exit status $got, not $status"
  fi
  [ "$took" -ge "$least" ] || fail "stopped in $took ms, before the grace of $least ms"
  if [ "$most" != - ] && [ "$took" -gt "$most" ]; then fail "stopped in $took ms, more than $most ms"; fi
  if [ "$step" = plain ] && [ ! -e "$dir/termed" ]; then fail "the step got no TERM"; fi
  if [ "$(cat "$dir/given")" != "$given" ]; then fail "the step was given a grace of \"$(cat "$dir/given")\", not $given"; fi
  if [ "$stderr" = file ] && ! grep -qx "run: stopped by $signal" "$dir/err"; then
    fail "no \"run: stopped by $signal\" on stderr: $(cat "$dir/err")"
  fi
  while read -r pid; do
    if alive "$pid"; then fail "process $pid of the step still runs: $(ps -o args= -p "$pid")"; fi
  done < <(cat "$dir/pids" "$dir/scripts")
  while read -r folder; do
    [ ! -e "$folder" ] || fail "the temporary folder $folder is still there"
  done < "$dir/folders"
done 3<<'CASES'
int INT 130 plain 20 0 10000 19 file
term TERM 143 plain 20 0 10000 19 file
hangup HUP 129 plain 20 0 10000 19 file
quit QUIT 131 plain 20 0 10000 19 file
deaf TERM 143 deaf - 5000 - 4 file
nested TERM 143 nested - 4000 - 3 file
hangup-unread HUP 129 plain 20 0 10000 19 gone
CASES

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "every stop signal stopped the run and its step"
