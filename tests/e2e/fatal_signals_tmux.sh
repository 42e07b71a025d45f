#!/usr/bin/env bash
# Every signal whose default ends a program, sent to each of the three programs in a real
# terminal (tmux at 80x25): the terminal is given back first (main screen, cursor shown,
# keypad and mouse reporting off), then the program ends as the signal says (status 128 +
# the signal's number). All the runs are up side by side in one tmux server.
#   usage: fatal_signals_tmux.sh BIN_DIR   (the build's bin/; exit 77: tmux missing)
set -u
source "$(dirname "$0")/lib/tmux.sh"
e2e_start kelvarno "${1:?usage: fatal_signals_tmux.sh BIN_DIR}" signals-e2e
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
[ "$FAILS" -eq 0 ] || { echo "$FAILS failures"; exit 1; }
