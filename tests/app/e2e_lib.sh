# Shared by the end-to-end scripts: a private copy of the program with its
# doc/ and config/ folders, and a working folder whose data/ holds the
# dictionary, so a run never writes into the build tree. The X server is the
# one the GUI tests share (tests/xserver.sh): ctest starts it and sets DISPLAY.
# Usage: source this file with BUILD and REPO set; then e2e_need_display.

set -u

E2E_TMP=$(mktemp -d /tmp/tavlen_e2e_XXXXXX)
E2E_APP="$E2E_TMP/app"
E2E_RUN="$E2E_TMP/run"
E2E_SHOTS="$BUILD/e2e-screenshots"
APP_PID=""

e2e_cleanup() {
  if [ -n "$APP_PID" ]; then kill "$APP_PID" 2>/dev/null; wait "$APP_PID" 2>/dev/null; fi
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "$E2E_SHOTS/failure-$(basename "$0" .sh).png" 2>/dev/null
  exit 1
}

e2e_prepare() {
  for tool in xdotool import; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
  done
  [ -x "$BUILD/tavlen" ] || fail "no program at $BUILD/tavlen"
  [ -f "$REPO/data/cmudict.0.7a" ] || fail "no dictionary at $REPO/data/cmudict.0.7a"
  mkdir -p "$E2E_APP/doc" "$E2E_APP/config" "$E2E_RUN" "$E2E_SHOTS"
  cp "$BUILD/tavlen" "$E2E_APP/tavlen"
  cp "$REPO/doc/TAVLEN_help.htm" "$E2E_APP/doc/"
  ln -s "$REPO/data" "$E2E_RUN/data"
}

# The shared X server, as ctest gives it (ctest -R NAME runs one script).
e2e_need_display() {
  [ -n "${DISPLAY:-}" ] || fail "no X server: run the script through ctest"
}

# Starts the program from the working folder with the given arguments.
e2e_start_app() {
  (cd "$E2E_RUN" && exec "$E2E_APP/tavlen" "$@" >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr") &
  APP_PID=$!
}

# The id of the visible window whose whole title is $1, waiting for it.
e2e_window() {
  local id
  id=$(timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1)
  [ -n "$id" ] || fail "no window titled '$1'"
  # No window manager: give the window the keyboard focus ourselves.
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  echo "$id"
}

# Clicks (count $4, default 1) at window coordinates.
e2e_click() {
  # No --sync: it waits forever when the pointer is already there.
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.2
  xdotool click --repeat "${4:-1}" --delay 80 1
  sleep 0.3
}

# A screenshot of window $2 (default: the whole screen) as $1.png.
e2e_shot() {
  import -window "${2:-root}" "$E2E_SHOTS/$1.png" || fail "no screenshot"
}

# Waits for the program to end and checks its exit status.
e2e_expect_exit() {
  local status
  for _ in $(seq 100); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
  done
  wait "$APP_PID"
  status=$?
  APP_PID=""
  [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
}
