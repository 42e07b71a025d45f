#!/usr/bin/env bash
# Signals from outside, sent to each of the three programs in a real terminal (tmux at
# 80x25). Every signal whose default ends a program: the terminal is given back first
# (main screen, cursor shown, keypad and mouse reporting off), then the program ends as
# the signal says (status 128 + its number); those runs are up side by side in one tmux
# server. Stops and continues under a shell with job control: a program continued in the
# background keeps off the shell's terminal, and after a storm of both one "fg" brings
# it back.
#   usage: signals_tmux.sh BIN_DIR   (the build's bin/; exit 77: tmux missing)
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_start kelvarno "${1:?usage: signals_tmux.sh BIN_DIR}" signals-e2e
BIN=$(dirname "$PROGRAM")

signals=${E2E_SIGNALS:-"TERM HUP INT QUIT USR1 USR2 ALRM PIPE XCPU VTALRM PROF SYS RTMIN"}
declare -A ready=([kelvarno]="Acerca" [dispatcher]="Menu de Opciones" [parlix]="spere")

for p in ${E2E_PROGRAMS:-kelvarno dispatcher parlix}; do
  for sig in $signals; do
    # No core files from the signals that dump one.
    T new-session -d -x 80 -y 25 -s "$p-$sig" -c "$WORK" \
      "ulimit -c 0; env PC_FRONTEND=terminal PC_SOUND=off PC_COM1=pty:$WORK/com1-$sig LANG=C.UTF-8 $BIN/$p$HOLD"
  done
done

for p in ${E2E_PROGRAMS:-kelvarno dispatcher parlix}; do
  for sig in $signals; do
    TARGET=$p-$sig
    wait_screen "${ready[$p]}" || continue
    pid=$(pgrep -P "$(info '#{pane_pid}')" -x "$p")
    [ -n "$pid" ] || { fail "$TARGET: no process"; continue; }
    kill -s "$sig" "$pid"
  done
done

for p in ${E2E_PROGRAMS:-kelvarno dispatcher parlix}; do
  for sig in $signals; do
    TARGET=$p-$sig
    wait_screen "[status $((128 + $(kill -l "$sig")))]" || continue
    state=$(info '#{alternate_on}#{cursor_flag}#{keypad_flag}#{keypad_cursor_flag}#{mouse_any_flag}')
    [ "$state" == "01000" ] ||
      fail "$TARGET: terminal left with alternate=${state:0:1} cursor=${state:1:1} keypad=${state:2:1} cursor-keys=${state:3:1} mouse=${state:4:1}"
  done
done
# ---------------------------------------------------------------- a file-size limit
# SIGXFSZ is ignored from the first moment: the sound library writes a file as it opens
# (a limit of 0 makes that write fail), and the program goes on without sound.
for p in ${E2E_PROGRAMS:-kelvarno dispatcher parlix}; do
  TARGET=$p-fsize
  T new-session -d -x 80 -y 25 -s "$TARGET" -c "$WORK" \
    "ulimit -f 0; env PC_FRONTEND=terminal PC_SOUND=auto PC_COM1=pty:$WORK/com1-fsize LANG=C.UTF-8 $BIN/$p$HOLD"
  wait_screen "${ready[$p]}" || continue
  pid=$(pgrep -P "$(info '#{pane_pid}')" -x "$p")
  [ -n "$pid" ] && kill -TERM "$pid"
  wait_screen "[status 143]"
done
# ---------------------------------------------------------------- stops from outside
state_of() { ps -o stat= -p "$pid" 2>/dev/null; }
stopped() { [[ "$(state_of)" == T* ]]; }
running() { [[ "$(state_of)" == [RS]* ]]; }
for p in ${E2E_PROGRAMS:-kelvarno dispatcher parlix}; do
  TARGET=$p-jobs
  T new-session -d -x 80 -y 25 -s "$TARGET" -c "$WORK" "env PS1='sh> ' bash --norc --noprofile -i"
  wait_screen "sh> " || continue
  key "env PC_FRONTEND=terminal PC_SOUND=off PC_COM1=pty:$WORK/com1-jobs LANG=C.UTF-8 $BIN/$p" Enter
  wait_screen "${ready[$p]}" || continue
  pid=$(pgrep -P "$(info '#{pane_pid}')" -x "$p")
  [ -n "$pid" ] || { fail "$TARGET: no process"; continue; }
  kill -TSTP "$pid"
  until_true stopped || fail "$TARGET: not stopped by SIGTSTP ($(state_of))"
  # Continued from outside, the shell keeps the terminal: the program goes on in the
  # background without touching it (which would stop it again, on SIGTTOU).
  kill -CONT "$pid"
  sleep 0.5
  running || fail "$TARGET: continued in the background, it is $(state_of)"
  [ "$(info '#{alternate_on}')" == 0 ] || fail "$TARGET: took the shell's terminal from the background"
  for i in $(seq 30); do kill -TSTP "$pid"; kill -CONT "$pid"; done
  kill -TSTP "$pid"
  until_true stopped || fail "$TARGET: not stopped after the storm ($(state_of))"
  key "fg" Enter
  until_true running || fail "$TARGET: not going on after fg ($(state_of))"
  sleep 0.5
  running || fail "$TARGET: one fg did not bring it back for good ($(state_of))"
  WAIT_STEPS=$(steps 5) until_true test "$(info '#{alternate_on}')" == 1 || fail "$TARGET: its screen is not back after fg"
  wait_screen "${ready[$p]}"
  kill -TERM "$pid"
done

[ "$FAILS" -eq 0 ] || { echo "$FAILS failures"; exit 1; }
