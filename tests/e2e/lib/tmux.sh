# Sourced by the end-to-end scripts: finds the program under test, skips (status 77)
# where tmux or the terminal front end is missing, and gives each script a private tmux
# server that goes away with it.
#   e2e_start NAME BIN_DIR SOCKET_PREFIX   sets PROGRAM, WORK, SOCKET; T runs tmux there
#   e2e_needs_terminal                      skips where the terminal front end is not built
#   e2e_session NAME DIR COMMAND            an 80x25 session running COMMAND in DIR

FAILS=0
fail() { echo "FAIL: $*"; FAILS=$((FAILS + 1)); }
T() { tmux -L "$SOCKET" -f "$WORK/tmux.conf" "$@"; }

e2e_start() {
  local name=$1 bin=$2
  PROGRAM=$(cd "$bin" && pwd)/$name
  [ -x "$PROGRAM" ] || PROGRAM=$(cd "$bin" && pwd)/bin/$name
  command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
  [ -x "$PROGRAM" ] || { echo "missing $PROGRAM"; exit 1; }
  export LC_ALL=C.UTF-8
  # An ordinary day for every program the sessions start (kelvarno refuses three dates a
  # year); a command that names its own date still wins.
  export PC_DATETIME=${PC_E2E_DATETIME:-2026-03-02T10:00:00}
  WORK=$(mktemp -d)
  SOCKET=$3-$$
  # A real terminal type, a lone Esc at once, and the pane kept after the program ends
  # so that what it leaves can be read (a script may write its own instead).
  cat >"$WORK/tmux.conf" <<CONF
set -g default-terminal tmux-256color
set -g escape-time 25
set -g remain-on-exit on
CONF
  trap 'T kill-server 2>/dev/null; rm -rf "$WORK"' EXIT
}

e2e_needs_terminal() {
  if PC_FRONTEND=terminal "$PROGRAM" </dev/null 2>&1 | grep -q "frente de terminal no está disponible"; then
    echo "the terminal front end is not built yet: skipped"
    exit 77
  fi
}

e2e_session() {
  T new-session -d -x 80 -y 25 -s "$1" -c "$2" "$3"
  sleep 0.3
  T has-session -t "$1" 2>/dev/null || { echo "FAIL: tmux did not start"; exit 1; }
}

# Reading and typing into the session named by $TARGET.
pane() { T capture-pane -p -t "$TARGET" "$@"; }
row() { pane | sed -n "${1}p"; }
info() { T display -p -t "$TARGET" "$1"; }
key() { T send-keys -t "$TARGET" "$@"; }
# Waits up to $3 seconds (default 10) for row $1 to contain $2.
wait_row() {
  local i
  for i in $(seq $((${3:-10} * 20))); do
    [[ "$(row "$1")" == *"$2"* ]] && return 0
    [ "$(info '#{pane_dead}' 2>/dev/null)" != 1 ] || break
    sleep 0.05
  done
  fail "row $1: wanted '$2', got '$(row "$1")'"
  return 1
}
