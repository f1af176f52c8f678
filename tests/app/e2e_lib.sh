# Shared by the end-to-end scripts: a private copy of the program with its
# doc/ and config/ folders, and a working folder whose data/ holds the
# dictionary, so a run never writes into the build tree. The X server is the
# one the GUI tests share (tests/xserver.sh): ctest starts it and sets DISPLAY.
# Usage: source this file with BUILD and REPO set; then e2e_prepare.

set -u

E2E_TMP=$(mktemp -d /tmp/tavlen_e2e_XXXXXX)
E2E_APP="$E2E_TMP/app"
E2E_RUN="$E2E_TMP/run"
E2E_SHOTS="$BUILD/e2e-screenshots"
APP_PID=""

# ---- Where things are ---------------------------------------------------------
# Window coordinates in the main window at its first-start size (1098x855)
# and in the About window, checked against screenshots under Xvfb. The
# ribbon's tab captions are at y 12, its buttons at y 63.
FILE_TAB="30 12"
VIEW_TAB="155 12"
HELP_TAB="220 12"
# File tab
OPEN_RECENT="204 63"
SAVE="385 63"
SAVE_AS="455 63"
EXIT="636 63"
# View tab
SYNC_SCROLLING="274 63"
RHYME_SCHEME="389 63"
# Help tab, and the About window's Close button
HELP="43 63"
ABOUT="117 63"
ABOUT_CLOSE="220 407"
# Somewhere in the editors' text; the first word of the parody's first line
# (its text starts at x 456, the line's middle is at y 134).
ORIGINAL="200 300"
PARODY="620 300"
PARODY_FIRST_WORD="462 134"
# The top rhyme pane: Get Rhymes and Replace above it, and the first word of
# its second line, the listing's first rhyme (the first line is a heading).
GET_RHYMES_TOP="932 112"
REPLACE_TOP="1081 112"
TOP_PANE_FIRST_RHYME="812 152"
# The syllable column's left edge and the top of its text.
COLUMN_LEFT=400
COLUMN_TOP=125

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

# The tools a script needs (xdotool and import, and those named), the X
# server, a private home folder (the toolkit and the file chooser keep files
# there), and for e2e_start_app the program's copy and working folder.
e2e_need() {
  for tool in xdotool import "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 0; }
  done
  [ -n "${DISPLAY:-}" ] || fail "no X server: run the script through ctest (ctest -R NAME)"
  export HOME="$E2E_TMP/home"
  mkdir -p "$HOME" "$E2E_RUN" "$E2E_SHOTS"
}

e2e_prepare() {
  e2e_need "$@"
  [ -x "$BUILD/tavlen" ] || fail "no program at $BUILD/tavlen"
  [ -f "$REPO/data/cmudict.0.7a" ] || fail "no dictionary at $REPO/data/cmudict.0.7a"
  mkdir -p "$E2E_APP/doc" "$E2E_APP/config"
  cp "$BUILD/tavlen" "$E2E_APP/tavlen"
  cp "$REPO/doc/TAVLEN_help.htm" "$E2E_APP/doc/"
  ln -s "$REPO/data" "$E2E_RUN/data"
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

# Double-clicks the parody's first word, Get Rhymes above the top pane,
# double-clicks the listing's first rhyme and presses Replace.
e2e_rhyme_first_parody_word() {
  e2e_click "$WIN" $PARODY_FIRST_WORD 2
  e2e_click "$WIN" $GET_RHYMES_TOP
  e2e_click "$WIN" $TOP_PANE_FIRST_RHYME 2
  e2e_click "$WIN" $REPLACE_TOP
}

# Types text with real key events.
e2e_type() {
  xdotool type --delay 40 "$1"
  sleep 0.3
}

# The text of one editor (clicked at $1, ORIGINAL or PARODY), through its own
# Select All and Copy keys. Select All twice: a selection made in one step
# while the other text holds one leaves neither selected.
e2e_editor_text() {
  e2e_click "$WIN" $1
  xdotool key ctrl+a
  sleep 0.2
  xdotool key ctrl+a
  sleep 0.2
  xdotool key ctrl+c
  sleep 0.3
  xclip -o -selection clipboard 2>/dev/null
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
