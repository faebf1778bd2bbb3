# Sourced by scripts/test and scripts/fuzz: Ctrl-C (INT), TERM, QUIT or a
# hangup (HUP: the terminal or the ssh session closed) stops the run at once,
# and the run leaves nothing: no process of its step, nothing in the
# temporary folder.
#
# A bash script runs its trap only once its foreground child has ended, and
# ctest goes on to the next test after an interrupt. So each long step runs
# through `stoppable`: in the background, in a session of its own, while the
# script waits for it. The trap then runs at once: it sends TERM to the
# step's process group (the step and all it started: ctest, the tests, the X
# servers they started, a fuzzer, a nested scripts/fuzz, whose own trap stops
# its step), KILL after a grace of 5 s to what of it still runs, whatever its
# processes do with TERM, waits until every process of it is gone, and exits
# 130 (INT), 143 (TERM), 131 (QUIT) or 129 (HUP). In its own session a step
# never sees the terminal's Ctrl-C or hangup: only the script decides, and it
# stops the step the same way for every signal.
#
# The grace is TANDARA_STOP_GRACE seconds (default 5). A step gets one second
# less: a nested run (scripts/fuzz under scripts/test) KILLs its own step,
# which the outer KILL does not reach (it has a session of its own), before
# the outer run KILLs the nested script.
#
# `run_temporary_folder` gives the run a folder of its own under the caller's
# TMPDIR (or, where none is named, /dev/shm or /tmp) and makes it the TMPDIR of all the run starts; it is
# removed when the script ends, however it ends, with what a stopped process
# left in it.

# INT and QUIT ignored from the start (a background job of a shell without
# job control ignores both) could not be trapped: the script starts again
# with their defaults, so that an INT or QUIT sent to its process group stops
# it as a Ctrl-C does. (Only INT tells: bash itself ignores QUIT where it is
# not trapped. A HUP ignored from the start, as under nohup, stays ignored:
# the run was meant to outlive its terminal.)
ignored_signals="$(awk '/^SigIgn:/ { print $2 }' /proc/$$/status 2>/dev/null || true)"
if [ -n "$ignored_signals" ] && (( 0x$ignored_signals & 2 )); then
  exec env --default-signal=INT,QUIT bash "$0" "$@"
fi

stop_grace="${TANDARA_STOP_GRACE:-5}"
[[ "$stop_grace" =~ ^[0-9]+$ ]] || stop_grace=5
stop_grace=$((10#$stop_grace))
stoppable_step=""
run_tmp=""
stop_stderr=2

# Runs a command as a step that a stop signal stops; returns its exit status.
stoppable() {
  TANDARA_STOP_GRACE=$((stop_grace > 0 ? stop_grace - 1 : 0)) setsid "$@" {stop_stderr}>&- &
  stoppable_step=$!
  local status=0
  wait "$stoppable_step" || status=$?
  stoppable_step=""
  return "$status"
}

# Whether a process of the group $1 is still alive (its zombies are not).
group_alive() {
  ps -eo pgid=,stat= | awk -v group="$1" '$1 == group && $2 !~ /^Z/ { alive = 1 } END { exit !alive }'
}

# The trap of the stop signals: $1 the script's name, $2 the signal, $3 the
# exit status. It waits for the whole group, not for the step's first
# process: any of them may ignore TERM.
stop_run() {
  trap '' INT TERM QUIT HUP PIPE
  local step="$stoppable_step" deadline now
  if [ -n "$step" ]; then
    kill -TERM -- "-$step" 2>/dev/null || true
    deadline=$((${EPOCHREALTIME/[.,]/} + stop_grace * 1000000))
    while group_alive "$step"; do
      now="${EPOCHREALTIME/[.,]/}"
      if [ "$now" -ge "$deadline" ]; then kill -KILL -- "-$step" 2>/dev/null || true; fi
      sleep 0.1
    done
    wait "$step" 2>/dev/null || true
  fi
  # After a hangup no one may read it: the stop still ends with its status.
  echo "$1: stopped by $2" 2>/dev/null 1>&"$stop_stderr" || true
  exit "$3"
}

# Sets the traps; $1 the script's name, for the line that says it stopped
# (on the script's own stderr, also when a step's output goes to a file).
stop_on_signals() {
  exec {stop_stderr}>&2
  trap "stop_run '$1' INT 130" INT
  trap "stop_run '$1' TERM 143" TERM
  trap "stop_run '$1' QUIT 131" QUIT
  trap "stop_run '$1' HUP 129" HUP
  trap 'if [ -n "$run_tmp" ]; then rm -rf "$run_tmp"; fi' EXIT
}

run_temporary_folder() {
  # Where the caller named no TMPDIR, in memory when the machine has a memory
  # file system that runs programs, as the test binaries choose on their own
  # then (tests/support/TestMain.cpp): there a commit does not wait for the disk.
  local parent="${TMPDIR:-/tmp}"
  if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] &&
    awk '$2 == "/dev/shm" { shm = 1; if ($4 ~ /(^|,)(ro|noexec)(,|$)/) bad = 1 } END { exit !(shm && !bad) }' /proc/mounts; then
    parent=/dev/shm
  fi
  run_tmp="$(mktemp -d -p "$parent" "$1.XXXXXX")"
  export TMPDIR="$run_tmp"
}
